#pragma once
// The SQL console: any statement typed or loaded, run as a query (rows as
// text) or as a command (records affected) on a worker thread, with the
// history and the input assistant.
#include "console/modExeSQL_Result.h"
#include "controls/clsTwips.h"
#include "ui_frmExeSQL.h"

#include <QPointer>
#include <QWidget>
#include <array>

class SqlRun;
struct SqlRunOutcome;

class frmExeSQL : public QWidget, private Ui::frmExeSQL {
    Q_OBJECT
public:
    // owner is shown again when the console closes.
    explicit frmExeSQL(QWidget* owner = nullptr);
    ~frmExeSQL() override;

    bool F_IsRunning() const;
    // Blocks until the running statement has ended and been shown (tests).
    void S_WaitRun();

signals:
    // A run has ended and its outcome is shown.
    void runEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void S_BuildControls();
    void S_Layout();
    void S_InsertTemplate(int intIndex);
    void S_ConvertSelection(int intIndex);
    void S_Run();
    void S_RunEnded(const SqlRunOutcome& outcome);
    void S_SetRunning(bool blnRunning);
    void S_OpenFile();
    void S_ShowHistory();
    void S_ShowAssist();
    void S_SaveResult(bool blnCsv);
    void S_ShowResult(const QString& strText);
    QString F_StatementText() const;

    std::array<QPushButton*, 8> cmdExe{};

    QPointer<QWidget> m_owner;
    SqlRun* m_run;
    SqlQueryResult m_result;  // the last query result; empty after anything else
    QString m_strRunSQL;
    clsTwips m_twips;
    bool m_closed = false;
};
