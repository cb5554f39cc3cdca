#pragma once
// "ファイル出力": one table's or view's data, design document, CREATE
// statement or INSERT statements to a CSV, TXT, Excel or SQL file.
#include "basics/modIdentifiers.h"
#include "ui_frmOutputA.h"

#include <QDialog>
#include <array>

struct OutputRequest;

class frmOutputA : public QDialog, private Ui::frmOutputA {
    Q_OBJECT
public:
    explicit frmOutputA(QWidget* parent = nullptr);

    // The table model must describe the table.
    void S_Init(const ObjectName& table, const QString& strWhere);
    // S_Init without showing the dialog.
    void S_Load(const ObjectName& table, const QString& strWhere);
    // The query of "データ" and "Insert文SQL" for the WHERE box as it stands.
    QString F_OutputSQL() const;
    bool isRunning() const { return m_running; }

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

    std::array<QGroupBox*, 6> fraOutput{};
    std::array<QRadioButton*, 4> optKind{};
    std::array<QRadioButton*, 5> optFileType{};
    std::array<QRadioButton*, 2> optHeader{};
    std::array<QRadioButton*, 2> optLine{};
    ObjectName m_strTable;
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
