#pragma once
// Runs velvane-standin for a test: a fresh data folder, a free loopback port
// and a password chosen here and handed to the child only through its
// environment. Stops the server (SIGTERM) when it goes out of scope.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

struct StandinOptions {
    bool seedDemo = false;
    int compatLevel = 80;  // 100 refuses =* and *=
    bool tls = false;      // offers encryption with a self-signed certificate
    int latencyMs = 0;     // a pause before every reply, as a network link adds
    // Fails on purpose: a test arms a fault with armStandinFault()
    // (support/StandinFaults.h).
    bool faults = false;
    // With faults: the server's --fault in place of "control", a fault armed
    // from the start (or "none"); no batch can arm one then.
    QString fault = {};
};

class StandinProcess {
public:
    explicit StandinProcess(const StandinOptions& options = {});
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // True once the server printed its "listening on" line.
    bool isRunning() const { return port_ != 0; }
    // What went wrong when it did not start (its error output included).
    QString errorText() const { return error_; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return port_; }
    QString password() const { return password_; }
    QString dataDir() const { return dataDir_.path(); }
    // The server's process id (its memory is read from /proc by the soak).
    qint64 processId() const { return process_.processId(); }
    // The certificate the server presents (PEM), with tls on.
    QString certificateFile() const { return dataDir_.filePath(QStringLiteral("standin-cert.pem")); }
    // Stops the server now (SIGTERM), as a server that goes away would.
    // False when it did not end on its own and had to be killed.
    bool stop();
    // Starts it again on the same port and data folder, as a server that comes
    // back would; true once it listens.
    bool restart();
    // An ODBC connection string for FreeTDS; the sa login by default.
    QString connectionString(const QString& database = QStringLiteral("master"),
                             const QString& user = QStringLiteral("sa"), const QString& password = QString()) const;

private:
    // Runs the server on host:port (port 0: a free one) and waits for it to listen.
    void launch(int port);

    StandinOptions options_;
    QTemporaryDir dataDir_;
    QProcess process_;
    QString password_;
    QString error_;
    int port_ = 0;
};
