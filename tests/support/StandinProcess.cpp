/*
 * Starts velvane-standin as a child QProcess on a temporary data folder and learns its port from
 * the line it prints once it listens. The constructor sets up the child's environment and calls
 * launch; the destructor and restart go through stop, and restart calls launch again with the old
 * port. port_ stays 0 until a listening line is read, which is what isRunning tests, and
 * connectionString builds on that port.
 */
#include "StandinProcess.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

QString randomPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!#%*-_";
    QString out;
    // sizeof counts the closing NUL, hence the minus one; each of the 24 characters is drawn from
    // the rest.
    for (int i = 0; i < 24; ++i) out += QChar(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return out;
}

// ODBC braces a value so that ; and = inside it are data; } doubles.
QString braced(const QString& value) {
    QString v = value;
    // Example: a}b becomes {a}}b}.
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

}  // namespace

StandinProcess::StandinProcess(const StandinOptions& options) : options_(options), password_(randomPassword()) {
    // Without a data folder the server is not launched; port_ stays 0, so isRunning is false and
    // errorText says why.
    if (!dataDir_.isValid()) {
        error_ = QStringLiteral("cannot create a temporary data folder");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the child only through its environment, never its argument list.
    env.insert(QStringLiteral("VELVANE_STANDIN_PASSWORD"), password_);
    process_.setProcessEnvironment(env);
    launch(0);
}

void StandinProcess::launch(int port) {
    // Cleared first so that a failed launch, including one from restart, leaves isRunning false.
    port_ = 0;
    error_.clear();
    QStringList args = {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                        QStringLiteral("--data"),   dataDir_.path(),
                        QStringLiteral("--compat"), QString::number(options_.compatLevel)};
    if (options_.seedDemo) args << QStringLiteral("--seed") << QStringLiteral("demo");
    if (options_.tls) args << QStringLiteral("--tls");
    if (options_.latencyMs > 0) args << QStringLiteral("--latency") << QString::number(options_.latencyMs);
    if (options_.faults)
        args << QStringLiteral("--fault") << (options_.fault.isEmpty() ? QStringLiteral("control") : options_.fault);
    process_.start(QStringLiteral(VELVANE_STANDIN_BIN), args);
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(QStringLiteral(VELVANE_STANDIN_BIN), process_.errorString());
        return;
    }
    // Seeding the demo database takes a while before the server listens.
    const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)\\s*$"));
    // Waits up to 180 s in all, reading each complete output line as it comes, and gives up early
    // only if the child exits.
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired()) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine());
            const auto m = listening.match(line);
            if (m.hasMatch()) {
                port_ = m.captured(1).toInt();
                return;
            }
        }
        if (process_.state() == QProcess::NotRunning) break;
        process_.waitForReadyRead(200);
    }
    // Reached on timeout or on exit without a listening line; the child's error output goes into
    // the message.
    error_ = QStringLiteral("velvane-standin did not start listening: ") +
             QString::fromUtf8(process_.readAllStandardError());
}

StandinProcess::~StandinProcess() { stop(); }

bool StandinProcess::restart() {
    // Saved before stop, since launch clears port_; 0 means it never listened, so there is no port
    // to come back on.
    const int port = port_;
    stop();
    if (port == 0) return false;
    launch(port);
    // True only when the new server reports the very port it was asked for.
    return port_ == port;
}

bool StandinProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return true;
    process_.terminate();  // SIGTERM: the server closes its databases cleanly
    // A child that ends within 15 s by crashing also gives false.
    if (process_.waitForFinished(15000)) return process_.exitStatus() == QProcess::NormalExit;
    process_.kill();
    process_.waitForFinished(5000);
    return false;
}

// A null password means the server's own; an empty but non-null one is sent as {}. With port 1433
// and the defaults the string ends
// Port=1433;TDS_Version=7.4;ClientCharset=UTF-8;UID=sa;PWD={...};Database=master.
QString StandinProcess::connectionString(const QString& database, const QString& user, const QString& password) const {
    return QStringLiteral(
               "Driver=FreeTDS;Server=127.0.0.1;Port=%1;TDS_Version=7.4;ClientCharset=UTF-8;UID=%2;PWD=%3;"
               "Database=%4")
        .arg(QString::number(port_), user, braced(password.isNull() ? password_ : password), database);
}
