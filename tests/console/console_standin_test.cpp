#include "connection/AdoCancel.h"
#include "console/modExeSQL_Result.h"
#include "console/modExeSQL_Run.h"
#include "support/StandinFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace {

// Ten rows, so that cross joins make any row count or any length of work.
const QStringList kSchema{
    "CREATE TABLE dbo.数字 (n int NOT NULL PRIMARY KEY, 名前 varchar(20) NULL)",
    "INSERT INTO dbo.数字 VALUES (0, 'ゼロ') INSERT INTO dbo.数字 VALUES (1, 'いち') "
    "INSERT INTO dbo.数字 VALUES (2, NULL) INSERT INTO dbo.数字 VALUES (3, 'さん') "
    "INSERT INTO dbo.数字 VALUES (4, 'よん') INSERT INTO dbo.数字 VALUES (5, 'ご') "
    "INSERT INTO dbo.数字 VALUES (6, 'ろく') INSERT INTO dbo.数字 VALUES (7, 'なな') "
    "INSERT INTO dbo.数字 VALUES (8, 'はち') INSERT INTO dbo.数字 VALUES (9, 'きゅう')",
};

// Far more work than any test waits for: 10^10 rows to count.
const QString kEndless = QStringLiteral(
    "SELECT COUNT(*) FROM dbo.数字 a, dbo.数字 b, dbo.数字 c, dbo.数字 d, dbo.数字 e,"
    " dbo.数字 f, dbo.数字 g, dbo.数字 h, dbo.数字 i, dbo.数字 j");

// Three copies of the table give 10×10×10 = 1000 rows, exactly the limit. Each row is numbered 0
// to 999 by its digits; for example a=3, b=0, c=7 gives 307.
const QString kThousand =
    QStringLiteral("SELECT a.n * 100 + b.n * 10 + c.n AS 番号 FROM dbo.数字 a, dbo.数字 b, dbo.数字 c");

class ConsoleOnStandin : public StandinSuite {
protected:
    // Under gtest rules, SetUpTestSuite runs once before the first test of the suite and
    // TearDownTestSuite once after the last. The schema therefore exists for every test here, and
    // any rows a test changes stay changed for the tests after it.
    static void SetUpTestSuite() { startWith(kSchema); }
    static void TearDownTestSuite() { stop(); }

    // Runs on a worker and cancels once it has been going for a moment.
    static SqlRunOutcome runAndCancel(bool blnQuery, const QString& sql, std::shared_ptr<AdoConnection> cn,
                                      qint64& msAfterCancel) {
        SqlRun run;
        SqlRunOutcome got;
        // The lambda writes into got by reference. What comes back is whatever finished delivered
        // by the time S_Wait returns, or a default SqlRunOutcome if it never fired.
        QObject::connect(&run, &SqlRun::finished, [&](const SqlRunOutcome& o) { got = o; });
        // cn may be null, as in the query case, or an open session that must stay usable after the
        // cancel.
        EXPECT_TRUE(run.S_Start(blnQuery, sql, true, connectString(), std::move(cn)));
        // The half-second sleep puts the statement on the server before cancelling. F_IsRunning
        // then confirms it has not already ended, so the cancel really interrupts work.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(run.F_IsRunning());
        // The clock starts only now, so msAfterCancel counts S_Cancel plus S_Wait and not the 500
        // ms sleep.
        QElapsedTimer clock;
        clock.start();
        run.S_Cancel();
        run.S_Wait();
        msAfterCancel = clock.elapsed();
        return got;
    }
};

TEST_F(ConsoleOnStandin, a_result_of_exactly_1000_rows_is_whole_and_1001_are_cut_to_1000) {
    const SqlQueryResult whole = F_GetSQLResult(kThousand, false, connectString());
    EXPECT_EQ(whole.rows.size(), 1000);
    EXPECT_FALSE(whole.blnOverLimit);
    // UNION ALL adds one more row, making 1001. The result must keep the first 1000 and set
    // blnOverLimit instead of failing.
    const SqlQueryResult over =
        F_GetSQLResult(kThousand + QStringLiteral(" UNION ALL SELECT 1000"), false, connectString());
    EXPECT_EQ(over.rows.size(), 1000);
    EXPECT_TRUE(over.blnOverLimit);
    // Without a header line, every kept row ends in "\r\r\n". Exactly 1000 of them shows that no
    // part of the 1001st row reached the text.
    EXPECT_EQ(over.strText.count(QStringLiteral("\r\r\n")), 1000);
}

TEST_F(ConsoleOnStandin, rows_end_in_cr_crlf_under_a_header_line_with_null_as_empty) {
    const SqlQueryResult result =
        F_GetSQLResult("SELECT n, 名前 FROM dbo.数字 WHERE n IN (1, 2) ORDER BY n", true, connectString());
    // The header line ends in a plain CRLF, while each row ends in CR CR LF. The NULL name of row
    // 2 appears as an empty field after the tab, both in strText and in rows.
    EXPECT_EQ(result.strText, "n\t名前\r\n1\tいち\r\r\n2\t\r\r\n");
    EXPECT_EQ(result.rows, (QList<QStringList>{{"1", "いち"}, {"2", ""}}));
}

TEST_F(ConsoleOnStandin, no_rows_give_the_header_line_alone_or_nothing) {
    // With the header flag on, an empty result still gives the header line. With it off, the text
    // is empty.
    EXPECT_EQ(F_GetSQLResult("SELECT n FROM dbo.数字 WHERE n < 0", true, connectString()).strText, "n\r\n");
    EXPECT_EQ(F_GetSQLResult("SELECT n FROM dbo.数字 WHERE n < 0", false, connectString()).strText, "");
}

TEST_F(ConsoleOnStandin, a_procedure_run_as_a_query_gives_its_rows) {
    const SqlQueryResult result = F_GetSQLResult("EXEC sp_databases", true, connectString());
    EXPECT_EQ(result.header.value(0), "DATABASE_NAME");
    // The line break before msdb and the tab after it show that msdb is the first field of a row,
    // not part of the header.
    EXPECT_TRUE(result.strText.contains("\r\nmsdb\t")) << result.strText.toStdString();
}

TEST_F(ConsoleOnStandin, a_statement_without_rows_fails_as_a_query) {
    // An UPDATE returns no rowset, so asking it for rows throws, just as a query on a missing
    // table does.
    EXPECT_THROW(F_GetSQLResult("UPDATE dbo.数字 SET n = n WHERE n < 0", false, connectString()), AdoError);
    EXPECT_THROW(F_GetSQLResult("SELECT * FROM dbo.ない", false, connectString()), AdoError);
}

TEST_F(ConsoleOnStandin, a_cancelled_long_query_stops_within_a_second) {
    qint64 ms = 0;
    const SqlRunOutcome outcome = runAndCancel(true, kEndless, nullptr, ms);
    EXPECT_TRUE(outcome.blnCancelled);
    EXPECT_LT(ms, 1500);
    // The server is free again for everybody.
    EXPECT_EQ(query("SELECT COUNT(*) FROM dbo.数字")->Value(0).toInt(), 10);
}

TEST_F(ConsoleOnStandin, a_cancelled_command_leaves_its_connection_usable) {
    auto session = openSession();
    qint64 ms = 0;
    // The IN subquery is the endless count, so the UPDATE runs on the caller's session for as long
    // as the count would.
    const SqlRunOutcome outcome = runAndCancel(
        false, QStringLiteral("UPDATE dbo.数字 SET 名前 = 名前 WHERE n IN (") + kEndless + ")", session, ms);
    EXPECT_TRUE(outcome.blnCancelled);
    EXPECT_LT(ms, 1500);
    long records = 0;
    // The same session then changes exactly one row. This shows the cancel left the connection
    // open and in a state that accepts new work.
    session->Execute("UPDATE dbo.数字 SET 名前 = 名前 WHERE n = 1", &records);
    EXPECT_EQ(records, 1);
}

TEST_F(ConsoleOnStandin, a_run_reports_the_records_a_command_changed) {
    SqlRun run;
    SqlRunOutcome got;
    QObject::connect(&run, &SqlRun::finished, [&](const SqlRunOutcome& o) { got = o; });
    // The condition n < 3 matches rows 0, 1 and 2. All three count as affected even though SET 名前
    // = 名前 changes no value.
    run.S_Start(false, "UPDATE dbo.数字 SET 名前 = 名前 WHERE n < 3", false, connectString(), openSession());
    run.S_Wait();
    EXPECT_FALSE(got.blnFailed) << got.strErrDescription.toStdString();
    EXPECT_EQ(got.lngRecords, 3);
}

TEST_F(ConsoleOnStandin, a_token_cancelled_before_the_start_runs_nothing) {
    AdoCancel cancel;
    // The token is cancelled before the call starts, so even SELECT 1 throws AdoError.
    cancel.Cancel();
    EXPECT_THROW(F_GetSQLResult("SELECT 1", false, connectString(), &cancel), AdoError);
}

}  // namespace
