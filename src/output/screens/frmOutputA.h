#pragma once
// "ファイル出力": one table's or view's data, design document, CREATE
// statement or INSERT statements to a CSV, TXT, Excel or SQL file.
#include "controls/ElidedLabel.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
struct OutputRequest;

class frmOutputA : public QDialog {
    Q_OBJECT
public:
    explicit frmOutputA(QWidget* parent = nullptr);

    // The table model must describe strTable (owner.name).
    void S_Init(const QString& strTable, const QString& strWhere);
    // S_Init without showing the dialog.
    void S_Load(const QString& strTable, const QString& strWhere);
    // The query of "データ" and "Insert文SQL" for the WHERE box as it stands.
    QString F_OutputSQL() const;
    bool isRunning() const { return m_running; }

    QGroupBox* fraOutput[6] = {};
    QRadioButton* optKind[4] = {};
    QRadioButton* optFileType[5] = {};
    QRadioButton* optHeader[2] = {};
    QRadioButton* optLine[2] = {};
    QListWidget* lstField = nullptr;
    ElidedLabel* lblSelect = nullptr;
    QLabel* lblWhere = nullptr;
    QPlainTextEdit* txtWhere = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdGetPath = nullptr;
    QCheckBox* chkPrg = nullptr;
    QPushButton* cmdExe = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdExit = nullptr;
    QProgressBar* prgBar = nullptr;

protected:
    void reject() override;
    // Esc presses 中断, the screen's cancel button, while a run can be stopped.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optKind_Click(int intIndex);
    void optFileType_Click(int intIndex);
    void cmdGetPath_Click();
    void cmdExe_Click();
    void lstField_Click();
    void txtWhere_Change();
    void setRunning(bool blnRunning, bool blnStoppable);
    void runOutput();

    QString m_strTable;
    QString m_strChosenPath;  // the save dialog's choice, whose replacement it confirmed
    int m_intFileType = 0;
    // The header and border choices the user made before "Excel（簡易高速版）"
    // forced them off; any other file type brings them back.
    bool m_blnKeptHeader = true;
    bool m_blnKeptLine = true;
    bool m_running = false;
};

// Screen registry entry "frmOutputA": object owner.name, extra "where".
bool F_OpenOutputA(const OutputRequest& request);
