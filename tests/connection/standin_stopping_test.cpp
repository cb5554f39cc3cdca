// Stopping work on the stand-in, through FreeTDS: a cancel interrupts a long
// statement and is acknowledged at once, a client that goes away ends its
// statement, and SIGTERM stops the server while a statement runs. The waits
// below only guard against a hang; they measure nothing.
#include "connection/AdoCancel.h"
#include "support/StandinFixture.h"

#include <QProcess>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QStringList kSchema{
    "CREATE TABLE dbo.N (n int NOT NULL PRIMARY KEY)",
    "INSERT INTO dbo.N VALUES (0) INSERT INTO dbo.N VALUES (1) INSERT INTO dbo.N VALUES (2)"
    " INSERT INTO dbo.N VALUES (3) INSERT INTO dbo.N VALUES (4) INSERT INTO dbo.N VALUES (5)"
    " INSERT INTO dbo.N VALUES (6) INSERT INTO dbo.N VALUES (7) INSERT INTO dbo.N VALUES (8)"
    " INSERT INTO dbo.N VALUES (9)",
};

// 10^10 rows to count: never ends on its own within a test.
const QString kEndless = QStringLiteral(
    "SELECT COUNT(*) FROM dbo.N a, dbo.N b, dbo.N c, dbo.N d, dbo.N e, dbo.N f, dbo.N g, dbo.N h, dbo.N i, dbo.N j");

constexpr auto kHangGuard = 20s;

class StandinStopping : public StandinSuite {
protected:
    static void SetUpTestSuite() { startWith(kSchema); }
    static void TearDownTestSuite() { stop(); }

    // True when the work ended; otherwise the server is stopped so that the
    // worker thread comes back and the test can fail instead of hanging.
    template <class T>
    static bool endsInTime(std::future<T>& work) {
        if (work.wait_for(kHangGuard) == std::future_status::ready) return true;
        server_->stop();
        work.wait();
        return false;
    }

    static int scalarOn(AdoConnection& session, const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, session);
        return rs.Value(0).toInt();
    }
};

TEST_F(StandinStopping, a_cancel_interrupts_a_long_statement_and_xact_abort_decides_the_transaction) {
    struct Case {
        const char* setting;
        int tranCount;  // @@TRANCOUNT after the cancel
        int rows;       // rows the transaction had added, seen after the cancel
    };
    const std::vector<Case> cases = {{"SET XACT_ABORT OFF", 1, 1}, {"SET XACT_ABORT ON", 0, 0}};
    for (const Case& c : cases) {
        auto session = openSession();
        session->Execute(QString::fromUtf8(c.setting) + " BEGIN TRAN INSERT INTO dbo.N VALUES (10)");
        AdoCancel cancel;
        auto running = std::async(std::launch::async, [&] {
            try {
                session->Execute(kEndless, nullptr, &cancel);
                return false;
            } catch (const AdoError&) { return true; }
        });
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(running.wait_for(0s), std::future_status::timeout) << "the statement ended on its own";
        cancel.Cancel();
        ASSERT_TRUE(endsInTime(running)) << "no acknowledgement of the cancel";
        EXPECT_TRUE(running.get()) << c.setting;
        // The same session answers at once.
        EXPECT_EQ(scalarOn(*session, "SELECT @@TRANCOUNT"), c.tranCount) << c.setting;
        EXPECT_EQ(scalarOn(*session, "SELECT COUNT(*) FROM dbo.N WHERE n = 10"), c.rows) << c.setting;
        if (c.tranCount) session->Execute(QStringLiteral("ROLLBACK"));
        session->Execute(QStringLiteral("SET XACT_ABORT OFF"));
    }
}

TEST_F(StandinStopping, a_client_that_goes_away_ends_its_statement) {
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TDSVER"), QStringLiteral("7.4"));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("tsql"), {QStringLiteral("-H"), server_->host(), QStringLiteral("-p"),
                                          QString::number(server_->port()), QStringLiteral("-U"), QStringLiteral("sa"),
                                          QStringLiteral("-P"), server_->password(), QStringLiteral("-D"), kDatabase});
    ASSERT_TRUE(client.waitForStarted(10000)) << client.errorString().toStdString();
    // tsql reads the batch once it has logged in; the statement runs soon after.
    client.write((kEndless + QStringLiteral("\ngo\n")).toUtf8());
    client.waitForBytesWritten(1000);
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(client.state(), QProcess::Running) << client.readAll().toStdString();
    client.kill();
    client.waitForFinished(5000);

    // Statements take their turn on the stand-in: this one answers only once
    // the abandoned one has stopped.
    auto next = std::async(std::launch::async, [] { return query("SELECT COUNT(*) FROM dbo.N")->Value(0).toInt(); });
    ASSERT_TRUE(endsInTime(next)) << "the abandoned statement runs on";
    EXPECT_EQ(next.get(), 10);
}

// The demo's largest table joined with itself: an aggregate that runs for
// minutes, cancelled where a user would cancel it.
class StandinStoppingDemo : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        StandinOptions options;
        options.seedDemo = true;
        startWith({}, options, QStringLiteral("demo"));
    }
    static void TearDownTestSuite() { stop(); }

    // Runs sql on the session in the background; true when it failed (the cancel).
    static std::future<bool> runAway(AdoConnection& session, const QString& sql, AdoCancel& cancel) {
        return std::async(std::launch::async, [&session, sql, &cancel] {
            try {
                session.Execute(sql, nullptr, &cancel);
                return false;
            } catch (const AdoError&) { return true; }
        });
    }
    static bool endsWithin(std::future<bool>& work, std::chrono::seconds bound) {
        if (work.wait_for(bound) == std::future_status::ready) return true;
        server_->stop();
        work.wait();
        return false;
    }
};

const QString kCrossCount = QStringLiteral("SELECT COUNT(*) FROM 受注明細 a, 受注明細 b");

TEST_F(StandinStoppingDemo, a_cancelled_aggregate_over_a_large_cross_join_is_acknowledged_and_the_link_answers_next) {
    const std::vector<QString> statements = {
        kCrossCount,
        QStringLiteral("SELECT a.商品コード, SUM(b.数量) FROM 受注明細 a, 受注明細 b GROUP BY a.商品コード"),
        QStringLiteral("SELECT TOP 3 a.単価 * b.数量 FROM 受注明細 a, 受注明細 b ORDER BY 1 DESC"),
    };
    auto session = openSession();
    for (const QString& sql : statements) {
        AdoCancel cancel;
        auto running = runAway(*session, sql, cancel);
        std::this_thread::sleep_for(500ms);
        ASSERT_EQ(running.wait_for(0s), std::future_status::timeout) << "ended on its own: " << sql.toStdString();
        cancel.Cancel();
        // A bound on waiting, not a measurement: the driver gives up well after it.
        ASSERT_TRUE(endsWithin(running, 5s)) << "no acknowledgement of the cancel: " << sql.toStdString();
        EXPECT_TRUE(running.get()) << sql.toStdString();
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT 1"), *session);
        EXPECT_EQ(rs.Value(0).toInt(), 1) << sql.toStdString();
    }
}

TEST(StandinStop, sigterm_stops_the_server_while_a_statement_runs) {
    ensureStandinApplication();
    StandinProcess server;
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    auto session = std::make_shared<AdoConnection>();
    session->Open(server.connectionString(QStringLiteral("msdb")));
    for (const QString& sql : kSchema) session->Execute(sql);
    auto running = std::async(std::launch::async, [&] {
        try {
            session->Execute(kEndless);
            return false;
        } catch (const AdoError&) { return true; }
    });
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(running.wait_for(0s), std::future_status::timeout) << "the statement ended on its own";
    EXPECT_TRUE(server.stop()) << "the server did not end on SIGTERM and was killed";
    ASSERT_EQ(running.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_TRUE(running.get()) << "the statement reported success from a stopped server";
}

}  // namespace
