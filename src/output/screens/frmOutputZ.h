#pragma once
// "一括ファイル出力": design documents, all data or CREATE statements of many
// objects of one kind and owner, one file per object or one file for all.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
struct ScreenRequest;

class frmOutputZ : public QDialog {
    Q_OBJECT
public:
    explicit frmOutputZ(QWidget* parent = nullptr);
    // The opening steps without showing the dialog.
    void S_Load();
    bool isRunning() const { return m_running; }

    QComboBox* cboUser = nullptr;
    QComboBox* cboKind = nullptr;
    QListWidget* lstObject = nullptr;
    QPushButton* cmdSelect[2] = {};
    QCheckBox* chkNoSchema = nullptr;
    QCheckBox* chkSepFile = nullptr;
    QComboBox* cboFile = nullptr;
    QGroupBox* fraOutput = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdGetPath = nullptr;
    QPushButton* cmdExe = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdExit = nullptr;
    QProgressBar* prgBar = nullptr;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillObjects();
    void cboFile_Click();
    void cmdGetPath_Click();
    void cmdExe_Click();
    void setRunning(bool blnRunning);

    bool m_running = false;
    bool m_continue = false;
};

bool F_OpenOutputZ(const ScreenRequest& request);
