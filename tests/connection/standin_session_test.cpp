// The session connection against the stand-in through FreeTDS: records
// affected, logging in with a password that ODBC would otherwise split, and
// server errors that keep their number and text.
#include "connection/AdoCommand.h"
#include "connection/AdoConnectString.h"
#include "support/StandinFixture.h"

namespace {

// The constraint is named PK_K because the duplicate-key message checked below quotes that name.
class StandinSession : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        startWith({
            "CREATE TABLE dbo.K (code int NOT NULL CONSTRAINT PK_K PRIMARY KEY, name varchar(20) NULL)",
        });
    }
    static void TearDownTestSuite() { stop(); }

    QString loginString(const QString& user, const QString& password) const {
        return F_MakeConnectString(1, QStringLiteral("127.0.0.1,%1").arg(server_->port()), kDatabase, user, password);
    }
};

TEST_F(StandinSession, execute_reports_the_records_each_statement_changed) {
    auto session = openSession();
    struct Case {
        const char* sql;
        long affected;
    };
    // Worked counts: the first insert adds code 1; copying with +10 adds 11 (1 row); copying with
    // +100 adds 101 and 111 (2); code > 10 matches 11, 101 and 111 (3); code < 0 matches none; >=
    // 100 deletes 101 and 111 (2); the last delete removes 1 and 11 (2).
    const std::vector<Case> cases = {
        {"INSERT INTO dbo.K (code, name) VALUES (1, 'a')", 1},
        {"INSERT INTO dbo.K (code, name) SELECT code + 10, name FROM dbo.K", 1},
        {"INSERT INTO dbo.K (code) SELECT code + 100 FROM dbo.K", 2},
        {"UPDATE dbo.K SET name = '更新' WHERE code > 10", 3},
        {"UPDATE dbo.K SET name = 'x' WHERE code < 0", 0},
        {"DELETE FROM dbo.K WHERE code >= 100", 2},
        {"DELETE FROM dbo.K", 2},
    };
    for (const Case& c : cases) {
        // -99 is no count a statement can report, so a call that leaves affected unset fails the
        // comparison.
        long affected = -99;
        session->Execute(QString::fromUtf8(c.sql), &affected);
        EXPECT_EQ(affected, c.affected) << c.sql;
    }
}

TEST_F(StandinSession, a_password_with_semicolon_and_braces_logs_in_through_the_login_string) {
    // The password holds a semicolon, braces, an equals sign and a space; "p" is the part before
    // the semicolon, used as the wrong password below.
    const QString password = QStringLiteral("p;w{d}}=x {y");
    auto session = openSession();
    // The password goes inside single quotes unescaped, which works only because it contains no
    // single quote.
    session->Execute(QStringLiteral("EXEC sp_addlogin 'tanaka', '%1'").arg(password));
    session->Execute(QStringLiteral("EXEC sp_grantdbaccess 'tanaka'"));

    AdoConnection connection;
    // The login succeeds only if the full password reached the server intact; SUSER_SNAME then
    // confirms whose session it is.
    connection.Open(loginString(QStringLiteral("tanaka"), password));
    auto rs = std::make_unique<AdoRecordset>();
    rs->Open(QStringLiteral("SELECT SUSER_SNAME() AS LOGIN_NAME"), connection);
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->Field("LOGIN_NAME").Value().toString(), QStringLiteral("tanaka"));

    // The same text cut at its semicolon is not the password.
    AdoConnection wrong;
    try {
        wrong.Open(loginString(QStringLiteral("tanaka"), QStringLiteral("p")));
        FAIL() << "a wrong password logged in";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.number(), AdoErrorNumber::ConnectionFailed);
        // 18456 is SQL Server's native number for a failed login.
        EXPECT_TRUE(e.description().contains(QStringLiteral("18456"))) << e.description().toStdString();
    }
}

// The password "e" occurs in ordinary message text; the full message must come back, with no run
// of asterisks put in place of its letters.
TEST_F(StandinSession, a_one_letter_password_never_garbles_a_message) {
    auto session = openSession();
    session->Execute(QStringLiteral("EXEC sp_addlogin 'kato', 'e'"));
    session->Execute(QStringLiteral("EXEC sp_grantdbaccess 'kato'"));
    AdoConnection connection;
    connection.Open(loginString(QStringLiteral("kato"), QStringLiteral("e")));
    try {
        connection.Execute(QStringLiteral("SELECT * FROM dbo.NoSuchTable"));
        FAIL() << "accepted";
    } catch (const AdoError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Invalid object name 'dbo.NoSuchTable'.")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("****")));
    }
}

TEST_F(StandinSession, server_errors_keep_the_native_number_and_text_and_the_session_goes_on) {
    auto session = openSession();
    session->Execute(QStringLiteral("INSERT INTO dbo.K (code, name) VALUES (7, 'seven')"));
    struct Case {
        const char* sql;
        long number;
        const char* server;  // native number and message as SQL Server writes them
    };
    // Each case must map to its own negative AdoErrorNumber and keep the server's native number
    // and message.
    const std::vector<Case> cases = {
        {"SELECT * FROM dbo.NoSuch", AdoErrorNumber::ObjectNotFound, "208] Invalid object name 'dbo.NoSuch'."},
        {"INSERT INTO dbo.K (code) VALUES (7)", AdoErrorNumber::IntegrityViolation,
         "2627] Violation of PRIMARY KEY constraint 'PK_K'."},
        {"SELECT FROM dbo.K", AdoErrorNumber::StatementRejected, "156] Incorrect syntax near the keyword 'FROM'."},
    };
    for (const Case& c : cases) {
        try {
            session->Execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const AdoError& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_LT(e.number(), 0);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.server))) << e.description().toStdString();
        }
        // After each error the same session still updates row 7, and exactly one row counts as
        // changed.
        long affected = 0;
        session->Execute(QStringLiteral("UPDATE dbo.K SET name = 'still' WHERE code = 7"), &affected);
        EXPECT_EQ(affected, 1) << "session lost after: " << c.sql;
    }

    // A query on its own connection reports the same way.
    AdoRecordset rs;
    try {
        // This query runs on a connection of its own, opened from connectString, not on the
        // session.
        rs.Open(QStringLiteral("SELECT * FROM [dbo].[NoSuch] WHERE 1 = 0"), connectString());
        ADD_FAILURE() << "query on a missing table opened";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.number(), AdoErrorNumber::ObjectNotFound);
        EXPECT_TRUE(e.description().contains(QStringLiteral("208"))) << e.description().toStdString();
        // The text starts with the error number and then CRLF.
        EXPECT_TRUE(e.text().startsWith(QString::number(e.number()) + QStringLiteral("\r\n")));
    }
    // Reading back 'still' through a command on the session shows that every update after an error
    // took effect.
    AdoCommand command;
    command.SetActiveConnection(session);
    command.SetCommandText(QStringLiteral("SELECT name FROM dbo.K WHERE code = 7"));
    auto after = command.Execute();
    ASSERT_FALSE(after->IsEOF());
    EXPECT_EQ(after->Field(0).Value().toString(), QStringLiteral("still"));
}

}  // namespace

TEST_F(StandinSession, a_session_whose_server_restarted_reconnects_once_and_says_so_when_it_cannot) {
    auto session = openSession();
    session->Execute("DELETE FROM dbo.K");
    session->Execute("INSERT INTO dbo.K (code, name) VALUES (7, 'before')");
    // The restart leaves the session's link dead; the row inserted before it must still be there
    // afterwards.
    ASSERT_TRUE(server_->restart()) << server_->errorText().toStdString();

    // The same connection object goes on, on a new link to the same server.
    long affected = -1;
    // The session logs in again on its own, and one affected row shows that the update reached the
    // row inserted before the restart.
    session->Execute("UPDATE dbo.K SET name = 'after' WHERE code = 7", &affected);
    EXPECT_EQ(affected, 1);
    AdoCommand command;
    command.SetActiveConnection(session);
    command.SetCommandText("SELECT name FROM dbo.K WHERE code = 7");
    EXPECT_EQ(command.Execute()->Value(0).toString(), "after");

    // With the server gone the one attempt fails, and the message says so.
    server_->stop();
    // With the server stopped, the single reconnect attempt fails as ConnectionFailed, and the
    // message says that a reconnect was tried and did not succeed.
    try {
        session->Execute("UPDATE dbo.K SET name = 'lost' WHERE code = 7");
        ADD_FAILURE() << "ran without a server";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.number(), AdoErrorNumber::ConnectionFailed);
        EXPECT_TRUE(e.description().contains(QStringLiteral("接続し直そうとしましたが、できませんでした")))
            << e.description().toStdString();
    }

    // Back again: the next statement finds it without a new login.
    ASSERT_TRUE(server_->restart()) << server_->errorText().toStdString();
    // After the failed attempt the same session still works once the server is back; a query on
    // its own connection confirms the new value.
    session->Execute("UPDATE dbo.K SET name = 'back' WHERE code = 7", &affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(query("SELECT name FROM dbo.K WHERE code = 7")->Value(0).toString(), "back");
}
