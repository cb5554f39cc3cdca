#pragma once
// Logins and database users. Every value travels as a Unicode literal with
// its apostrophes doubled, so no name or password can end a literal early.
#include "basics/modFailure.h"

#include <QString>

QString F_AddLoginSQL(const QString& strLogin, const QString& strPassword, const QString& strDatabase);
QString F_GrantDBAccessSQL(const QString& strLogin, const QString& strUser);

// USE [master], then sp_addlogin on gcnDB, each traced. The failure that
// stopped them, its description never holding the password; the database is
// left at master either way (the caller goes back to gstrDBName).
MaybeFailure F_RunAddLogin(const QString& strLogin, const QString& strPassword, const QString& strDatabase);
MaybeFailure F_RunGrantDBAccess(const QString& strLogin, const QString& strUser);
// Why no user was made: the session could not be in strDatabase, after a new
// login was made (blnLoginMade) or right before the grant.
QString F_NotInDatabaseText(const QString& strDatabase, const QString& strLogin, bool blnLoginMade);
