#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "connection/AdoConnection.h"
#include "console/modHistory.h"
#include "console/screens/ConsoleScreens.h"
#include "console/screens/frmExeSQL.h"
#include "console/screens/frmHistory.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinFaults.h"
#include "support/WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The customer names hold a comma, double quotes and a NULL, so display and CSV quoting meet each
// case. The ten numbers feed cross joins of chosen size.
const QStringList kSchema{
    "CREATE TABLE dbo.顧客 (コード char(4) NOT NULL PRIMARY KEY, 名前 varchar(40) NULL)",
    "INSERT INTO dbo.顧客 VALUES ('0001', '山田, 太郎') INSERT INTO dbo.顧客 VALUES ('0002', '佐藤 \"花子\"')"
    " INSERT INTO dbo.顧客 VALUES ('0003', NULL)",
    "CREATE TABLE dbo.数字 (n int NOT NULL PRIMARY KEY)",
    "INSERT INTO dbo.数字 VALUES (0) INSERT INTO dbo.数字 VALUES (1) INSERT INTO dbo.数字 VALUES (2)"
    " INSERT INTO dbo.数字 VALUES (3) INSERT INTO dbo.数字 VALUES (4) INSERT INTO dbo.数字 VALUES (5)"
    " INSERT INTO dbo.数字 VALUES (6) INSERT INTO dbo.数字 VALUES (7) INSERT INTO dbo.数字 VALUES (8)"
    " INSERT INTO dbo.数字 VALUES (9)",
};

// A ten-way cross join of ten rows counts 10^10 combinations, longer than any slot waits, so only
// a cancel ends it.
const QString kEndless = QStringLiteral(
    "SELECT COUNT(*) FROM dbo.数字 a, dbo.数字 b, dbo.数字 c, dbo.数字 d, dbo.数字 e,"
    " dbo.数字 f, dbo.数字 g, dbo.数字 h, dbo.数字 i, dbo.数字 j");

// An unopenable file reads as a marker text, so comparisons with expected bytes fail visibly.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

}  // namespace

class tst_frmExeSQL : public QObject {
    Q_OBJECT

    QtStandinSession session;
    QTemporaryDir folder;

    // The slots use cmdExe0 to open a file into the box, cmdExe2 to run, cmdExe4 and cmdExe5 to
    // save text and CSV, and cmdExe7 for the history picker.
    static QPushButton* button(const frmExeSQL& s, int i) {
        return find<QPushButton>(s, QStringLiteral("cmdExe%1").arg(i));
    }
    static QPlainTextEdit* sqlBox(const frmExeSQL& s) { return find<QPlainTextEdit>(s, QStringLiteral("txtSQL")); }
    static QString result(const frmExeSQL& s) {
        return find<QPlainTextEdit>(s, QStringLiteral("txtResult"))->toPlainText();
    }

    // Types the text and presses 実行, then waits for the worker.
    static void run(frmExeSQL& screen, const QString& sql) {
        sqlBox(screen)->setPlainText(sql);
        button(screen, 2)->click();
        screen.S_WaitRun();
    }

    static QStringList history() {
        QStringList out;
        for (int i = 0; i <= gintHistoryMax; ++i) out << gstrHistory[size_t(i)];
        return out;
    }

private slots:
    void initTestCase() {
        StandinOptions options;
        // Fault injection is enabled for the session but stays inactive until a slot arms a fault,
        // and that slot disarms it again.
        options.faults = true;  // armed only by the tests that ask for a fault
        QVERIFY2(session.start(QStringLiteral("msdb"), options), qPrintable(session.errorText()));
        session.run(kSchema);
        gstrHistoryPath = folder.filePath(QStringLiteral("History.dat"));
        gblnSavePos = false;
        gblnTrace = false;
        S_RegisterConsoleScreens();
    }
    void cleanupTestCase() { session.end(); }
    void init() {
        // Several slots count gintHistoryMax. Clearing here keeps entries from an earlier slot out
        // of those counts.
        for (QString& s : gstrHistory) s.clear();
        gintHistoryMax = -1;
    }

    void a_query_shows_the_header_line_and_its_rows_and_enters_the_history() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        run(screen, QStringLiteral("  select コード, 名前 from dbo.顧客 order by コード\n"));
        // The result box shows a header line and one line per row with \n ends, and the NULL name
        // as an empty field after the tab.
        QCOMPARE(result(screen), QStringLiteral("コード\t名前\n0001\t山田, 太郎\n0002\t佐藤 \"花子\"\n0003\t\n"));
        // Only spaces are trimmed: the line end stays with the entry.
        QCOMPARE(history(), QStringList{QStringLiteral("select コード, 名前 from dbo.顧客 order by コード\r\n")});
        QVERIFY(dialogs->calls().empty());

        find<QCheckBox>(screen, QStringLiteral("chkColumn"))->setChecked(false);
        run(screen, QStringLiteral("SELECT * FROM dbo.顧客 WHERE コード = 'x'"));
        // With the header off and no rows, the box shows a no-data message instead of empty text.
        QCOMPARE(result(screen), QStringLiteral("データはありませんでした"));
    }

    void an_empty_statement_is_refused() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        run(screen, QStringLiteral(" \t\n  "));
        // Text with only whitespace brings a message and starts no run.
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("SQL文を入力して下さい！")});
        QVERIFY(!screen.F_IsRunning());
    }

    void a_command_shows_the_records_it_changed_and_nothing_to_save() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        run(screen, QStringLiteral("UPDATE dbo.顧客 SET 名前 = 名前 WHERE コード < '0003'"));
        // codes 0001 and 0002 are below '0003', so two records are reported with the finish time.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^正常終了\\(\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\)　影響を受けた件数：2件$"))
                     .match(result(screen))
                     .hasMatch(),
                 qPrintable(result(screen)));
        QCOMPARE(gintHistoryMax, 0);
        // A command gives no rows, so both save buttons answer that there is nothing to save
        // instead of opening a file dialog.
        button(screen, 4)->click();
        button(screen, 5)->click();
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{QStringLiteral("実行結果がありません。"), QStringLiteral("実行結果がありません。")}));
    }

    void exec_asks_whether_to_read_records() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        // Yes reads the procedure's rows, header first. No runs it as a command, so the box shows
        // the finished-command text.
        dialogs->answerMessage(MsgResult::Yes);
        run(screen, QStringLiteral("EXEC sp_databases"));
        QVERIFY2(result(screen).startsWith(QStringLiteral("DATABASE_NAME\t")), qPrintable(result(screen)));
        dialogs->answerMessage(MsgResult::No);
        run(screen, QStringLiteral("EXEC sp_databases"));
        QVERIFY(result(screen).startsWith(QStringLiteral("正常終了(")));
        const auto boxes = dialogs->callsOf(DialogCall::Kind::Message);
        // The question is asked on each run, with Yes/No buttons and no icon.
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(boxes[0].text, QStringLiteral("結果をレコードとして受け取りますか？"));
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        QCOMPARE(boxes[0].icon, MsgIcon::None);
        QCOMPARE(gintHistoryMax, 0);  // the same text twice is one entry
    }

    void failures_leave_the_history_alone() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        // A failed query shows the no-data text in the box and an exclamation box whose text
        // starts with the error number and CRLF.
        run(screen, QStringLiteral("SELECT * FROM dbo.ない"));
        QCOMPARE(result(screen), QStringLiteral("データはありませんでした"));
        const auto boxes = dialogs->callsOf(DialogCall::Kind::Message);
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
        QVERIFY(boxes[0].text.startsWith(QStringLiteral("-2147217865\r\n")));

        run(screen, QStringLiteral("DELETE FROM dbo.ない"));
        // A failed command puts the error in the result box instead, with \n after the number, and
        // adds no message box. Neither failure enters the history.
        QVERIFY2(result(screen).startsWith(QStringLiteral("-2147217865\n")), qPrintable(result(screen)));
        QCOMPARE(dialogs->callsOf(DialogCall::Kind::Message).size(), size_t(1));  // no box for a command
        QCOMPARE(gintHistoryMax, -1);
    }

    void more_than_1000_rows_warn_and_show_1000() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        find<QCheckBox>(screen, QStringLiteral("chkColumn"))->setChecked(false);
        // 10×10×10 rows plus one make 1001. With the header off, one warning is shown and exactly
        // 1000 lines reach the box. The statement still enters the history.
        run(screen, QStringLiteral("SELECT a.n FROM dbo.数字 a, dbo.数字 b, dbo.数字 c UNION ALL SELECT 1"));
        QCOMPARE(dialogs->messageTexts(),
                 QStringList{QStringLiteral("1000行を超えました！\r\nこれ以降のデータは取得しません！")});
        QCOMPARE(result(screen).count(u'\n'), 1000);
        QCOMPARE(gintHistoryMax, 0);
    }

    void saves_the_shown_text_and_quoted_csv() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        run(screen, QStringLiteral("SELECT コード, 名前 FROM dbo.顧客 ORDER BY コード"));
        const QString txt = folder.filePath(QStringLiteral("result.txt"));
        const QString csv = folder.filePath(QStringLiteral("result.csv"));
        dialogs->answerFile(txt);
        button(screen, 4)->click();
        dialogs->answerFile(csv);
        button(screen, 5)->click();
        // The text file holds the shown result with its CR CR LF row ends plus one more CRLF, in
        // code page 932 under the option in force. The CSV file quotes fields as F_CsvField does
        // and, unlike F_ResultCsv, ends in CRLF after the last row.
        QCOMPARE(
            readBytes(txt),
            toCp932(QStringLiteral("コード\t名前\r\n0001\t山田, 太郎\r\r\n0002\t佐藤 \"花子\"\r\r\n0003\t\r\r\n\r\n")));
        QCOMPARE(
            readBytes(csv),
            toCp932(QStringLiteral("コード,名前\r\n0001,\"山田, 太郎\"\r\n0002,\"佐藤 \"\"花子\"\"\"\r\n0003,\r\n")));
        const auto files = dialogs->callsOf(DialogCall::Kind::FileDialog);
        QCOMPARE(files.size(), size_t(2));
        QCOMPARE(files[0].file.title, QStringLiteral("テキストに名前を付けて保存"));
        QCOMPARE(files[1].file.defaultSuffix, QStringLiteral("csv"));
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{QStringLiteral("出力しました。"), QStringLiteral("出力しました。")}));
    }

    void files_open_and_save_in_the_encoding_of_the_option() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        using Kind = TextEncoding::Kind;
        // The three bytes are the UTF-8 byte-order mark.
        const QByteArray mark("\xEF\xBB\xBF", 3);
        const QString sql = QStringLiteral("SELECT N'東京한' AS 名前");  // 한 is not in code page 932
        struct Case {
            const char* name;
            Kind option;
            QByteArray bytes;
            QString box;      // the text opened, or "" when refused
            QString refusal;  // the start of the refusal
        } const cases[] = {
            {"cp932", Kind::Cp932, toCp932(QStringLiteral("SELECT 1 -- 東京")), QStringLiteral("SELECT 1 -- 東京"), {}},
            {"marked_utf8_under_cp932", Kind::Cp932, mark + sql.toUtf8(), sql, {}},
            {"utf8", Kind::Utf8, sql.toUtf8(), sql, {}},
            {"utf8_under_cp932",
             Kind::Cp932,
             (QStringLiteral("SELECT 1\r\n") + sql).toUtf8(),
             {},
             QStringLiteral("2行目にShift_JIS(コードページ932)として読めない文字があります。ファイルは開きません。")},
            {"cp932_under_utf8",
             Kind::Utf8Bom,
             toCp932(QStringLiteral("SELECT 1\r\n-- 東京")),
             {},
             QStringLiteral("2行目にUTF-8として読めない文字があります。ファイルは開きません。")},
        };
        for (const Case& c : cases) {
            const QString file = folder.filePath(QStringLiteral("%1.sql").arg(QLatin1String(c.name)));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
            out.close();
            gFileEncoding = TextEncoding(c.option);
            sqlBox(screen)->setPlainText(QStringLiteral("before"));
            // Counting the messages first lets each case look only at what its own open added.
            const qsizetype shown = dialogs->messageTexts().size();
            dialogs->answerFile(file);
            button(screen, 0)->click();
            const QStringList said = dialogs->messageTexts().mid(shown);
            if (c.refusal.isEmpty()) {
                QVERIFY2(said.isEmpty(), c.name);
                QCOMPARE(sqlBox(screen)->toPlainText(), c.box);
            } else {
                QCOMPARE(said.size(), 1);
                QVERIFY2(said.front().startsWith(c.refusal), qPrintable(said.front()));
                QCOMPARE(sqlBox(screen)->toPlainText(), QStringLiteral("before"));
            }
        }

        // Saved under the marked UTF-8 option, the text file starts with the mark and then the
        // header. It keeps 한, which code page 932 cannot hold. The option is a global, so it is
        // reset after.
        gFileEncoding = TextEncoding(Kind::Utf8Bom);
        run(screen, sql);
        const QString txt = folder.filePath(QStringLiteral("result_utf8.txt"));
        dialogs->answerFile(txt);
        button(screen, 4)->click();
        const QByteArray saved = readBytes(txt);
        QVERIFY2(saved.startsWith(mark + QStringLiteral("名前").toUtf8()), saved.constData());
        QVERIFY(saved.contains(QStringLiteral("東京한").toUtf8()));
        gFileEncoding = TextEncoding();
    }

    void a_cancelled_statement_says_so_and_stays_out_of_the_history() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        screen.show();
        sqlBox(screen)->setPlainText(kEndless);
        button(screen, 2)->click();
        // While the run is going, cmdCancel is shown in place of the run button.
        QVERIFY(screen.F_IsRunning());
        auto* cancel = find<QPushButton>(screen, QStringLiteral("cmdCancel"));
        QVERIFY(cancel->isVisible());
        QVERIFY(!button(screen, 2)->isVisible());
        QTest::qWait(300);  // the window keeps answering meanwhile
        QSignalSpy ended(&screen, &frmExeSQL::runEnded);
        cancel->click();
        // runEnded must come within three seconds of the cancel. The box then reports the cancel,
        // with no dialog and no history entry. The next run works on the same window.
        QVERIFY(ended.wait(3000));
        QCOMPARE(result(screen), QStringLiteral("実行を中止しました。"));
        QCOMPARE(gintHistoryMax, -1);
        QVERIFY(button(screen, 2)->isVisible());
        QVERIFY(dialogs->calls().empty());
        run(screen, QStringLiteral("SELECT COUNT(*) FROM dbo.数字"));
        QVERIFY(result(screen).endsWith(QStringLiteral("10\n")));
    }

    // A query or a command whose connection goes away in flight ends with the
    // lost-connection message; the window stays usable, and the next run
    // reconnects, or says why it cannot.
    void a_lost_connection_ends_the_run_and_the_next_run_reconnects_or_says_why_not() {
        const QString lost = QStringLiteral("との接続が切断されました");
        struct Case {
            const char* fault;
            const char* sql;
        } const cases[] = {{"drop-after-rows=5", "SELECT a.n FROM dbo.数字 a, dbo.数字 b"},
                           {"drop-after-rows=0", "SELECT a.n FROM dbo.数字 a, dbo.数字 b"},
                           {"drop-after-statements=1", "UPDATE dbo.数字 SET n = n WHERE n < 3"}};
        for (const Case& c : cases) {
            ScriptedDialogsGuard dialogs;
            frmExeSQL screen;
            screen.show();
            find<QCheckBox>(screen, QStringLiteral("chkColumn"))->setChecked(false);
            QCOMPARE(armStandinFault(session.server(), QString::fromLatin1(c.fault)), QString());
            run(screen, QString::fromUtf8(c.sql));
            QCOMPARE(armStandinFault(session.server(), QStringLiteral("none")), QString());
            // The lost-connection text may be in the result box or in a message box, so both are
            // joined with | and searched together.
            const QString shown = result(screen) + u'|' + dialogs->messageTexts().join(u'|');
            QVERIFY2(shown.contains(lost), qPrintable(QString::fromLatin1(c.fault) + u' ' + shown));
            QVERIFY2(!result(screen).startsWith(QStringLiteral("正常終了")), qPrintable(shown));
            QVERIFY(!screen.F_IsRunning());
            QVERIFY(button(screen, 2)->isVisible() && button(screen, 2)->isEnabled());
            QVERIFY(sqlBox(screen)->isEnabled() && !sqlBox(screen)->isReadOnly());
            run(screen, QStringLiteral("SELECT COUNT(*) FROM dbo.数字"));
            QVERIFY2(result(screen).endsWith(QStringLiteral("10\n")), qPrintable(result(screen)));
        }

        // Gone, and the server refuses a new login: the next run says why not.
        ScriptedDialogsGuard dialogs;
        frmExeSQL screen;
        screen.show();
        QCOMPARE(armStandinFault(session.server(), QStringLiteral("drop-after-statements=1")), QString());
        run(screen, QStringLiteral("UPDATE dbo.数字 SET n = n WHERE n < 3"));
        // After the drop, refused logins make the next run's reconnect fail; the box says so and
        // the run button is back. Once logins are allowed again, a third run succeeds.
        QCOMPARE(armStandinFault(session.server(), QStringLiteral("refuse-logins")), QString());
        run(screen, QStringLiteral("UPDATE dbo.数字 SET n = n WHERE n < 3"));
        QCOMPARE(armStandinFault(session.server(), QStringLiteral("none")), QString());
        QVERIFY2(result(screen).contains(QStringLiteral("接続し直そうとしましたが、できませんでした")),
                 qPrintable(result(screen)));
        QVERIFY(button(screen, 2)->isVisible());
        run(screen, QStringLiteral("UPDATE dbo.数字 SET n = n WHERE n < 3"));
        QVERIFY2(result(screen).startsWith(QStringLiteral("正常終了")), qPrintable(result(screen)));
    }

    void templates_and_conversions_work_on_the_selection() {
        frmExeSQL screen;
        QPlainTextEdit* box = sqlBox(screen);
        box->setPlainText(QStringLiteral("abc"));
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        auto* cboText = find<QComboBox>(screen, QStringLiteral("cboText"));
        // Emitting activated acts as a person picking the item. Item 1 makes the selected text
        // full-width and keeps it selected.
        emit cboText->activated(1);
        QCOMPARE(box->toPlainText(), QStringLiteral("ａｂｃ"));
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("ａｂｃ"));
        auto* cboSQL = find<QComboBox>(screen, QStringLiteral("cboSQL"));
        emit cboSQL->activated(4);
        // The DELETE template's CRLF lines appear as \n. The template goes in front of the
        // selected text instead of replacing it.
        QCOMPARE(box->toPlainText(), QStringLiteral("DELETE FROM [表名]\n WHERE [条件]\nａｂｃ"));
    }

    void the_history_button_puts_the_chosen_statement_in_the_box() {
        S_AddHistory(QStringLiteral("select 2"));
        S_AddHistory(QStringLiteral("select\r\n1"));
        frmExeSQL screen;
        sqlBox(screen)->setPlainText(QStringLiteral("typed"));
        // whenModal runs the lambda once the picker is open and modal. The newest entry,
        // "select\r\n1", is listed as "select 1"; choosing row 1 and cmdExe0 puts "select 2" in
        // place of the typed text.
        whenModal([](QWidget* modal) {
            auto* picker = qobject_cast<frmHistory*>(modal);
            QVERIFY(picker);
            auto* list = picker->findChild<QListWidget*>(QStringLiteral("lstData"));
            QCOMPARE(list->item(0)->text(), QStringLiteral("select 1"));
            list->setCurrentRow(1);
            picker->findChild<QPushButton*>(QStringLiteral("cmdExe0"))->click();
        });
        button(screen, 7)->click();
        QCOMPARE(sqlBox(screen)->toPlainText(), QStringLiteral("select 2"));

        // cmdExe2 in the picker closes it without a choice, so the box keeps its text.
        whenModal([](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("cmdExe2"))->click(); });
        button(screen, 7)->click();
        QCOMPARE(sqlBox(screen)->toPlainText(), QStringLiteral("select 2"));
    }

    void closing_saves_the_history_and_shows_the_owner_again() {
        QWidget owner;
        frmExeSQL screen(&owner);
        S_AddHistory(QStringLiteral("select 1"));
        screen.show();
        // Closing writes the history file, in the form S_SaveHistory gives, and shows the owner
        // window again.
        screen.close();
        QVERIFY(owner.isVisible());
        QCOMPARE(readBytes(gstrHistoryPath), QByteArray("select 1\r\n[NEXT HISTORY]\r\n\r\n"));
    }
};

VELVANE_QTEST(tst_frmExeSQL)
#include "tst_frmExeSQL.moc"
