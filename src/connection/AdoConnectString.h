#pragma once
// The session connection string and its translation for the ODBC driver.
// Every value is quoted so that ";", quotes or braces typed into a field
// cannot add or change a key.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// intMode 0: Windows authentication, any other: SQL Server authentication.
// blnEncrypt asks for an encrypted connection; blnTrustCert then accepts the
// server's certificate without validating it.
QString F_MakeConnectString(int intMode, const QString& strServer, const QString& strDB, const QString& strUser,
                            const QString& strPass, bool blnEncrypt = false, bool blnTrustCert = false);

QString quoteOleDbValue(const QString& value);
QString quoteOdbcValue(const QString& value);
// Key/value pairs in order; keys as written. nullopt for an unterminated quote.
std::optional<QList<QPair<QString, QString>>> parseOleDbString(const QString& text);

bool isRawOdbcString(const QString& text);
// The driver preference: Microsoft's 18, then 17, then FreeTDS (and the
// Windows built-in driver last).
QStringList sqlServerDriverPreference();
// First preferred driver among those installed; "" when none.
QString chooseSqlServerDriver(const QStringList& installed);
QStringList installedOdbcDrivers();

// Translation for the named driver; raw ODBC strings pass unchanged.
// nullopt when the session string cannot be read. Without encryption asked
// for, every driver connects as the old provider did: nothing demanded.
std::optional<QString> toOdbcConnectString(const QString& connectString, const QString& driverName);

// FreeTDS takes no certificate authority in a connection string: a
// validating connection names a section of a freetds.conf of its own.
inline const QString kFreeTdsSection = QStringLiteral("velvane_validated");
// That file's text when the string asks FreeTDS to validate; "" otherwise.
QString freeTdsConfFor(const QString& connectString, const QString& driverName);

struct ConnectEncryption {
    bool encrypt = false;
    bool trustCertificate = false;
};
ConnectEncryption encryptionOf(const QString& connectString);
// Host and TCP port of a session or raw string (1433 when none is given);
// an empty host for a named instance without a port.
std::pair<QString, int> tcpAddressOf(const QString& connectString);
// The server as the user typed it (DATA SOURCE, or Server[,Port] of a raw string).
QString serverOf(const QString& connectString);
