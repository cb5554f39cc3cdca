/*
 * Holds one ODBC link, opened from a session or raw string, and runs statements on it. Before each
 * use, link() sends a SELECT 1 probe. A link found dead is opened again with the stored string, at
 * most twice in a row, and an AdoError naming the server is thrown when that fails. Execute and
 * OpenSchemaTables both go through link(). Version checks the driver manager and the installed
 * drivers without opening a session.
 */
#include "connection/AdoConnection.h"

#include "connection/AdoCancel.h"
#include "connection/AdoConnectString.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

namespace {

// One round trip; false only when the link turned out to be broken.
bool answers(const OdbcLink& link) {
    // An AdoError while making or running the probe counts as an answer unless the link reports
    // itself dead, so a server-side error on SELECT 1 still keeps the link.
    try {
        const OdbcHandle statement = link.newStatement();
        const QString probe = QStringLiteral("SELECT 1");
        const SQLRETURN rc =
            SQLExecDirectW(statement.get(), const_cast<SQLWCHAR*>(sqlText(probe)), SQLINTEGER(probe.size()));
        return SQL_SUCCEEDED(rc) || !link.isDead();
    } catch (const AdoError&) { return !link.isDead(); }
}

}  // namespace

AdoConnection::AdoConnection() = default;
AdoConnection::~AdoConnection() = default;

void AdoConnection::Open(const QString& connectString) {
    m_link = OdbcLink::open(connectString);
    m_connectString = connectString;
}

bool AdoConnection::IsOpen() const { return m_link != nullptr; }

std::shared_ptr<OdbcLink> AdoConnection::link() const {
    // A closed connection returns its null link unchanged; the probe runs on every call, so each
    // statement costs one extra round trip.
    if (!m_link || answers(*m_link)) return m_link;
    // Nothing of the caller's ran on the broken link: it is safe to go on
    // with a new one.
    try {
        m_link = OdbcLink::open(m_connectString);
        // A link kept idle for reuse broke with the same server: one more, new.
        if (!answers(*m_link)) m_link = OdbcLink::open(m_connectString);
    } catch (const AdoError& error) {
        // The message names the server as typed, or (local) when none can be read, and appends the
        // driver's description of the reopen failure.
        QString server = serverOf(m_connectString);
        if (server.isEmpty()) server = QStringLiteral("(local)");
        throw AdoError(
            AdoErrorNumber::ConnectionFailed,
            QStringLiteral("サーバー「%1」との接続が切断されました。接続し直そうとしましたが、できませんでした。"
                           "もう一度ログインして下さい。")
                    .arg(server) +
                QStringLiteral("\r\n") + error.description());
    }
    return m_link;
}

void AdoConnection::Execute(const QString& sql, long* recordsAffected, AdoCancel* cancel) {
    if (!m_link) throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
    const std::shared_ptr<OdbcLink> live = link();
    OdbcHandle statement = live->newStatement();
    AdoCancel::Binding bound(cancel, statement.get());
    SQLRETURN rc = SQLExecDirectW(statement.get(), const_cast<SQLWCHAR*>(sqlText(sql)), SQLINTEGER(sql.size()));
    // SQL_NO_DATA is accepted because a searched UPDATE or DELETE that touches no row returns it.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) live->fail(statement);
    // A batch reports one count per statement; the caller sees their sum.
    long total = -1;
    for (;;) {
        SQLLEN count = -1;
        SQLSMALLINT columns = 0;
        SQLNumResultCols(statement.get(), &columns);
        // Only results without columns add a count. Example: an UPDATE of 3 rows then an INSERT of
        // 2 gives 0+3=3, then 5; a batch of only SELECTs leaves -1.
        if (columns == 0 && SQL_SUCCEEDED(SQLRowCount(statement.get(), &count)) && count >= 0)
            total = (total < 0 ? 0 : total) + long(count);
        rc = SQLMoreResults(statement.get());
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) live->fail(statement);
    }
    if (recordsAffected) *recordsAffected = total;
}

std::unique_ptr<AdoRecordset> AdoConnection::OpenSchemaTables() {
    if (!m_link) throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
    auto recordset = std::make_unique<AdoRecordset>();
    recordset->OpenOn(schemaTablesQuery(), link());
    return recordset;
}

// In the template, %1 is the TABLE_TYPE label and %2 the object filter; the owner test for views
// is appended after the filled template, so it joins that SELECT's WHERE.
QString AdoConnection::schemaTablesQuery() {
    // One SELECT per table type: the old servers and the stand-in all read
    // UNION ALL, while CASE support differs. Tables shipped with the server
    // carry a negative status and count as system tables.
    const QString select = QStringLiteral(
        "SELECT USR.name    AS TABLE_SCHEMA,\r\n"
        "       OBJ.name    AS TABLE_NAME,\r\n"
        "       '%1' AS TABLE_TYPE,\r\n"
        "       OBJ.crdate  AS DATE_CREATED\r\n"
        "  FROM sysobjects OBJ,\r\n"
        "       sysusers   USR\r\n"
        " WHERE OBJ.uid   = USR.uid\r\n"
        "   AND %2\r\n");
    const QString systemOwners = QStringLiteral("('INFORMATION_SCHEMA', 'SYS')");
    // User tables with a negative status go only to SYSTEM TABLE, so each object appears once;
    // view owners are compared upper-cased, ignoring case; the closing ORDER BY sorts the whole
    // union.
    return select.arg(QStringLiteral("TABLE"), QStringLiteral("OBJ.xtype = 'U' AND OBJ.status >= 0")) +
           QStringLiteral("UNION ALL\r\n") +
           select.arg(QStringLiteral("SYSTEM TABLE"),
                      QStringLiteral("(OBJ.xtype = 'S' OR (OBJ.xtype = 'U' AND OBJ.status < 0))")) +
           QStringLiteral("UNION ALL\r\n") + select.arg(QStringLiteral("VIEW"), QStringLiteral("OBJ.xtype = 'V'")) +
           QStringLiteral("   AND UPPER(USR.name) NOT IN %1\r\n").arg(systemOwners) + QStringLiteral("UNION ALL\r\n") +
           select.arg(QStringLiteral("SYSTEM VIEW"), QStringLiteral("OBJ.xtype = 'V'")) +
           QStringLiteral("   AND UPPER(USR.name) IN %1\r\n").arg(systemOwners) +
           QStringLiteral(" ORDER BY TABLE_TYPE, TABLE_SCHEMA, TABLE_NAME\r\n");
}

QString AdoConnection::Version() {
    // The environment and an installed SQL Server driver are each checked first, and each missing
    // one throws ConnectionFailed.
    auto env = odbcEnvironment();
    if (!env)
        throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("ODBC ドライバマネージャを初期化できません。"));
    const QString driver = chooseSqlServerDriver(installedOdbcDrivers());
    if (driver.isEmpty())
        throw AdoError(AdoErrorNumber::ConnectionFailed,
                       QStringLiteral("SQL Server 用の ODBC ドライバがインストールされていません。"));
    QString manager = QStringLiteral("ODBC");
    SQLHANDLE dbc = SQL_NULL_HANDLE;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env->get(), &dbc))) {
        OdbcHandle owner(SQL_HANDLE_DBC, dbc);
        SQLWCHAR version[64] = {};
        SQLSMALLINT length = 0;
        // One SQLWCHAR is held back from the byte length, so the zero-filled array keeps its
        // terminator.
        if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DM_VER, version, sizeof version - sizeof(SQLWCHAR), &length)))
            manager = QStringLiteral("ODBC %1").arg(fromSqlText(version));
    }
    return QStringLiteral("%1 (%2)").arg(manager, driver);
}
