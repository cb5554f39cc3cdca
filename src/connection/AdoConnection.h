#pragma once
// The session connection: statements that change the database run here.
// Queries open their own connection through AdoRecordset.
#include <QString>
#include <memory>

class AdoCancel;
class AdoRecordset;
class OdbcLink;

class AdoConnection {
public:
    AdoConnection();
    ~AdoConnection();
    AdoConnection(const AdoConnection&) = delete;
    AdoConnection& operator=(const AdoConnection&) = delete;

    // Opens with a session string ("PROVIDER=SQLOLEDB;...") or a raw ODBC
    // string ("DRIVER=..." / "DSN=..."). Throws AdoError.
    void Open(const QString& connectString);
    bool IsOpen() const;
    const QString& ConnectionString() const { return m_connectString; }

    // Runs one command text as given; recordsAffected gets the server's count
    // of the last statement that reported one (-1 when none did); cancel, when
    // given, can stop it from another thread. Throws AdoError.
    void Execute(const QString& sql, long* recordsAffected = nullptr, AdoCancel* cancel = nullptr);

    // The tables schema rowset: TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
    // ("TABLE", "VIEW", "SYSTEM TABLE", "SYSTEM VIEW") and DATE_CREATED.
    // Throws AdoError.
    std::unique_ptr<AdoRecordset> OpenSchemaTables();
    static QString schemaTablesQuery();

    // Start-up probe: the driver manager answers and a SQL Server driver is
    // registered. Returns the version text for the login screen; throws
    // AdoError when either is missing.
    static QString Version();

    // The open link, checked first: a link found broken (the server went away
    // and maybe came back) is opened again once with the same string before
    // anything runs on it. Throws AdoError, saying so, when that fails too.
    std::shared_ptr<OdbcLink> link() const;

private:
    QString m_connectString;
    // Replaced when the link is found broken; the connection stays the same.
    mutable std::shared_ptr<OdbcLink> m_link;
};
