#include "connection/OdbcLink.h"

#include "connection/AdoConnectString.h"
#include "connection/OdbcDiag.h"

std::shared_ptr<OdbcLink> OdbcLink::open(const QString& connectString) {
    auto link = std::make_shared<OdbcLink>();
    link->m_secret = passwordOf(connectString);
    link->m_env = odbcEnvironment();
    if (!link->m_env)
        throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("ODBC ドライバマネージャを初期化できません。"));

    QString odbcString = connectString;
    if (!isRawOdbcString(connectString)) {
        const QString driver = chooseSqlServerDriver(installedOdbcDrivers());
        if (driver.isEmpty())
            throw AdoError(AdoErrorNumber::ConnectionFailed,
                           QStringLiteral("SQL Server 用の ODBC ドライバがインストールされていません。"));
        const auto translated = toOdbcConnectString(connectString, driver);
        if (!translated)
            throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("接続文字列を解釈できません。"));
        odbcString = *translated;
    }

    SQLHANDLE dbc = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, link->m_env->get(), &dbc)))
        throw odbcError(SQL_HANDLE_ENV, link->m_env->get(), OdbcContext::Connect);
    link->m_dbc = OdbcHandle(SQL_HANDLE_DBC, dbc);
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);

    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(sqlText(odbcString)),
                                           SQLSMALLINT(odbcString.size()), nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) throw odbcError(SQL_HANDLE_DBC, dbc, OdbcContext::Connect, link->m_secret);
    link->m_dbc.markConnected();
    return link;
}

OdbcHandle OdbcLink::newStatement() const {
    SQLHANDLE stmt = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), &stmt)))
        throw odbcError(SQL_HANDLE_DBC, m_dbc.get(), OdbcContext::Statement, m_secret);
    return OdbcHandle(SQL_HANDLE_STMT, stmt);
}

void OdbcLink::fail(const OdbcHandle& statement) const {
    throw odbcError(SQL_HANDLE_STMT, statement.get(), OdbcContext::Statement, m_secret);
}
