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
QString F_MakeConnectString(int intMode, const QString& strServer, const QString& strDB, const QString& strUser,
                            const QString& strPass);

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
// nullopt when the session string cannot be read.
std::optional<QString> toOdbcConnectString(const QString& connectString, const QString& driverName);
// The password held by either form, for scrubbing it from messages.
QString passwordOf(const QString& connectString);
