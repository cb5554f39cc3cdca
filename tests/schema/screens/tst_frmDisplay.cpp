/*
 * Tests frmDisplay, a read-only text screen with a Save and an Exit button, by loading text with
 * S_Load, finding child widgets by object name and clicking them. File dialogs and message boxes
 * are answered and recorded through ScriptedDialogsGuard, so each test can script a save path and
 * then check which dialogs were asked for and what they said. All tests share the globals
 * gblnNoMsg, gstrTitle and gcnDB, and the member folder receives every saved file. The last test
 * opens a seeded demo database and checks that the generated CREATE TABLE text lines up when
 * widths are counted in code page 932 bytes.
 */
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "schema/modOutPut.h"
#include "schema/screens/frmDisplay.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/WhenModal.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the byte
// comparison instead of stopping the test.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Byte position in code page 932 where the type of a column line starts.
int typeColumn(const QString& line) {
    // indexOf gives -1 when there is no bracket, so the scan then starts at the front of the line.
    // For "[受注] int" the bracket is at 3, the space is skipped to 5, and "[受注] " counts 1+2+2+1+1
    // = 7 bytes, since each kanji takes two bytes in code page 932.
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    qsizetype at = close + 1;
    while (at < line.size() && line.at(at) == QLatin1Char(' ')) ++at;
    return cp932ByteLength(line.left(at));
}

}  // namespace

// folder lives as long as the test object, so every test writes its files into one directory that
// is removed after the last test.
class tst_frmDisplay : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // Runs once before all tests. It sets a fixed application font for the windows that are shown
    // and grabbed, and sets gstrTitle to kProductTitle.
    void initTestCase() {
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        gstrTitle = kProductTitle;
    }
    // Runs before each test. Two tests turn quiet mode on, so it is reset here to keep one test's
    // setting out of the next.
    void init() { gblnNoMsg = false; }

    // An empty caption keeps the default title. The CRLF pairs in the loaded text come back from
    // the editor as single LF characters.
    void shows_the_text_under_the_given_caption_or_sql() {
        frmDisplay screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("SQL文"));
        screen.S_Load(QStringLiteral("SELECT 1;\r\nSELECT 2;"), QString());
        QCOMPARE(screen.windowTitle(), QStringLiteral("SQL文"));
        QCOMPARE(find<QPlainTextEdit>(&screen, "txtSQL")->toPlainText(), QStringLiteral("SELECT 1;\nSELECT 2;"));
        QVERIFY(find<QPlainTextEdit>(&screen, "txtSQL")->isReadOnly());
        QCOMPARE(find<QPushButton>(&screen, "cmdSave")->text(), QStringLiteral("保存(&S)"));
        QVERIFY(find<QPushButton>(&screen, "cmdSave")->isDefault());
        QCOMPARE(find<QPushButton>(&screen, "cmdExit")->text(), QStringLiteral("戻る(&X)"));
        screen.S_Load(QStringLiteral("x"), QStringLiteral("プロシージャ作成用SQL"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("プロシージャ作成用SQL"));
    }

    // Each repeated line is 13 + 4 + 13 + 2 = 32 bytes in code page 932, so 3000 lines make 96000
    // bytes. The screen shows only a shortened text behind a notice, but saving writes all of the
    // text with one more CRLF added, giving 96002 bytes.
    void saves_the_whole_of_a_long_text_in_code_page_932_with_a_final_line_end() {
        ScriptedDialogsGuard dialogs;
        const QString text = QStringLiteral("INSERT INTO [受注] VALUES (1);\r\n").repeated(3000);
        QVERIFY(cp932ByteLength(text) > kDisplayLimitBytes);
        frmDisplay screen;
        screen.S_Load(text, QString());
        QVERIFY(find<QPlainTextEdit>(&screen, "txtSQL")
                    ->toPlainText()
                    .startsWith(QStringLiteral("サイズが大きいので途中までを表示しています。")));
        QVERIFY(find<QPlainTextEdit>(&screen, "txtSQL")->toPlainText().size() < text.size());

        const QString path = folder.filePath(QStringLiteral("long.sql"));
        // Scripts the path the next file dialog returns.
        dialogs->answerFile(path);
        find<QPushButton>(&screen, "cmdSave")->click();
        QCOMPARE(fileBytes(path), toCp932(text + QStringLiteral("\r\n")));
        const auto files = dialogs->callsOf(DialogCall::Kind::FileDialog);
        QCOMPARE(files.size(), size_t(1));
        // The dialog asked for must be a save dialog, not an open dialog.
        QVERIFY(!files[0].file.open);
        QCOMPARE(files[0].title, QStringLiteral("SQLファイルに保存"));
        QCOMPARE(files[0].file.defaultSuffix, QStringLiteral("sql"));
        QVERIFY(files[0].file.filter.startsWith(QStringLiteral("SQLファイル (*.sql)")));
        // Exactly one message is shown, and it uses the information icon.
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("出力しました。")});
        QCOMPARE(dialogs->calls().back().icon, MsgIcon::Information);
    }

    // With gblnNoMsg set, a save writes the text plus a CRLF and shows no message. An empty dialog
    // answer counts as a cancel and shows nothing either.
    void a_quiet_save_says_nothing_and_a_cancelled_one_writes_nothing() {
        ScriptedDialogsGuard dialogs;
        gblnNoMsg = true;
        frmDisplay screen;
        screen.S_Load(QStringLiteral("SELECT 1;"), QString());
        const QString path = folder.filePath(QStringLiteral("quiet.sql"));
        dialogs->answerFile(path);
        find<QPushButton>(&screen, "cmdSave")->click();
        QCOMPARE(fileBytes(path), QByteArray("SELECT 1;\r\n"));
        dialogs->answerFile(QString());
        find<QPushButton>(&screen, "cmdSave")->click();
        QVERIFY(dialogs->messageTexts().isEmpty());
    }

    // The target is created empty and then made read-only, so the save fails. The failure is shown
    // with the exclamation icon even in quiet mode, and the editor text is unchanged.
    void a_failed_save_is_shown_even_when_quiet_and_the_text_stays() {
        ScriptedDialogsGuard dialogs;
        gblnNoMsg = true;
        const QString path = folder.filePath(QStringLiteral("readonly.sql"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        frmDisplay screen;
        screen.S_Load(QStringLiteral("SELECT 1;"), QString());
        dialogs->answerFile(path);
        find<QPushButton>(&screen, "cmdSave")->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("読取専用ファイルです。")});
        QCOMPARE(dialogs->calls().back().icon, MsgIcon::Exclamation);
        QCOMPARE(find<QPlainTextEdit>(&screen, "txtSQL")->toPlainText(), QStringLiteral("SELECT 1;"));
        // Gives the owner write permission again so the file left in the shared folder can be
        // deleted.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The screen is opened modally through the global registry. The whenModal callback copies what
    // the window shows into locals and clicks Exit so that F_OpenScreen can return.
    void opens_by_name_from_the_screen_registry() {
        S_RegisterScreen(kScreenDisplay, F_OpenDisplay);
        QString shown;
        QString caption;
        whenModal([&](QWidget* modal) {
            auto* screen = qobject_cast<frmDisplay*>(modal);
            QVERIFY(screen);
            shown = find<QPlainTextEdit>(screen, "txtSQL")->toPlainText();
            caption = screen->windowTitle();
            find<QPushButton>(screen, "cmdExit")->click();
        });
        // The request carries the text and the window title. The CRLF in the text shows up as LF
        // in the editor.
        QVERIFY(F_OpenScreen(kScreenDisplay, {.text = QStringLiteral("CREATE VIEW V AS SELECT 1\r\n;"),
                                              .title = QStringLiteral("ビュー作成用SQL")}));
        QCOMPARE(shown, QStringLiteral("CREATE VIEW V AS SELECT 1\n;"));
        QCOMPARE(caption, QStringLiteral("ビュー作成用SQL"));
        // The registry is global, so the entry is removed to keep it away from other tests.
        S_UnregisterScreen(kScreenDisplay);
    }

    // The demo database's widest table and a table with Japanese column names:
    // every column's type starts at one byte position. With VELVANE_SHOT_DIR set
    // the windows are also written there as PNG files to look at.
    void create_texts_of_the_demo_tables_line_up() {
        // Tracing is turned off after the session starts, so no trace files are written. A failed
        // start reports the session's error text.
        ScriptedDialogsGuard dialogs;
        StandinOptions options;
        options.seedDemo = true;
        QtStandinSession session;
        QVERIFY2(session.start(QStringLiteral("demo"), options), qPrintable(session.errorText()));
        gblnTrace = false;
        for (const ObjectName& table : {ObjectName{"dbo", "型見本"}, ObjectName{"dbo", "顧客"}}) {
            // Loads the table's column information into globals such as gintColumnMax, which
            // F_CreateTableSQL then reads.
            S_ReadTableInfo(table);
            QVERIFY(gintColumnMax > 0);
            const QString sql = F_CreateTableSQL(table);
            const QStringList lines = sql.split(QStringLiteral("\r\n"));
            const int at = typeColumn(lines[1]);
            for (int i = 1; i <= gintColumnMax + 1; ++i) QCOMPARE(typeColumn(lines[i]), at);
            frmDisplay screen;
            screen.S_Load(sql, QString());
            screen.show();
            // The window must be exposed before grab() can capture what was actually drawn.
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            const QString dir = qEnvironmentVariable("VELVANE_SHOT_DIR");
            if (!dir.isEmpty())
                QVERIFY(screen.grab().save(dir + QStringLiteral("/frmDisplay_") + table.name + QStringLiteral(".png")));
        }
        // No message box may appear during the whole run. If one does, the joined message texts
        // are printed.
        QVERIFY2(dialogs->messageTexts().isEmpty(), qPrintable(dialogs->messageTexts().join('\n')));
        // Releases the global connection so later tests start without one.
        gcnDB.reset();
    }
};

VELVANE_QTEST(tst_frmDisplay)
#include "tst_frmDisplay.moc"
