#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "console/screens/frmTextCopy.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Each statement creates one object whose name the screen is expected to list. The primary key is
// declared inline, so it shows up as constraint PK_顧客.
const QStringList kSchema{
    "CREATE TABLE dbo.顧客 (コード char(4) NOT NULL CONSTRAINT PK_顧客 PRIMARY KEY, 名前 varchar(40) NULL)",
    "CREATE INDEX IX_顧客_名前 ON dbo.顧客 (名前)",
    "CREATE VIEW dbo.V_顧客 AS SELECT 名前 FROM dbo.顧客",
    "CREATE PROCEDURE dbo.P_顧客 AS SELECT 1",
    "CREATE TRIGGER dbo.TR_顧客 ON dbo.顧客 FOR INSERT AS SELECT 1",
};

}  // namespace

class tst_frmTextCopy : public QObject {
    Q_OBJECT

    QtStandinSession session;

    // Gathers every item text so a combo's whole list can be compared in one QCOMPARE.
    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }

private slots:
    // Aborts with the session's error text if the server cannot start; gblnTrace is set false
    // before the schema is created.
    void initTestCase() {
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        gblnTrace = false;
        session.run(kSchema);
    }
    void cleanupTestCase() { session.end(); }

    void pastes_names_in_front_of_the_selected_text() {
        // The name goes in at the start of the selection, and the selected text stays. An empty
        // selection at 7 lands between the two spaces, selecting "x" from 7 to 8 gives "SELECT
        // dbo.顧客x", and an empty box just receives the name.
        struct Case {
            QString text;
            int from, to;
            QString expected;
        } const cases[] = {
            {"SELECT  FROM", 7, 7, "SELECT dbo.顧客 FROM"},
            {"SELECT x", 7, 8, "SELECT dbo.顧客x"},
            {"", 0, 0, "dbo.顧客"},
        };
        for (const auto& c : cases) {
            QPlainTextEdit box;
            box.setPlainText(c.text);
            QTextCursor cursor = box.textCursor();
            cursor.setPosition(c.from);
            cursor.setPosition(c.to, QTextCursor::KeepAnchor);
            box.setTextCursor(cursor);
            frmTextCopy::S_PasteInto(&box, QStringLiteral("dbo.顧客"));
            QCOMPARE(box.toPlainText(), c.expected);
        }
        // setSelection(1, 1) selects "b", and "N" is inserted in front of it, giving "aNb"; line
        // edits follow the same rule as text boxes.
        QLineEdit line(QStringLiteral("ab"));
        line.setSelection(1, 1);
        frmTextCopy::S_PasteInto(&line, QStringLiteral("N"));
        QCOMPARE(line.text(), QStringLiteral("aNb"));
    }

    // For kind 2 the line is name, padding, tab and table, and only the trimmed first field is
    // kept. For kind 3 the constraint type comes first, so the second field is kept. Kinds 4 and 8
    // come back unchanged.
    void reduces_index_constraint_and_trigger_lines_to_their_name() {
        QCOMPARE(frmTextCopy::F_ObjectText(2, QStringLiteral("dbo.IX_顧客_名前          \t--/--\tdbo.顧客")),
                 QStringLiteral("dbo.IX_顧客_名前"));
        QCOMPARE(frmTextCopy::F_ObjectText(3, QStringLiteral("PK\tPK_顧客                 \tdbo.顧客")),
                 QStringLiteral("PK_顧客"));
        QCOMPARE(frmTextCopy::F_ObjectText(8, QStringLiteral("dbo.TR_顧客")), QStringLiteral("dbo.TR_顧客"));
        QCOMPARE(frmTextCopy::F_ObjectText(4, QStringLiteral("dbo.P_顧客")), QStringLiteral("dbo.P_顧客"));
    }

    void lists_objects_and_columns_and_pastes_them_into_the_target() {
        ScriptedDialogsGuard dialogs;
        QPlainTextEdit target;
        auto* screen = new frmTextCopy;
        screen->S_ShowForm(&target);
        // The screen opens as a stay-on-top window so it remains visible over the target editor.
        QVERIFY(screen->windowFlags() & Qt::WindowStaysOnTopHint);
        auto* cboUser = find<QComboBox>(*screen, QStringLiteral("cboUser"));
        auto* cboKind = find<QComboBox>(*screen, QStringLiteral("cboKind"));
        auto* cboObject = find<QComboBox>(*screen, QStringLiteral("cboObject"));
        auto* cboColumn = find<QComboBox>(*screen, QStringLiteral("cboColumn"));
        // The default user is dbo and the default kind lists only the one table. Its columns fill
        // cboColumn in declared order.
        QCOMPARE(cboUser->currentText(), QStringLiteral("dbo"));
        QCOMPARE(items(cboKind), frmTextCopy::F_KindItems());
        QCOMPARE(items(cboObject), QStringList{QStringLiteral("dbo.顧客")});
        QCOMPARE(items(cboColumn), (QStringList{QStringLiteral("コード"), QStringLiteral("名前")}));
        // cmdPaste0 pastes the object name and cmdPaste1 the column name, each at the target's
        // cursor, so the two pastes join into "dbo.顧客名前".
        find<QPushButton>(*screen, QStringLiteral("cmdPaste0"))->click();
        cboColumn->setCurrentIndex(1);
        find<QPushButton>(*screen, QStringLiteral("cmdPaste1"))->click();
        QCOMPARE(target.toPlainText(), QStringLiteral("dbo.顧客名前"));

        // Kind 1 lists the view; its one column shows, and the column combo stays enabled.
        cboKind->setCurrentIndex(1);
        QCOMPARE(items(cboObject), QStringList{QStringLiteral("dbo.V_顧客")});
        QCOMPARE(items(cboColumn), QStringList{QStringLiteral("名前")});
        QVERIFY(cboColumn->isEnabled());

        // For kinds 2, 3, 4 and 8 the expected first names are the index, key constraint,
        // procedure and trigger from kSchema. The column combo and its paste button must be
        // disabled and emptied for each.
        const QList<std::pair<int, QString>> others{
            {2, "dbo.IX_顧客_名前"}, {3, "PK_顧客"}, {4, "dbo.P_顧客"}, {8, "dbo.TR_顧客"}};
        for (const auto& [kind, first] : others) {
            cboKind->setCurrentIndex(kind);
            QVERIFY2(items(cboObject).contains(first), qPrintable(items(cboObject).join(u'|')));
            QVERIFY(!cboColumn->isEnabled());
            QVERIFY(!find<QPushButton>(*screen, QStringLiteral("cmdPaste1"))->isEnabled());
            QCOMPARE(cboColumn->count(), 0);
        }
        // Switching through these kinds must not raise any message box.
        QVERIFY(dialogs->calls().empty());

        // Kind 6 only raises one message box and leaves the object list empty. cmdPaste0 then has
        // no object to paste, so the target keeps its earlier text.
        cboKind->setCurrentIndex(6);
        QCOMPARE(cboObject->count(), 0);
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("この一覧は Oracle のみの対応となっています。")});
        find<QPushButton>(*screen, QStringLiteral("cmdPaste0"))->click();
        QCOMPARE(target.toPlainText(), QStringLiteral("dbo.顧客名前"));

        // The screen was created with new and is never deleted here; the QPointer turns null once
        // cmdExit closes it and deletion runs, which QTRY_VERIFY waits for through the event loop.
        QPointer<frmTextCopy> alive(screen);
        find<QPushButton>(*screen, QStringLiteral("cmdExit"))->click();
        QTRY_VERIFY(alive.isNull());
    }
};

VELVANE_QTEST(tst_frmTextCopy)
#include "tst_frmTextCopy.moc"
