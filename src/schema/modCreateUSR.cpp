#include "schema/modCreateUSR.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "controls/DialogSeam.h"
#include "services/modExeSQL_S.h"
#include "services/modSession.h"

namespace {

const QString kPlace = QStringLiteral("ユーザ作成画面");
const QString kMask = QStringLiteral("N'********'");

// The error box and the error log, with the password kept out of both.
void reportFailure(QWidget* parent, const AdoError& e, const QString& strPassword) {
    QString description = e.description();
    if (!strPassword.isEmpty()) description.replace(F_UnicodeLiteral(strPassword), kMask);
    S_ShowError(parent, e.number(), description);
    S_WriteErrorLog(QString::number(e.number()), description);
}

bool run(QWidget* parent, const QString& strSQL, const QString& strTrace, const QString& strPassword = {}) {
    S_WriteTrace(strTrace, kPlace);
    try {
        if (!gcnDB) throw AdoError(AdoErrorNumber::ConnectionFailed, QStringLiteral("接続されていません。"));
        gcnDB->Execute(strSQL);
        return true;
    } catch (const AdoError& e) {
        reportFailure(parent, e, strPassword);
        return false;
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

bool F_AddLogin(QWidget* parent, const QString& strLogin, const QString& strPassword, const QString& strDatabase) {
    const QString use = QStringLiteral("USE master");
    const bool ok = run(parent, use, use) && run(parent, F_AddLoginSQL(strLogin, strPassword, strDatabase),
                                                 F_AddLoginTraceSQL(strLogin, strDatabase), strPassword);
    S_ExecuteUse(gstrDBName);
    return ok;
}

bool F_GrantDBAccess(QWidget* parent, const QString& strLogin, const QString& strUser) {
    const QString sql = F_GrantDBAccessSQL(strLogin, strUser);
    return run(parent, sql, sql);
}
