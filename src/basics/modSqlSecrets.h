#pragma once
// Passwords kept out of what the program stores: the SQL history and the
// trace log hold a statement with every password literal replaced by
// kSecretMask, while the statement sent to the server keeps it.
#include <QString>

// Stands where a password was. Not a literal, so that a statement taken back
// from the history fails to run instead of setting the password to the mask.
inline const QString kSecretMask = QStringLiteral("********");

// strSQL with the passwords masked: PASSWORD, OLD_PASSWORD and SECRET
// values (text, N'' text or a HASHED 0x value) of the statements that create,
// alter, open, back up or restore logins, users, application roles,
// credentials, master, symmetric and asymmetric keys and certificates; and
// the password arguments, by position or by name, of sp_addlogin,
// sp_password, sp_addapprole, sp_approlepassword, sp_setapprole and
// sp_addlinkedsrvlogin. Comments, strings and other statements are left as
// they are; a variable in a password's place is no secret and stays.
QString F_MaskSecrets(const QString& strSQL);
