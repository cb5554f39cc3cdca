#pragma once
// One open ODBC connection. Shared by the session connection and the record
// sets and commands opened on it.
#include "connection/AdoError.h"
#include "connection/OdbcHandle.h"

#include <QString>
#include <memory>

class OdbcLink {
public:
    // Connects with a session or raw ODBC string; throws AdoError.
    static std::shared_ptr<OdbcLink> open(const QString& connectString);

    SQLHDBC dbc() const { return m_dbc.get(); }
    // A fresh statement handle; throws AdoError.
    OdbcHandle newStatement() const;
    // Throws the diagnostics of a failed call on a statement of this link;
    // a link that broke is reported as a lost connection to its server.
    [[noreturn]] void fail(const OdbcHandle& statement) const;
    bool isDead() const;
    // A SQL Server driver: the server never returns a value longer than the
    // size it declared for the column, so buffers of that size are enough.
    bool valuesFitDeclaredSizes() const { return m_sqlServerDriver; }

private:
    AdoError lostFailure() const;

    std::shared_ptr<OdbcHandle> m_env;
    OdbcHandle m_dbc;
    QString m_server;
    bool m_sqlServerDriver = false;
};
