#pragma once
// Logins and database users. Every value travels as a Unicode literal with
// its apostrophes doubled, so no name or password can end a literal early.
#include <QString>

class QWidget;

// N'text' with every apostrophe doubled.
QString F_UnicodeLiteral(const QString& strText);
QString F_AddLoginSQL(const QString& strLogin, const QString& strPassword, const QString& strDatabase);
// The same statement with the password masked, for the trace log.
QString F_AddLoginTraceSQL(const QString& strLogin, const QString& strDatabase);
QString F_GrantDBAccessSQL(const QString& strLogin, const QString& strUser);

// USE master, sp_addlogin, then USE gstrDBName on gcnDB. True when the first
// two succeeded; a failure shows the error box (never the password) and is
// written to the error log.
bool F_AddLogin(QWidget* parent, const QString& strLogin, const QString& strPassword, const QString& strDatabase);
bool F_GrantDBAccess(QWidget* parent, const QString& strLogin, const QString& strUser);
