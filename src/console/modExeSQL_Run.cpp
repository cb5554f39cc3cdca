#include "console/modExeSQL_Run.h"

#include "connection/AdoCancel.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"

#include <QThread>

SqlRun::SqlRun(QObject* parent) : QObject(parent) {}

SqlRun::~SqlRun() {
    if (!m_thread) return;
    m_cancel->Cancel();
    m_thread->wait();
    delete m_thread;
}

bool SqlRun::S_Start(bool blnQuery, const QString& strSQL, bool blnHeader, const QString& strConnect,
                     std::shared_ptr<AdoConnection> cn) {
    if (m_thread) return false;
    m_cancel = std::make_shared<AdoCancel>();
    m_outcome = std::make_shared<SqlRunOutcome>();
    m_outcome->blnQuery = blnQuery;
    // The thread owns copies of everything it touches.
    m_thread = QThread::create(
        [cancel = m_cancel, outcome = m_outcome, blnQuery, strSQL, blnHeader, strConnect, cn = std::move(cn)] {
            try {
                if (blnQuery) {
                    outcome->result = F_GetSQLResult(strSQL, blnHeader, strConnect, cancel.get());
                } else {
                    if (!cn || !cn->IsOpen())
                        throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
                    cn->Execute(strSQL, &outcome->lngRecords, cancel.get());
                }
            } catch (const AdoError& error) {
                outcome->blnFailed = true;
                outcome->lngErrNumber = error.number();
                outcome->strErrDescription = error.description();
            } catch (const std::exception& error) {
                outcome->blnFailed = true;
                outcome->lngErrNumber = AdoErrorNumber::ConnectionFailed;
                outcome->strErrDescription = QString::fromLocal8Bit(error.what());
            }
            // A statement that ended before the cancel reached it has done its work.
            outcome->blnCancelled = outcome->blnFailed && cancel->IsCancelled();
            outcome->finished = QDateTime::currentDateTime();
        });
    // A run already reported through S_Wait must not report the next one.
    const quint64 run = ++m_run;
    connect(
        m_thread, &QThread::finished, this,
        [this, run] {
            if (run == m_run) S_Finish();
        },
        Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void SqlRun::S_Cancel() {
    if (m_cancel && m_thread) m_cancel->Cancel();
}

void SqlRun::S_Wait() {
    if (!m_thread) return;
    m_thread->wait();
    S_Finish();
}

void SqlRun::S_Finish() {
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const std::shared_ptr<SqlRunOutcome> outcome = std::move(m_outcome);
    m_cancel.reset();
    emit finished(*outcome);
}
