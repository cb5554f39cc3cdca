#include "services/modExeSQL_S.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "controls/DialogSeam.h"
#include "services/modFailureOnce.h"
#include "services/modSession.h"

namespace {

AdoError noConnection() { return AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。")); }

}  // namespace

bool F_ExecuteSQL(const QString& strSQL, QString& strErr, bool blnQuiet, long& lngRecords) {
    try {
        if (!gcnDB || !gcnDB->IsOpen()) throw noConnection();
        gcnDB->Execute(strSQL, &lngRecords);
        return true;
    } catch (const AdoError& error) {
        strErr = error.text();
        const bool blnShow = F_ReportFailure(error.number(), error.description());
        if (!blnQuiet && blnShow) F_MsgBox(nullptr, strErr + QStringLiteral("\r\n\r\n") + strSQL, MsgIcon::Exclamation);
        S_WriteErrorLog(QString::number(error.number()), error.description());
        return false;
    }
}

void S_ExecuteUse(const QString& strDBName) {
    try {
        if (!gcnDB || !gcnDB->IsOpen()) throw noConnection();
        gcnDB->Execute(QStringLiteral("USE ") + strDBName);
    } catch (const AdoError& error) {
        if (F_ReportFailure(error.number(), error.description()))
            S_ShowError(nullptr, error.number(), error.description());
        S_WriteErrorLog(QString::number(error.number()), error.description());
    }
}
