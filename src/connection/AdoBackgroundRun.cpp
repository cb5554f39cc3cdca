/*
 * Runs one Work at a time on a QThread, giving it a fresh cancel token and end record that the
 * thread holds through its own shared copies. The thread's finished signal is queued to this
 * object's thread, where S_Finish joins and deletes the thread, drops the token and emits finished
 * with the end record. S_Wait does the same at once.
 */
#include "connection/AdoBackgroundRun.h"

#include "connection/AdoError.h"

#include <QEventLoop>
#include <QThread>

AdoBackgroundRun::AdoBackgroundRun(QObject* parent) : QObject(parent) {}

// Cancels and joins a run that is still going, without emitting finished.
AdoBackgroundRun::~AdoBackgroundRun() {
    if (!m_thread) return;
    m_cancel->Cancel();
    m_thread->wait();
    delete m_thread;
}

bool AdoBackgroundRun::S_Start(Work work) {
    // m_thread stays set until S_Finish, so a run counts as going until it has been reported.
    if (m_thread) return false;
    m_cancel = std::make_shared<AdoCancel>();
    m_end = std::make_shared<AdoRunEnd>();
    // The thread owns copies of everything it touches.
    m_thread = QThread::create([cancel = m_cancel, end = m_end, work = std::move(work)] {
        try {
            work(cancel.get());
        } catch (const AdoError& error) {
            end->blnFailed = true;
            end->lngErrNumber = error.number();
            end->strErrDescription = error.description();
        } catch (const std::exception& error) {
            // Any other exception is reported under the ConnectionFailed number, with its what()
            // text.
            end->blnFailed = true;
            end->lngErrNumber = AdoErrorNumber::ConnectionFailed;
            end->strErrDescription = QString::fromLocal8Bit(error.what());
        }
        // A statement that ended before the cancel reached it has done its work.
        end->blnCancelled = end->blnFailed && cancel->IsCancelled();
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

void AdoBackgroundRun::S_Cancel() {
    if (m_cancel && m_thread) m_cancel->Cancel();
}

void AdoBackgroundRun::S_Wait() {
    if (!m_thread) return;
    m_thread->wait();
    S_Finish();
}

AdoRunEnd AdoBackgroundRun::F_RunAndWait(Work work) {
    AdoRunEnd got;
    bool ended = false;
    QEventLoop loop;
    // Connected before the start so that no end is missed; ended lets exec be skipped once the end
    // has been caught.
    const QMetaObject::Connection reported = connect(this, &AdoBackgroundRun::finished, &loop, [&](const AdoRunEnd& e) {
        got = e;
        ended = true;
        loop.quit();
    });
    // On refusal the run already going is left alone, and a NotAllowed end comes back at once.
    if (!S_Start(std::move(work))) {
        disconnect(reported);
        got.blnFailed = true;
        got.lngErrNumber = AdoErrorNumber::NotAllowed;
        got.strErrDescription = QStringLiteral("実行中の処理があります。");
        return got;
    }
    if (!ended) loop.exec();
    disconnect(reported);
    return got;
}

void AdoBackgroundRun::S_Finish() {
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The members are cleared before emitting, so a slot that calls S_Start begins a new run with
    // fresh state.
    const std::shared_ptr<AdoRunEnd> end = std::move(m_end);
    m_cancel.reset();
    emit finished(*end);
}
