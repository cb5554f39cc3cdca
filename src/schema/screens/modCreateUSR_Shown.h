#pragma once
// Logins and database users as the user-creation screen runs them: a
// failure is shown in the error box once and written to the error log.
#include <QString>

class QWidget;

// How far a step came. NotInDatabase: the session could not be brought to
// gstrDBName, so nothing that belongs in that database was run.
enum class UserStep { Done, Failed, NotInDatabase };

// USE [master], sp_addlogin, then USE [gstrDBName] on gcnDB. Failed when one
// of the first two failed; NotInDatabase when the login was made but the way
// back failed. A failure shows the error box (never the password) and is
// written to the error log.
UserStep F_AddLogin(QWidget* parent, const QString& strLogin, const QString& strPassword, const QString& strDatabase);
// USE [gstrDBName], then sp_grantdbaccess: a user is never granted in another
// database than the session's own, whatever ran on gcnDB before.
UserStep F_GrantDBAccess(QWidget* parent, const QString& strLogin, const QString& strUser);
