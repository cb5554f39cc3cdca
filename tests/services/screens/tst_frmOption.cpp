/*
 * Qt tests for the option dialog. Rig points the INI path, the program path, the flags, the
 * encoding and the four path globals at a temporary folder with subfolders a to d. When it ends it
 * resets the encoding, and its dialogs are scripted. Each test builds a Rig before the form, so
 * the form starts from those globals. The tests check what the form shows, that Set validates the
 * paths and writes the Option section in a fixed key order, that Cancel changes nothing, and how
 * the folder chooser fills a path box.
 */
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modINI_Option.h"
#include "services/screens/frmOption.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Rig {
    // The globals are set before any form exists; shows_the_values_in_force checks that the form
    // displays them.
    Rig() {
        gstrIniPath = root.filePath(QStringLiteral("VLVN_S.ini"));
        gstrAppPath = root.path() + QLatin1Char('/');
        gblnNoMsg = gblnComma = gblnTrace = false;
        gblnSavePos = true;
        gFileEncoding = TextEncoding(TextEncoding::Kind::Utf8);
        // The subfolders are created so their paths pass the form's check that a folder exists.
        for (const char* name : {"a", "b", "c", "d"}) QDir(root.path()).mkdir(QString::fromLatin1(name));
        gstrPathA = folder("a") + QLatin1Char('/');
        gstrPathB = folder("b") + QLatin1Char('/');
        gstrPathC = folder("c") + QLatin1Char('/');
        gstrPathD = folder("d") + QLatin1Char('/');
    }
    QString folder(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    QByteArray iniBytes() const {
        QFile file(gstrIniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Resets the encoding, which several tests change, to its default value.
    ~Rig() { gFileEncoding = TextEncoding(); }

    QTemporaryDir root;
    ScriptedDialogsGuard dialogs;
};
}  // namespace

class tst_frmOption : public QObject {
    Q_OBJECT
private slots:
    // Sets an application font with Japanese glyphs at 9 points before any form is built.
    void initTestCase() { QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9)); }

    void shows_the_values_in_force() {
        Rig rig;
        frmOption form;
        QVERIFY(form.findChild<QCheckBox*>(QStringLiteral("chkSavePos"))->isChecked());
        QVERIFY(!form.findChild<QCheckBox*>(QStringLiteral("chkTrace"))->isChecked());
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("txtPath2"))->text(), gstrPathC);
        QCOMPARE(form.windowTitle(), QStringLiteral("オプション設定画面"));
        auto* encoding = form.findChild<QComboBox*>(QStringLiteral("cboEncoding"));
        QCOMPARE(encoding->currentText(), QStringLiteral("UTF-8"));
        // Three encodings are offered, and UTF-8 is selected because Rig set it.
        QCOMPARE(encoding->count(), 3);
    }

    void the_encoding_is_set_saved_and_read_back_at_the_next_start() {
        Rig rig;
        {
            frmOption form;
            // Index 2 is UTF-8 with BOM, as the checks below confirm.
            form.findChild<QComboBox*>(QStringLiteral("cboEncoding"))->setCurrentIndex(2);
            form.findChild<QPushButton*>(QStringLiteral("cmdSet0"))->click();
            // Set accepts the dialog; the form is destroyed at the end of the block, before the
            // globals are read.
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(gFileEncoding, TextEncoding(TextEncoding::Kind::Utf8Bom));
        // The encoding key ends the file, followed by CRLF.
        QVERIFY(rig.iniBytes().endsWith("FILE_ENCODING=UTF-8 (BOM)\r\n"));
        // Resetting first shows that S_LoadOption takes the value from the file, not from memory.
        gFileEncoding = TextEncoding();
        S_LoadOption();
        QCOMPARE(gFileEncoding, TextEncoding(TextEncoding::Kind::Utf8Bom));
        frmOption again;
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("cboEncoding"))->currentText(),
                 QStringLiteral("UTF-8 (BOM)"));
    }

    void cancel_keeps_the_encoding() {
        Rig rig;
        frmOption form;
        // Changing the list and then pressing Cancel must leave the global encoding as Rig set it.
        form.findChild<QComboBox*>(QStringLiteral("cboEncoding"))->setCurrentIndex(0);
        form.findChild<QPushButton*>(QStringLiteral("cmdSet1"))->click();
        QCOMPARE(gFileEncoding, TextEncoding(TextEncoding::Kind::Utf8));
    }

    // Each row names a path box by its number, the text typed into it, and the one message
    // expected.
    void path_checks_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("spaces only") << 1 << "   "
                                     << "パスを正しく入力して下さい！";
        QTest::newRow("missing folder") << 3 << "/no/such/folder"
                                        << "入力されたパスは存在しません！";
    }
    void path_checks() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Rig rig;
        frmOption form;
        // Trace is ticked as well, so the test can show that no setting is taken when validation
        // fails.
        form.findChild<QCheckBox*>(QStringLiteral("chkTrace"))->setChecked(true);
        // The boxes are named txtPath followed by a number; the row picks which one.
        auto* path = form.findChild<QLineEdit*>(QStringLiteral("txtPath%1").arg(box));
        path->setText(text);
        form.findChild<QPushButton*>(QStringLiteral("cmdSet0"))->click();
        QCOMPARE(rig.dialogs->messageTexts(), QStringList{message});
        QCOMPARE(rig.dialogs->calls().front().icon, MsgIcon::Exclamation);
        // Focus returns to the box that failed, so the user can correct it there.
        QCOMPARE(form.focusWidget(), path);
        QVERIFY(!gblnTrace);
        // A refused Set writes no INI file and leaves the dialog rejected.
        QVERIFY(!QFile::exists(gstrIniPath));
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void set_adds_the_separator_and_writes_the_keys_in_order() {
        Rig rig;
        frmOption form;
        form.findChild<QCheckBox*>(QStringLiteral("chkTrace"))->setChecked(true);
        form.findChild<QCheckBox*>(QStringLiteral("chkSavePos"))->setChecked(false);
        // The path is typed without a trailing slash; Set adds one, as gstrPathC shows below.
        form.findChild<QLineEdit*>(QStringLiteral("txtPath2"))->setText(rig.folder("d"));
        form.findChild<QPushButton*>(QStringLiteral("cmdSet0"))->click();
        QVERIFY(rig.dialogs->calls().empty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(gblnTrace);
        QVERIFY(!gblnSavePos);
        QCOMPARE(gstrPathC, rig.folder("d") + QLatin1Char('/'));
        // Keys are written as NOMSG, COMMA, TRACE, SAVEP, PATHA to PATHD, then FILE_ENCODING, each
        // ending in CRLF. PATHC holds d because txtPath2 was set to d, and PATHD holds d because
        // Rig pointed gstrPathD there.
        const QString expected = QStringLiteral(
                                     "[Option]\r\nNOMSG=FALSE\r\nCOMMA=FALSE\r\nTRACE=TRUE\r\nSAVEP=FALSE\r\n"
                                     "PATHA=%1/\r\nPATHB=%2/\r\nPATHC=%3/\r\nPATHD=%3/\r\nFILE_ENCODING=UTF-8\r\n")
                                     .arg(rig.folder("a"), rig.folder("b"), rig.folder("d"));
        QCOMPARE(QString::fromUtf8(rig.iniBytes()), expected);
    }

    void cancel_changes_nothing() {
        Rig rig;
        frmOption form;
        form.findChild<QCheckBox*>(QStringLiteral("chkNoMSG"))->setChecked(true);
        form.findChild<QLineEdit*>(QStringLiteral("txtPath0"))->setText(rig.folder("b"));
        form.findChild<QPushButton*>(QStringLiteral("cmdSet1"))->click();
        // Cancel rejects the dialog, so the ticked box and the new path are dropped and no file is
        // written.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!gblnNoMsg);
        QCOMPARE(gstrPathA, rig.folder("a") + QLatin1Char('/'));
        QVERIFY(!QFile::exists(gstrIniPath));
    }

    void folder_choice_replaces_the_box_only_when_one_was_chosen() {
        Rig rig;
        frmOption form;
        auto* path = form.findChild<QLineEdit*>(QStringLiteral("txtPath1"));
        // An empty answer stands for a cancelled folder chooser, and the box keeps its text.
        rig.dialogs->answerFolder(QString());
        form.findChild<QPushButton*>(QStringLiteral("cmdGetFolder1"))->click();
        QCOMPARE(path->text(), gstrPathB);
        rig.dialogs->answerFolder(rig.folder("c"));
        form.findChild<QPushButton*>(QStringLiteral("cmdGetFolder1"))->click();
        QCOMPARE(path->text(), rig.folder("c"));
        const auto calls = rig.dialogs->callsOf(DialogCall::Kind::FolderDialog);
        QCOMPARE(calls.back().title, QStringLiteral("フォルダを選択してください"));
        // The chooser gets a fixed title and no root path.
        QCOMPARE(calls.back().rootPath, QString());
    }
};

VELVANE_QTEST(tst_frmOption)
#include "tst_frmOption.moc"
