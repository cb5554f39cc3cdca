#pragma once
// Runs one console statement on a worker thread so that the window stays
// responsive, and lets the person stop it through the driver's cancel.
#include "console/modExeSQL_Result.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class AdoBackgroundRun;
class AdoConnection;
struct AdoRunEnd;

struct SqlRunOutcome {
    bool blnQuery = false;
    bool blnCancelled = false;  // failed after S_Cancel; nothing else counts then
    bool blnFailed = false;
    long lngErrNumber = 0;
    QString strErrDescription;
    SqlQueryResult result;  // query runs
    long lngRecords = -1;   // command runs
    QDateTime finished;
};

class SqlRun : public QObject {
    Q_OBJECT
public:
    explicit SqlRun(QObject* parent = nullptr);
    // Stops a run still going and waits for its thread.
    ~SqlRun() override;

    // A query reads on a connection of its own opened from strConnect; a
    // command runs on cn. Refused (false) while a run is going.
    bool S_Start(bool blnQuery, const QString& strSQL, bool blnHeader, const QString& strConnect,
                 std::shared_ptr<AdoConnection> cn);
    void S_Cancel();
    bool F_IsRunning() const;
    // Blocks until the current run has ended and been reported (tests, closing).
    void S_Wait();

signals:
    // On the thread that started the run.
    void finished(const SqlRunOutcome& outcome);

private:
    void S_Ended(const AdoRunEnd& end);

    AdoBackgroundRun* m_run;
    std::shared_ptr<SqlRunOutcome> m_outcome;
};
