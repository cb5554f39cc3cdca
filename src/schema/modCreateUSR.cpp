/*
 * Builds the sp_addlogin and sp_grantdbaccess calls of the user creation screen and runs them on
 * the shared connection gcnDB through one helper that traces each statement and turns ADO errors
 * into failures. F_RunAddLogin switches to master first and stops if that switch fails. The
 * password is handed to the helper so that its quoted form can be masked in any error description,
 * and F_NotInDatabaseText words the message shown when the session could not get into the target
 * database.
 */
#include "schema/modCreateUSR.h"

#include "basics/modIdentifiers.h"

#include "basics/modCommon.h"
#include "basics/modSqlSecrets.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "services/modExeSQL_S.h"
#include "services/modSession.h"

namespace {

const QString kPlace = QStringLiteral("ユーザ作成画面");

// The failure with the password kept out of its description.
MaybeFailure run(const QString& strSQL, const QString& strTrace, const QString& strPassword = {}) {
    S_WriteTrace(strTrace, kPlace);
    try {
        // A missing connection takes the same catch path as a server error, so callers get one
        // kind of result either way.
        if (!gcnDB) throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("接続されていません。"));
        gcnDB->Execute(strSQL);
        return std::nullopt;
    } catch (const AdoError& e) {
        Failure failure = e.failure();
        // The password is searched for in its quoted Unicode literal form, the form it has in the
        // statement text, and every occurrence is replaced by kSecretMask.
        if (!strPassword.isEmpty())
            failure.description.replace(F_QuoteText(strPassword, TextLiteral::Unicode), kSecretMask);
        return failure;
    }
}

}  // namespace

QString F_AddLoginSQL(const QString& strLogin, const QString& strPassword, const QString& strDatabase) {
    return QStringLiteral("EXEC sp_addlogin ") + F_QuoteText(strLogin, TextLiteral::Unicode) + u',' +
           F_QuoteText(strPassword, TextLiteral::Unicode) + u',' + F_QuoteText(strDatabase, TextLiteral::Unicode);
}

QString F_GrantDBAccessSQL(const QString& strLogin, const QString& strUser) {
    return QStringLiteral("EXEC sp_grantdbaccess ") + F_QuoteText(strLogin, TextLiteral::Unicode) +
           QStringLiteral(", ") + F_QuoteText(strUser, TextLiteral::Unicode);
}

MaybeFailure F_RunAddLogin(const QString& strLogin, const QString& strPassword, const QString& strDatabase) {
    const QString use = F_UseSQL(QStringLiteral("master"));
    // The USE statement holds no password, so nothing is masked; a failure here means sp_addlogin
    // never runs.
    if (MaybeFailure failure = run(use, use)) return failure;
    // The trace masks the password as it does for every statement.
    const QString sql = F_AddLoginSQL(strLogin, strPassword, strDatabase);
    return run(sql, sql, strPassword);
}

MaybeFailure F_RunGrantDBAccess(const QString& strLogin, const QString& strUser) {
    const QString sql = F_GrantDBAccessSQL(strLogin, strUser);
    return run(sql, sql);
}

QString F_NotInDatabaseText(const QString& strDatabase, const QString& strLogin, bool blnLoginMade) {
    const QString database = QStringLiteral("データベース[%1]").arg(strDatabase);
    // Without a new login only the switch into the database is reported; otherwise the text also
    // says the login was made.
    if (!blnLoginMade) return database + QStringLiteral("に切り替えられなかったため、ユーザは作成していません。");
    return QStringLiteral("ログイン[") + strLogin + QStringLiteral("]は作成しましたが、") + database +
           QStringLiteral("に戻れなかったため、ユーザは作成していません。");
}
