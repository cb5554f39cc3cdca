#pragma once
// Turns ODBC diagnostic records into the layer's AdoError.
#include "connection/AdoError.h"

#include <sql.h>
#include <QString>
#include <QStringList>

enum class OdbcContext { Connect, Statement };

inline const SQLWCHAR* sqlText(const QString& text) {
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}
inline QString fromSqlText(const SQLWCHAR* text, qsizetype length = -1) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// Reads every record of the handle. Warnings (SQLSTATE 01xxx) are left out
// unless nothing else is there; a connection string quoted by the driver
// keeps its password masked.
AdoError odbcError(SQLSMALLINT handleType, SQLHANDLE handle, OdbcContext context);

// The SQLSTATE of every diagnostic record of the handle, in order.
QStringList diagStates(SQLSMALLINT handleType, SQLHANDLE handle);

// "[FreeTDS][SQL Server]Invalid object name 'X'." with native 208 gives
// "[SQL Server 208] Invalid object name 'X'."; a message of the driver itself
// is labelled with the driver: "[FreeTDS 20009] Unable to connect: ...".
QString formatDiagnostic(const QString& message, long nativeError);
// Whether a diagnostic message is the server's own answer rather than the
// driver's. FreeTDS puts "[SQL Server]" before its own messages too; those
// carry no number or one of its client numbers (20000 to 20999).
bool isServerMessage(const QString& message, long nativeError);
// The server's own error messages among the records of the handle, each as
// formatDiagnostic gives it; warnings (SQLSTATE 01xxx) are left out.
QStringList serverMessages(SQLSMALLINT handleType, SQLHANDLE handle);
long errorNumberForState(const QString& sqlState, OdbcContext context);
// The value of every PWD= or PASSWORD= key in the text becomes "****";
// nothing else is touched, so a short password never garbles a message.
QString maskConnectPasswords(QString text);
