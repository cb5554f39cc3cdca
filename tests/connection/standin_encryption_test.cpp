// Encrypted logins through FreeTDS against the stand-in: TLS offered with a
// self-signed certificate, a server without encryption, and a port where
// nothing listens.
#include "connection/AdoConnectString.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/TdsPreloginProbe.h"
#include "support/StandinFixture.h"

#include <QTemporaryFile>

#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Builds the session string for the loopback address, where port 0 means the server's own port.
// blnEncrypt asks for encryption, and blnTrust decides whether the server certificate is accepted
// without validation.
QString loginString(const StandinProcess& server, bool blnEncrypt, bool blnTrust, int port = 0) {
    return F_MakeConnectString(1, QStringLiteral("127.0.0.1,%1").arg(port ? port : server.port()),
                               QStringLiteral("master"), QStringLiteral("sa"), server.password(), blnEncrypt, blnTrust);
}

// The failure of a login that must not succeed.
AdoError failedLogin(const QString& connectString) {
    // Returns the error Open throws. If Open succeeds, the test is marked failed and an error with
    // number 0 and empty text is returned, so the caller's checks fail too.
    AdoConnection connection;
    try {
        connection.Open(connectString);
    } catch (const AdoError& error) { return error; }
    ADD_FAILURE() << "logged in";
    return AdoError(0, QString());
}

int oneRow(AdoConnection& connection) {
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT 1 AS ONE"), connection);
    // An empty result gives 0, which no test expects, instead of reading a field of no row.
    return rs.IsEOF() ? 0 : rs.Field(QStringLiteral("ONE")).Value().toInt();
}

// A port that was just free: nothing listens there.
int unusedPort() {
    // sin_port is zeroed, so bind lets the kernel pick a free port; getsockname reads that port
    // back, and closing the socket frees it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // ntohs converts the port from network byte order.
    return ntohs(address.sin_port);
}

class EncryptedLogin : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureStandinApplication();
        // Both servers start once per suite and are shared. tls_ offers encryption with its own
        // certificate, and plain_ does not.
        tls_ = std::make_unique<StandinProcess>(StandinOptions{false, 80, true});
        plain_ = std::make_unique<StandinProcess>();
    }
    static void TearDownTestSuite() {
        // The servers are destroyed here rather than at static destruction on exit.
        tls_.reset();
        plain_.reset();
    }
    void SetUp() override {
        // If a server did not come up, each test stops at once with the start-up error instead of
        // failing on a login.
        ASSERT_TRUE(tls_->isRunning()) << tls_->errorText().toStdString();
        ASSERT_TRUE(plain_->isRunning()) << plain_->errorText().toStdString();
    }
    static inline std::unique_ptr<StandinProcess> tls_;
    static inline std::unique_ptr<StandinProcess> plain_;
};

TEST_F(EncryptedLogin, logs_in_encrypted_when_the_certificate_is_trusted) {
    AdoConnection connection;
    connection.Open(loginString(*tls_, true, true));
    EXPECT_EQ(oneRow(connection), 1);
    // Queries open their own connections with the same string.
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT 2 AS TWO"), loginString(*tls_, true, true));
    EXPECT_EQ(rs.Field(QStringLiteral("TWO")).Value().toInt(), 2);
    // The raw pre-login probe, with a limit of 5000, sees the same server offering encryption.
    EXPECT_EQ(F_ProbeServerEncryption(QStringLiteral("127.0.0.1"), tls_->port(), 5000), ServerEncryption::Offered);
}

TEST_F(EncryptedLogin, a_wrong_password_over_encryption_is_the_servers_refusal) {
    const AdoError error =
        failedLogin(F_MakeConnectString(1, QStringLiteral("127.0.0.1,%1").arg(tls_->port()), QStringLiteral("master"),
                                        QStringLiteral("sa"), QStringLiteral("wrong"), true, true));
    // 18456 is SQL Server's login-failed number, so the description carries the server's own
    // refusal.
    EXPECT_EQ(error.number(), AdoErrorNumber::ConnectionFailed);
    EXPECT_TRUE(error.description().contains(QStringLiteral("18456"))) << error.description().toStdString();
}

TEST_F(EncryptedLogin, refuses_a_self_signed_certificate_when_validating) {
    // With validation on, the self-signed certificate is refused, and the message names the server
    // with its port.
    const AdoError error = failedLogin(loginString(*tls_, true, false));
    EXPECT_EQ(error.number(), AdoErrorNumber::ConnectionFailed);
    EXPECT_TRUE(error.description().contains(
        QStringLiteral("サーバー「127.0.0.1,%1」の証明書を検証できないため").arg(tls_->port())))
        << error.description().toStdString();
}

TEST_F(EncryptedLogin, a_validating_connection_accepts_a_certificate_its_authority_signed) {
    // The same string and server section, with the stand-in's certificate as
    // the authority instead of the system's.
    const QString session = loginString(*tls_, true, false);
    const auto odbc = toOdbcConnectString(session, QStringLiteral("FreeTDS"));
    ASSERT_TRUE(odbc);
    QString conf = freeTdsConfFor(session, QStringLiteral("FreeTDS"));
    conf.replace(QStringLiteral("ca file = system"), QStringLiteral("ca file = ") + tls_->certificateFile());
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(conf.toUtf8());
    file.flush();
    // FREETDSCONF makes FreeTDS read this file at connect. It is unset after Open whether Open
    // succeeded or threw, because the error is caught before the unset.
    qputenv("FREETDSCONF", QFile::encodeName(file.fileName()));
    AdoConnection connection;
    try {
        connection.Open(*odbc);
    } catch (const AdoError& error) { ADD_FAILURE() << error.text().toStdString(); }
    qunsetenv("FREETDSCONF");
    // The query runs only on a connection that opened, since a failed open is already recorded.
    if (connection.IsOpen()) { EXPECT_EQ(oneRow(connection), 1); }
}

TEST_F(EncryptedLogin, concurrent_logins_never_read_each_others_configuration) {
    // The user's own FreeTDS configuration names the plain server; logins by
    // that name read it at connect, while validated logins on other threads
    // put a file of their own in its place for the length of theirs.
    QTemporaryFile userConf;
    ASSERT_TRUE(userConf.open());
    // The user's file defines a section named velvane_users_own that points at the plain server,
    // which byName reaches by Servername alone.
    userConf.write(QStringLiteral("[velvane_users_own]\n\thost = 127.0.0.1\n\tport = %1\n\ttds version = 7.4\n")
                       .arg(plain_->port())
                       .toUtf8());
    userConf.flush();
    const QByteArray userPath = QFile::encodeName(userConf.fileName());
    qputenv("FREETDSCONF", userPath);
    const QString byName = QStringLiteral(
                               "Driver=FreeTDS;Servername=velvane_users_own;UID=sa;PWD={%1};"
                               "Database=master;ClientCharset=UTF-8")
                               .arg(plain_->password());

    // Two validating threads make 12 attempts each and four plain threads make 24 each. Every
    // thread stops at its first fault, which is kept in its own slot.
    constexpr int kValidating = 2;
    constexpr int kPlain = 4;
    constexpr int kRounds = 12;
    std::vector<QString> faults(kValidating + kPlain);
    std::vector<std::thread> threads;
    for (int t = 0; t < kValidating; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds && faults[size_t(t)].isEmpty(); ++i) {
                try {
                    AdoConnection connection;
                    // A successful login is itself a fault, and so is any error other than the
                    // certificate refusal.
                    connection.Open(loginString(*tls_, true, false));
                    faults[size_t(t)] = QStringLiteral("a self-signed certificate passed validation");
                } catch (const AdoError& error) {
                    if (!error.description().contains(QStringLiteral("の証明書を検証できないため")))
                        faults[size_t(t)] = error.text();
                }
            }
        });
    }
    for (int t = kValidating; t < kValidating + kPlain; ++t) {
        threads.emplace_back([&, t] {
            // Odd threads (3 and 5) connect by the user's section name. Even threads (2 and 4)
            // connect by address to the encrypting server without asking for encryption. Both must
            // return one row, so neither may read a validating thread's file.
            for (int i = 0; i < kRounds * 2 && faults[size_t(t)].isEmpty(); ++i) {
                try {
                    AdoConnection connection;
                    // Half by the user's configuration, half by address alone.
                    connection.Open(t % 2 ? byName : loginString(*tls_, false, false));
                    if (oneRow(connection) != 1) faults[size_t(t)] = QStringLiteral("no row");
                } catch (const AdoError& error) { faults[size_t(t)] = error.text(); }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < faults.size(); ++t) EXPECT_TRUE(faults[t].isEmpty()) << t << ": " << faults[t].toStdString();
    // What was there before every login is there after them all.
    EXPECT_EQ(qgetenv("FREETDSCONF"), userPath);
    // Unsetting keeps later tests from reading the temporary file, which is removed when userConf
    // goes out of scope.
    qunsetenv("FREETDSCONF");
}

TEST_F(EncryptedLogin, without_a_choice_a_server_with_or_without_encryption_is_reached) {
    // Without encryption asked for, both the encrypting and the plain server accept the login.
    for (StandinProcess* server : {tls_.get(), plain_.get()}) {
        AdoConnection connection;
        connection.Open(loginString(*server, false, false));
        EXPECT_EQ(oneRow(connection), 1);
    }
}

TEST_F(EncryptedLogin, encryption_asked_for_and_not_offered_never_connects_in_the_clear) {
    // With either trust setting, asking the plain server for encryption fails with a message that
    // it does not support encrypted connections, rather than going on unencrypted.
    for (bool blnTrust : {true, false}) {
        const AdoError error = failedLogin(loginString(*plain_, true, blnTrust));
        EXPECT_EQ(error.number(), AdoErrorNumber::ConnectionFailed);
        EXPECT_TRUE(error.description().contains(QStringLiteral("は暗号化した接続に対応していません")))
            << error.description().toStdString();
    }
}

TEST_F(EncryptedLogin, a_port_where_nothing_listens_names_the_server) {
    // The expected start of the message is built from the same port the login used.
    const int port = unusedPort();
    const AdoError error = failedLogin(loginString(*plain_, false, false, port));
    EXPECT_EQ(error.number(), AdoErrorNumber::ConnectionFailed);
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("サーバー「127.0.0.1,%1」に接続できません。").arg(port)))
        << error.description().toStdString();
}

TEST(LoginTimeout, a_server_that_never_answers_ends_the_wait) {
    ensureStandinApplication();
    // Listening without ever accepting: the TCP handshake completes, the
    // login gets no answer.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port left at zero lets the kernel choose one. listen with a backlog of 4 completes the
    // handshake even though accept is never called.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const QString where = QStringLiteral("127.0.0.1,%1").arg(ntohs(address.sin_port));
    // Connect Timeout=1 bounds the wait. fd is closed only after failedLogin returns, so the
    // listener exists for the whole login.
    const AdoError error = failedLogin(
        F_MakeConnectString(1, where, QStringLiteral("master"), QStringLiteral("sa"), QStringLiteral("pw")) +
        QStringLiteral(";Connect Timeout=1"));
    ::close(fd);
    EXPECT_EQ(error.number(), AdoErrorNumber::ConnectionFailed);
    // The description must name the address and port that never answered.
    EXPECT_TRUE(error.description().contains(where)) << error.description().toStdString();
}

}  // namespace
