/*
 * Wraps AdoBackgroundRun for the console: S_Start hands it a job that fills a shared SqlRunOutcome
 * on the worker, and S_Ended, run on finished, adds the end state and emits it. m_outcome holds
 * that outcome between the two calls.
 */
#include "console/modExeSQL_Run.h"

#include "connection/AdoBackgroundRun.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"

SqlRun::SqlRun(QObject* parent) : QObject(parent), m_run(new AdoBackgroundRun(this)) {
    connect(m_run, &AdoBackgroundRun::finished, this, &SqlRun::S_Ended);
}

SqlRun::~SqlRun() = default;

bool SqlRun::S_Start(bool blnQuery, const QString& strSQL, bool blnHeader, const QString& strConnect,
                     std::shared_ptr<AdoConnection> cn) {
    if (m_run->F_IsRunning()) return false;
    // Shared by the job and m_outcome, so the worker writes into the same object that is later
    // emitted.
    auto outcome = std::make_shared<SqlRunOutcome>();
    outcome->blnQuery = blnQuery;
    m_outcome = outcome;
    return m_run->S_Start([outcome, blnQuery, strSQL, blnHeader, strConnect, cn = std::move(cn)](AdoCancel* cancel) {
        if (blnQuery) {
            outcome->result = F_GetSQLResult(strSQL, blnHeader, strConnect, cancel);
        } else {
            if (!cn || !cn->IsOpen())
                throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
            cn->Execute(strSQL, &outcome->lngRecords, cancel);
        }
        // Set only when the job returns; a failed or cancelled run gets its time in S_Ended.
        outcome->finished = QDateTime::currentDateTime();
    });
}

void SqlRun::S_Cancel() { m_run->S_Cancel(); }

bool SqlRun::F_IsRunning() const { return m_run->F_IsRunning(); }

void SqlRun::S_Wait() { m_run->S_Wait(); }

void SqlRun::S_Ended(const AdoRunEnd& end) {
    // Moved out so that a second finished reports nothing; it is also null when no run was
    // started.
    const std::shared_ptr<SqlRunOutcome> outcome = std::move(m_outcome);
    if (!outcome) return;
    outcome->blnFailed = end.blnFailed;
    outcome->blnCancelled = end.blnCancelled;
    outcome->lngErrNumber = end.lngErrNumber;
    outcome->strErrDescription = end.strErrDescription;
    if (!outcome->finished.isValid()) outcome->finished = QDateTime::currentDateTime();
    emit finished(*outcome);
}
