// Run-time errors on the stand-in as SQL Server raises them, through
// FreeTDS: XACT_ABORT rolls back and ends the batch, and arithmetic that
// does not fit its type is refused instead of wrapping or becoming infinite.
#include "support/StandinFixture.h"

#include <functional>

namespace {

// dbo.K has a primary key so that a duplicate fails; dbo.Big holds two int maximums whose int SUM
// overflows; dbo.F stays empty unless an out-of-range float gets in.
class StandinRunTimeErrors : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        startWith({
            "CREATE TABLE dbo.K (code int NOT NULL PRIMARY KEY)",
            "CREATE TABLE dbo.Big (v int NOT NULL)",
            "INSERT INTO dbo.Big VALUES (2147483647) INSERT INTO dbo.Big VALUES (2147483647)",
            "CREATE TABLE dbo.F (v float NULL)",
        });
    }
    static void TearDownTestSuite() { stop(); }

    // Runs on the caller's session, so SET options and an open transaction carry over from earlier
    // batches; the result is column 0 of the first row.
    static QVariant scalarOn(AdoConnection& session, const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, session);
        return rs.Value(0);
    }
    // The server's native number and text as the driver reports them.
    static void expectRefused(const std::function<void()>& run, const QString& server, const std::string& what) {
        try {
            run();
            ADD_FAILURE() << "accepted: " << what;
        } catch (const AdoError& e) {
            EXPECT_TRUE(e.description().contains(server)) << what << "\n -> " << e.description().toStdString();
        }
    }
};

TEST_F(StandinRunTimeErrors, xact_abort_on_rolls_back_the_transaction_and_ends_the_batch) {
    struct Case {
        const char* batch;
        const char* server;  // native number and text SQL Server sends
        int tranCount;       // @@TRANCOUNT after the batch
        int rows;            // rows of dbo.K after it
    };
    // With XACT_ABORT ON inside a transaction, the error undoes both inserts: 0 rows, @@TRANCOUNT
    // 0. Without a transaction, the first insert stays: 1 row. With it OFF, only the duplicate
    // fails, so inserts 1 and 2 stay in the open transaction: 2 rows, @@TRANCOUNT 1.
    const std::vector<Case> cases = {
        {"SET XACT_ABORT ON BEGIN TRAN INSERT INTO dbo.K VALUES (1) INSERT INTO dbo.K VALUES (1)"
         " INSERT INTO dbo.K VALUES (2)",
         "2627] Violation of PRIMARY KEY constraint", 0, 0},
        {"SET XACT_ABORT ON BEGIN TRAN INSERT INTO dbo.K VALUES (1) INSERT INTO dbo.K VALUES (CONVERT(int, 'x'))"
         " INSERT INTO dbo.K VALUES (2)",
         "245] Conversion failed when converting the varchar value 'x' to data type int.", 0, 0},
        {"SET XACT_ABORT ON BEGIN TRAN INSERT INTO dbo.K VALUES (1) INSERT INTO dbo.K VALUES (2147483647 + 1)"
         " INSERT INTO dbo.K VALUES (2)",
         "8115] Arithmetic overflow error converting expression to data type int.", 0, 0},
        // Without a transaction the statements before the error stay, the rest never runs.
        {"SET XACT_ABORT ON INSERT INTO dbo.K VALUES (1) INSERT INTO dbo.K VALUES (1) INSERT INTO dbo.K VALUES (2)",
         "2627] Violation of PRIMARY KEY constraint", 0, 1},
        // Off: the failing statement alone is undone, the batch and the transaction go on.
        {"SET XACT_ABORT OFF BEGIN TRAN INSERT INTO dbo.K VALUES (1) INSERT INTO dbo.K VALUES (1)"
         " INSERT INTO dbo.K VALUES (2)",
         "2627] Violation of PRIMARY KEY constraint", 1, 2},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh session, so the settings of one case do not leak into the next.
        auto session = openSession();
        expectRefused([&] { session->Execute(QString::fromUtf8(c.batch)); }, QString::fromUtf8(c.server), c.batch);
        EXPECT_EQ(scalarOn(*session, "SELECT @@TRANCOUNT").toInt(), c.tranCount) << c.batch;
        EXPECT_EQ(scalarOn(*session, "SELECT COUNT(*) FROM dbo.K").toInt(), c.rows) << c.batch;
        // The open transaction is rolled back, then XACT_ABORT is turned off and dbo.K emptied, so
        // the next case starts from zero rows.
        if (c.tranCount) session->Execute(QStringLiteral("ROLLBACK"));
        session->Execute(QStringLiteral("SET XACT_ABORT OFF DELETE FROM dbo.K"));
    }
}

TEST_F(StandinRunTimeErrors, results_outside_their_type_raise_the_documented_error) {
    struct Case {
        const char* sql;
        const char* server;
    };
    // Worked values: 65536 * 65536 = 4294967296 and -(-2147483648) = 2147483648, both above the
    // int maximum 2147483647; the SUM of dbo.Big is 4294967294. A float literal past the double
    // range gives 168, but the same text converted from varchar gives 8114.
    const std::vector<Case> cases = {
        {"SELECT CAST(2147483647 AS int) + 1",
         "8115] Arithmetic overflow error converting expression to data type int."},
        {"SELECT 65536 * 65536", "8115] Arithmetic overflow error converting expression to data type int."},
        {"SELECT -CAST(-2147483647 - 1 AS int)",
         "8115] Arithmetic overflow error converting expression to data type int."},
        {"SELECT CAST(32767 AS smallint) + CAST(1 AS smallint)",
         "8115] Arithmetic overflow error converting expression to data type smallint."},
        {"SELECT CAST(9223372036854775807 AS bigint) + 1",
         "8115] Arithmetic overflow error converting expression to data type bigint."},
        {"SELECT SUM(v) FROM dbo.Big", "8115] Arithmetic overflow error converting expression to data type int."},
        {"SELECT 1.7E+308 * 10", "8115] Arithmetic overflow error converting expression to data type float."},
        {"SELECT 1.8E+308",
         "168] The floating point value '1.8E+308' is out of the range of computer representation (8 bytes)."},
        {"INSERT INTO dbo.F VALUES (1E+309)",
         "168] The floating point value '1E+309' is out of the range of computer representation (8 bytes)."},
        {"SELECT CAST('1.8E+308' AS float)", "8114] Error converting data type varchar to float."},
        {"INSERT INTO dbo.F VALUES ('1E999')", "8114] Error converting data type varchar to float."},
        {"SELECT CAST('inf' AS float)", "8114] Error converting data type varchar to float."},
    };
    auto session = openSession();
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // INSERT returns no rows, so it goes through Execute; every other case is read as a
        // scalar. void(...) gives both branches of the conditional the same type.
        expectRefused([&] { sql.startsWith("INSERT") ? session->Execute(sql) : void(scalarOn(*session, sql)); },
                      QString::fromUtf8(c.server), c.sql);
    }
    // None of the refused float inserts left a row in dbo.F.
    EXPECT_EQ(scalarOn(*session, "SELECT COUNT(*) FROM dbo.F").toInt(), 0);

    // Right at the limits everything still fits.
    EXPECT_EQ(scalarOn(*session, "SELECT CAST(2147483646 AS int) + 1").toLongLong(), 2147483647);
    EXPECT_EQ(scalarOn(*session, "SELECT -2147483647 - 1").toLongLong(), -2147483648LL);
    EXPECT_EQ(scalarOn(*session, "SELECT SUM(CAST(v AS bigint)) FROM dbo.Big").toLongLong(), 4294967294LL);
    EXPECT_EQ(scalarOn(*session, "SELECT COUNT_BIG(*) FROM dbo.Big").toLongLong(), 2);
    EXPECT_DOUBLE_EQ(scalarOn(*session, "SELECT 1.7976931348623157E+308").toDouble(), 1.7976931348623157E+308);
}

}  // namespace
