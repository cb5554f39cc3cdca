#pragma once
// Logins and database users as the user-creation screen runs them: a
// failure is shown in the error box once and written to the error log.
#include <QString>

class QWidget;

// USE master, sp_addlogin, then USE gstrDBName on gcnDB. True when the first
// two succeeded; a failure shows the error box (never the password) and is
// written to the error log.
bool F_AddLogin(QWidget* parent, const QString& strLogin, const QString& strPassword, const QString& strDatabase);
bool F_GrantDBAccess(QWidget* parent, const QString& strLogin, const QString& strUser);
