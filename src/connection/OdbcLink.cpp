#include "connection/OdbcLink.h"

#include "connection/AdoConnectString.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLinkPool.h"
#include "connection/TdsPreloginProbe.h"

#include <QTemporaryFile>
#include <QtGlobal>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace {

constexpr int kDefaultLoginTimeout = 15;  // seconds, as the old provider waited

// "Connect Timeout" of the session string, else the provider's 15 seconds.
int loginTimeoutOf(const QString& connectString) {
    if (isRawOdbcString(connectString)) return kDefaultLoginTimeout;
    const auto pairs = parseOleDbString(connectString);
    if (!pairs) return kDefaultLoginTimeout;
    for (const auto& pair : *pairs) {
        if (pair.first.compare(QLatin1String("Connect Timeout"), Qt::CaseInsensitive) != 0) continue;
        bool ok = false;
        const int seconds = pair.second.toInt(&ok);
        if (ok && seconds > 0) return seconds;
    }
    return kDefaultLoginTimeout;
}

// FreeTDS looks FREETDSCONF up in the environment at every connect, and the
// environment is one for the whole process: a configuration file cannot be
// handed to one connect alone. So a connect that points FREETDSCONF at its
// own file holds this lock alone from setting the variable to restoring it,
// and every other connect holds it shared for the length of its connect.
// Thus no connect ever reads another's file, two files are never in place at
// once, the variable is never written while a driver reads it, and the
// value before is always what is restored. Connects without a file of their
// own still run side by side; only validated encrypted logins wait in line.
std::shared_mutex& freeTdsConfLock() {
    static std::shared_mutex lock;
    return lock;
}

// Points FREETDSCONF at our own file for the length of one connect; hold
// freeTdsConfLock() alone around it.
class FreeTdsConfScope {
public:
    explicit FreeTdsConfScope(const QString& conf) {
        if (conf.isEmpty()) return;
        if (!m_file.open() || m_file.write(conf.toUtf8()) < 0 || !m_file.flush()) {
            m_failed = true;
            return;
        }
        m_hadOld = qEnvironmentVariableIsSet("FREETDSCONF");
        m_old = qgetenv("FREETDSCONF");
        qputenv("FREETDSCONF", QFile::encodeName(m_file.fileName()));
        m_active = true;
    }
    ~FreeTdsConfScope() {
        if (!m_active) return;
        if (m_hadOld)
            qputenv("FREETDSCONF", m_old);
        else
            qunsetenv("FREETDSCONF");
    }
    bool failed() const { return m_failed; }

private:
    QTemporaryFile m_file;
    QByteArray m_old;
    bool m_hadOld = false;
    bool m_active = false;
    bool m_failed = false;
};

QString serverLabel(const QString& connectString) {
    const QString server = serverOf(connectString);
    return server.isEmpty() ? QStringLiteral("(local)") : server;
}

// A record whose SQLSTATE starts with one of the prefixes.
bool anyState(SQLSMALLINT type, SQLHANDLE handle, std::initializer_list<const char*> prefixes) {
    for (const QString& state : diagStates(type, handle))
        for (const char* prefix : prefixes)
            if (state.startsWith(QLatin1String(prefix))) return true;
    return false;
}

// The server's own refusals of a login: failed (18456, 18452), locked, expired or
// to be changed (18486 to 18488), database not opened (4060, 4064). FreeTDS
// reports them under SQLSTATE 08001, as if the server had not been reached.
bool loginRefused(SQLHDBC dbc) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_DBC, dbc, i, state, &native, nullptr, 0, &length));
         ++i) {
        for (const SQLINTEGER refusal : {18456, 18452, 18486, 18487, 18488, 4060, 4064})
            if (native == refusal) return true;
    }
    return false;
}

// SQLSTATE 08xxx (or a timeout): the server could not be reached or the link broke.
bool linkFailed(SQLSMALLINT type, SQLHANDLE handle) { return anyState(type, handle, {"08", "HYT00"}); }

// The driver says the same "connection failed" whether the server offers
// no encryption or its certificate was refused: the server is asked.
std::optional<AdoError> encryptionFailure(const QString& connectString, const QString& server,
                                          const QString& driverText) {
    const ConnectEncryption encryption = encryptionOf(connectString);
    if (!encryption.encrypt) return std::nullopt;
    const auto [host, port] = tcpAddressOf(connectString);
    if (host.isEmpty()) return std::nullopt;
    const auto answer = F_ProbeServerEncryption(host, port, 5000);
    if (!answer) return std::nullopt;
    if (*answer == ServerEncryption::NotOffered)
        return AdoError(AdoErrorNumber::ConnectionFailed,
                        QStringLiteral("サーバー「%1」は暗号化した接続に対応していません。暗号化せずには接続しません。")
                                .arg(server) +
                            QStringLiteral("\r\n") + driverText);
    if (encryption.trustCertificate) return std::nullopt;
    return AdoError(AdoErrorNumber::ConnectionFailed,
                    QStringLiteral("サーバー「%1」の証明書を検証できないため、接続しませんでした。").arg(server) +
                        QStringLiteral("\r\n") + driverText);
}

// A server that answered and refused the login says why in its own words;
// a login that never got an answer names the server and sends the user to
// the network, the driver's own words following for the details.
AdoError connectFailure(const QString& connectString, SQLHDBC dbc, const QString& server) {
    const AdoError driver = odbcError(SQL_HANDLE_DBC, dbc, OdbcContext::Connect);
    // A refused login is the server's answer, whatever was asked about encryption.
    const QStringList answer = serverMessages(SQL_HANDLE_DBC, dbc);
    if (!answer.isEmpty() || anyState(SQL_HANDLE_DBC, dbc, {"28"}) || loginRefused(dbc))
        return AdoError(AdoErrorNumber::ConnectionFailed,
                        QStringLiteral("サーバー「%1」へのログインが拒否されました。").arg(server) +
                            QStringLiteral("\r\n") +
                            (answer.isEmpty() ? driver.description() : answer.join(QStringLiteral("\r\n"))));
    if (auto failure = encryptionFailure(connectString, server, driver.description())) return *failure;
    if (!linkFailed(SQL_HANDLE_DBC, dbc)) return driver;
    return AdoError(
        AdoErrorNumber::ConnectionFailed,
        QStringLiteral("サーバー「%1」に接続できません。サーバー名とネットワークを確認して下さい。").arg(server) +
            QStringLiteral("\r\n") + driver.description());
}

bool isSqlServerDriver(SQLHDBC dbc) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DRIVER_NAME, name, sizeof name - sizeof(SQLWCHAR), &bytes))) return false;
    const QString driver = fromSqlText(name).toLower();
    for (const char* known : {"tdsodbc", "msodbcsql", "sqlncli", "sqlsrv32"})
        if (driver.contains(QLatin1String(known))) return true;
    return false;
}

}  // namespace

std::shared_ptr<OdbcLink> OdbcLink::open(const QString& connectString) {
    if (auto idle = F_TakeIdleLink(connectString)) return idle;
    auto link = std::make_unique<OdbcLink>();
    link->m_server = serverLabel(connectString);
    link->m_env = odbcEnvironment();
    if (!link->m_env)
        throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("ODBC ドライバマネージャを初期化できません。"));

    QString odbcString = connectString;
    QString freeTdsConf;
    if (!isRawOdbcString(connectString)) {
        const QString driver = chooseSqlServerDriver(installedOdbcDrivers());
        if (driver.isEmpty())
            throw AdoError(AdoErrorNumber::ConnectionFailed,
                           QStringLiteral("SQL Server 用の ODBC ドライバがインストールされていません。"));
        const auto translated = toOdbcConnectString(connectString, driver);
        if (!translated)
            throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("接続文字列を解釈できません。"));
        odbcString = *translated;
        freeTdsConf = freeTdsConfFor(connectString, driver);
    }

    SQLHANDLE dbc = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, link->m_env->get(), &dbc)))
        throw odbcError(SQL_HANDLE_ENV, link->m_env->get(), OdbcContext::Connect);
    link->m_dbc = OdbcHandle(SQL_HANDLE_DBC, dbc);
    const auto timeout = static_cast<SQLULEN>(loginTimeoutOf(connectString));
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);

    SQLRETURN rc = SQL_ERROR;
    {
        std::shared_lock<std::shared_mutex> shared;
        std::unique_lock<std::shared_mutex> alone;
        if (freeTdsConf.isEmpty())
            shared = std::shared_lock(freeTdsConfLock());
        else
            alone = std::unique_lock(freeTdsConfLock());
        const FreeTdsConfScope conf(freeTdsConf);
        if (conf.failed())
            throw AdoError(AdoErrorNumber::ConnectionFailed,
                           QStringLiteral("証明書を検証する接続の設定ファイルを作成できません。"));
        SQLSMALLINT outLength = 0;
        rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(sqlText(odbcString)), SQLSMALLINT(odbcString.size()),
                               nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    }
    // The reasons are read, and the server probed, after the lock is left.
    if (!SQL_SUCCEEDED(rc)) throw connectFailure(connectString, dbc, link->m_server);
    link->m_dbc.markConnected();
    link->m_sqlServerDriver = isSqlServerDriver(dbc);
    return F_ShareLink(std::move(link), connectString);
}

OdbcHandle OdbcLink::newStatement() const {
    SQLHANDLE stmt = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), &stmt))) {
        if (isDead()) throw lostFailure();
        throw odbcError(SQL_HANDLE_DBC, m_dbc.get(), OdbcContext::Statement);
    }
    return OdbcHandle(SQL_HANDLE_STMT, stmt);
}

bool OdbcLink::isDead() const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttrW(m_dbc.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

AdoError OdbcLink::lostFailure() const {
    return AdoError(
        AdoErrorNumber::ConnectionFailed,
        QStringLiteral("サーバー「%1」との接続が切断されました。もう一度ログインして下さい。").arg(m_server));
}

void OdbcLink::fail(const OdbcHandle& statement) const {
    if (isDead() || linkFailed(SQL_HANDLE_STMT, statement.get())) throw lostFailure();
    throw odbcError(SQL_HANDLE_STMT, statement.get(), OdbcContext::Statement);
}
