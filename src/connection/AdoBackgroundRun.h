#pragma once
// Runs one piece of database work on a worker thread so that the window that
// asked for it stays alive (it repaints and answers), and lets the person stop
// it through the driver's statement cancel. The work reads and writes only
// what it captured; the end is reported on the thread that started it.
#include "connection/AdoCancel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

struct AdoRunEnd {
    bool blnFailed = false;
    bool blnCancelled = false;  // failed after S_Cancel; nothing else counts then
    long lngErrNumber = 0;
    QString strErrDescription;
};

class AdoBackgroundRun : public QObject {
    Q_OBJECT
public:
    // Handed the run's cancel token, to bind to each statement it runs;
    // throws AdoError (or any std::exception) on failure.
    using Work = std::function<void(AdoCancel* cancel)>;

    explicit AdoBackgroundRun(QObject* parent = nullptr);
    // Stops a run still going and waits for its thread.
    ~AdoBackgroundRun() override;

    // Refused (false) while a run is going.
    bool S_Start(Work work);
    void S_Cancel();
    bool F_IsRunning() const { return m_thread != nullptr; }
    // Blocks until the current run has ended and been reported (tests, closing).
    void S_Wait();
    // Runs the work while the calling thread goes on handling its window's
    // events, and returns how it ended. For a screen whose action reads as one
    // step; S_Cancel from an event handler stops it.
    AdoRunEnd F_RunAndWait(Work work);

signals:
    // On the thread that started the run.
    void finished(const AdoRunEnd& end);

private:
    void S_Finish();

    QThread* m_thread = nullptr;
    quint64 m_run = 0;
    std::shared_ptr<AdoCancel> m_cancel;
    std::shared_ptr<AdoRunEnd> m_end;
};
