#pragma once
// "一括ファイル出力": design documents, all data or CREATE statements of many
// objects of one kind and owner, one file per object or one file for all.
#include "ui_frmOutputZ.h"

#include <QDialog>

struct ScreenRequest;

class frmOutputZ : public QDialog, private Ui::frmOutputZ {
    Q_OBJECT
public:
    explicit frmOutputZ(QWidget* parent = nullptr);
    // The opening steps without showing the dialog.
    void S_Load();
    bool isRunning() const { return m_running; }

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillObjects();
    void cboFile_Click();
    void cmdGetPath_Click();
    void cmdExe_Click();
    void setRunning(bool blnRunning);

    QPushButton* cmdSelect[2] = {};
    bool m_running = false;
    bool m_continue = false;
};

bool F_OpenOutputZ(const ScreenRequest& request);
