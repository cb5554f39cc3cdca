#include "schema/modCreateUSR.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "services/modExeSQL_S.h"
#include "services/modSession.h"

namespace {

const QString kPlace = QStringLiteral("ユーザ作成画面");
const QString kMask = QStringLiteral("N'********'");

// The failure with the password kept out of its description.
MaybeFailure run(const QString& strSQL, const QString& strTrace, const QString& strPassword = {}) {
    S_WriteTrace(strTrace, kPlace);
    try {
        if (!gcnDB) throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("接続されていません。"));
        gcnDB->Execute(strSQL);
        return std::nullopt;
    } catch (const AdoError& e) {
        Failure failure = e.failure();
        if (!strPassword.isEmpty()) failure.description.replace(F_UnicodeLiteral(strPassword), kMask);
        return failure;
    }
}

}  // namespace

QString F_UnicodeLiteral(const QString& strText) {
    QString inner = strText;
    inner.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("N'") + inner + u'\'';
}

QString F_AddLoginSQL(const QString& strLogin, const QString& strPassword, const QString& strDatabase) {
    return QStringLiteral("EXEC sp_addlogin ") + F_UnicodeLiteral(strLogin) + u',' + F_UnicodeLiteral(strPassword) +
           u',' + F_UnicodeLiteral(strDatabase);
}

QString F_AddLoginTraceSQL(const QString& strLogin, const QString& strDatabase) {
    return QStringLiteral("EXEC sp_addlogin ") + F_UnicodeLiteral(strLogin) + u',' + kMask + u',' +
           F_UnicodeLiteral(strDatabase);
}

QString F_GrantDBAccessSQL(const QString& strLogin, const QString& strUser) {
    return QStringLiteral("EXEC sp_grantdbaccess ") + F_UnicodeLiteral(strLogin) + QStringLiteral(", ") +
           F_UnicodeLiteral(strUser);
}

MaybeFailure F_RunAddLogin(const QString& strLogin, const QString& strPassword, const QString& strDatabase) {
    const QString use = F_UseSQL(QStringLiteral("master"));
    if (MaybeFailure failure = run(use, use)) return failure;
    return run(F_AddLoginSQL(strLogin, strPassword, strDatabase), F_AddLoginTraceSQL(strLogin, strDatabase),
               strPassword);
}

MaybeFailure F_RunGrantDBAccess(const QString& strLogin, const QString& strUser) {
    const QString sql = F_GrantDBAccessSQL(strLogin, strUser);
    return run(sql, sql);
}

QString F_NotInDatabaseText(const QString& strDatabase, const QString& strLogin, bool blnLoginMade) {
    const QString database = QStringLiteral("データベース[") + strDatabase + u']';
    if (!blnLoginMade) return database + QStringLiteral("に切り替えられなかったため、ユーザは作成していません。");
    return QStringLiteral("ログイン[") + strLogin + QStringLiteral("]は作成しましたが、") + database +
           QStringLiteral("に戻れなかったため、ユーザは作成していません。");
}
