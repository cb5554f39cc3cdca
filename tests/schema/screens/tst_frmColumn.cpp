/*
 * Exercises the frmColumn dialog, which edits one column line: tab-separated name, type, length or
 * "precision,scale", × for NOT NULL, default, and ○ for unique. S_Prepare spreads a line into the
 * fields, and an empty line starts a new column. The type combo enables the length and scale boxes
 * according to the `F_ColumnTypes` rule for that type. Pressing cmdExe checks the fields and
 * either accepts with a rebuilt line or shows one message and stays open. Cancel gives back the
 * line it was prepared with.
 */
#include "basics/modCommon.h"
#include "schema/modColumnDef.h"
#include "schema/screens/frmColumn.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class tst_frmColumn : public QObject {
    Q_OBJECT

    template <class T>
    static T* find(const QObject& screen, const char* name) {
        T* child = screen.findChild<T*>(QString::fromLatin1(name));
        if (!child) qFatal("no child %s", name);
        return child;
    }
    // Fills the dialog, presses 登録 and gives the answer and the messages.
    static QString registerWith(const QString& name, const char* type, const QString& length, const QString& keta,
                                const QString& def, QStringList* messages = nullptr) {
        ScriptedDialogsGuard dialogs;
        frmColumn dialog;
        dialog.S_Prepare(QString());
        find<QLineEdit>(dialog, "txtFieldName")->setText(name);
        // The combo index comes from the same type table the dialog fills its list from.
        find<QComboBox>(dialog, "cboType")->setCurrentIndex(F_ColumnTypeIndex(QString::fromLatin1(type)));
        find<QLineEdit>(dialog, "txtLen")->setText(length);
        find<QLineEdit>(dialog, "txtKeta")->setText(keta);
        find<QLineEdit>(dialog, "txtDefault")->setText(def);
        find<QPushButton>(dialog, "cmdExe")->click();
        if (messages) *messages = dialogs->messageTexts();
        return dialog.result() == QDialog::Accepted ? dialog.answer() : QStringLiteral("<open>");
    }

private slots:
    void initTestCase() { gstrTitle = kProductTitle; }

    void shows_a_line_to_edit_in_its_fields() {
        frmColumn dialog;
        dialog.S_Prepare(QStringLiteral("PRICE\tdecimal\t10,2\t×\t0\t○"));
        QCOMPARE(find<QLineEdit>(dialog, "txtFieldName")->text(), QStringLiteral("PRICE"));
        QCOMPARE(find<QComboBox>(dialog, "cboType")->currentText(), QStringLiteral("decimal"));
        QCOMPARE(find<QLineEdit>(dialog, "txtLen")->text(), QStringLiteral("10"));
        QCOMPARE(find<QLineEdit>(dialog, "txtKeta")->text(), QStringLiteral("2"));
        QCOMPARE(find<QLabel>(dialog, "lblSub2")->text(), QStringLiteral("精度/桁"));
        QVERIFY(find<QCheckBox>(dialog, "chkNotNull")->isChecked());
        QCOMPARE(find<QLineEdit>(dialog, "txtDefault")->text(), QStringLiteral("0"));
        QVERIFY(find<QCheckBox>(dialog, "chkUnique")->isChecked());

        dialog.S_Prepare(QStringLiteral("R\tfloat\t0"));  // a cloned float: the server's float(53)
        QCOMPARE(find<QLineEdit>(dialog, "txtLen")->text(), QStringLiteral("53"));

        // int's length box is disabled and shows 0 whatever length the line gives. A line that
        // stops after the length leaves NOT NULL unchecked.
        dialog.S_Prepare(QStringLiteral("ID\tint\t4"));
        QCOMPARE(find<QLineEdit>(dialog, "txtLen")->text(), QStringLiteral("0"));  // disabled box shows 0
        QVERIFY(!find<QCheckBox>(dialog, "chkNotNull")->isChecked());
    }

    void each_type_group_enables_its_boxes() {
        frmColumn dialog;
        dialog.S_Prepare(QString());
        auto* type = find<QComboBox>(dialog, "cboType");
        // 26 types, with bit first, so a new column starts as bit.
        QCOMPARE(type->count(), 26);
        QCOMPARE(type->currentText(), QStringLiteral("bit"));
        for (int i = 0; i < type->count(); ++i) {
            type->setCurrentIndex(i);
            const typColumnType& rule = F_ColumnTypes()[i];
            // Each type's rule decides which boxes are enabled; the length box resets to the
            // rule's minimum, except float.
            QCOMPARE(find<QLineEdit>(dialog, "txtLen")->isEnabled(), rule.blnLength);
            QCOMPARE(find<QLineEdit>(dialog, "txtKeta")->isEnabled(), rule.blnScale);
            // float starts at 53: float(1) would be real.
            QCOMPARE(find<QLineEdit>(dialog, "txtLen")->text(),
                     QString::number(QLatin1String(rule.name) == QLatin1String("float") ? 53 : rule.intMin));
            QCOMPARE(find<QLabel>(dialog, "lblSub2")->text(),
                     rule.blnScale ? QStringLiteral("精度/桁") : QStringLiteral("長さ"));
        }
    }

    // Spaces around the name are trimmed and "1,000" is read as 1000. A char-type default is
    // quoted with its inner quotes doubled, so It's becomes 'It''s'. 65 漢 characters are 130 CP932
    // bytes, over 128. A scale of 7 over a precision of 5 is refused. A datetime default is kept
    // as typed when it is a listed function, NULL or parenthesised, and is quoted otherwise.
    void registers_a_line_or_says_why_not() {
        struct Case {
            QString name;
            const char* type;
            QString length, keta, def;
            QString answer, message;
        } cases[] = {
            {"NAME", "varchar", "1,000", "", "abc", "NAME\tvarchar\t1000\t\t'abc'\t", ""},
            {" _X ", "int", "0", "", "0", "_X\tint\t0\t\t0\t", ""},
            {"9A", "decimal", "10", "2", "", "9A\tdecimal\t10,2\t\t\t", ""},
            {"M", "varchar", "5", "", "It's", "M\tvarchar\t5\t\t'It''s'\t", ""},
            {"  ", "int", "0", "", "", "<open>", "カラム名を正しく入力して下さい！"},
            {QStringLiteral("漢").repeated(65), "int", "0", "", "", "<open>", "カラム名が長すぎます！(最大128文字)"},
            {"@A", "int", "0", "", "", "<open>", "カラム名の１文字目は記号以外にして下さい！"},
            {"#A", "int", "0", "", "", "<open>", "カラム名の１文字目は記号以外にして下さい！"},
            {"[A", "int", "0", "", "", "<open>", "カラム名の１文字目は記号以外にして下さい！"},
            {"A'B", "int", "0", "", "", "<open>", "カラム名にシングルクォーテ－ションは使えません！"},
            {"V", "varchar", "0", "", "", "<open>", "長さを正しく入力して下さい！"},
            {"D", "decimal", "5", "7", "", "<open>", "桁は精度と同じ、もしくはそれより小さい値にして下さい！"},
            {"N", "int", "0", "", "0); DROP TABLE T; --", "<open>", "DEFAULTを正しく入力して下さい！"},
            {"D", "datetime", "0", "", "getdate()", "D\tdatetime\t0\t\tgetdate()\t", ""},
            {"D", "smalldatetime", "0", "", "current_timestamp", "D\tsmalldatetime\t0\t\tcurrent_timestamp\t", ""},
            {"D", "datetime", "0", "", "NULL", "D\tdatetime\t0\t\tNULL\t", ""},
            {"D", "datetime", "0", "", "(getdate())", "D\tdatetime\t0\t\t(getdate())\t", ""},
            {"D", "datetime", "0", "", "2024/01/05", "D\tdatetime\t0\t\t'2024/01/05'\t", ""},
            {"D", "datetime", "0", "", "f(0); DROP TABLE T; SELECT (1)",
             "D\tdatetime\t0\t\t'f(0); DROP TABLE T; SELECT (1)'\t", ""},
            {"F", "float", "53", "", "", "F\tfloat\t53\t\t\t", ""},
        };
        // Each case runs in a fresh dialog through `registerWith`, so no message or field carries
        // over. Cases that expect no message must show none.
        for (const Case& c : cases) {
            QStringList messages;
            QCOMPARE(registerWith(c.name, c.type, c.length, c.keta, c.def, &messages), c.answer);
            QCOMPARE(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
    }

    // Even after the name is edited, cancel returns the prepared line byte for byte, surrounding
    // spaces included.
    void cancel_gives_back_the_line_it_was_given() {
        frmColumn dialog;
        const QString line = QStringLiteral(" A \tchar\t2\t\t\t");
        dialog.S_Prepare(line);
        find<QLineEdit>(dialog, "txtFieldName")->setText(QStringLiteral("B"));
        find<QPushButton>(dialog, "cmdCancel")->click();
        QCOMPARE(dialog.answer(), line);
    }
};

VELVANE_QTEST(tst_frmColumn)
#include "tst_frmColumn.moc"
