/*
 * Wraps the service-layer runners for the screens. On failure, each one asks F_ReportFailure
 * whether to show a box, shows it at most once, writes an error log entry and returns false.
 */
#include "services/screens/modExeSQL_Shown.h"

#include "controls/DialogSeam.h"
#include "services/modExeSQL_S.h"
#include "services/modFailureOnce.h"

bool F_ExecuteSQL(const QString& strSQL, QString& strErr, bool blnQuiet, long& lngRecords) {
    const Outcome<long> run = F_RunSQL(strSQL);
    if (run) {
        // lngRecords is written only on success and is left untouched on failure.
        lngRecords = run.value();
        return true;
    }
    const Failure& failure = run.failure();
    strErr = failure.text();
    const bool blnShow = F_ReportFailure(failure.number, failure.description);
    // blnQuiet suppresses only the box. strErr and the error log are still written.
    if (!blnQuiet && blnShow) F_MsgBox(nullptr, strErr + QStringLiteral("\r\n\r\n") + strSQL, MsgIcon::Exclamation);
    S_WriteErrorLog(QString::number(failure.number), failure.description);
    return false;
}

bool S_ExecuteUse(const QString& strDBName) {
    const MaybeFailure failure = F_RunUse(strDBName);
    if (!failure) return true;
    if (F_ReportFailure(failure->number, failure->description))
        S_ShowError(nullptr, failure->number, failure->description);
    S_WriteErrorLog(QString::number(failure->number), failure->description);
    return false;
}
