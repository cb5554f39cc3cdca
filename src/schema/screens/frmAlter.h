#pragma once
// The table alteration screen: add and drop columns, drop a constraint, or
// run a free ALTER TABLE statement on one table.
#include "schema/modAlter.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class ElidedLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class clsListViewEX;
struct AlterRequest;

class frmAlter : public QMainWindow {
    Q_OBJECT
public:
    // owner is shown again when this screen closes.
    explicit frmAlter(QWidget* owner = nullptr);
    ~frmAlter() override;

    // Reads the table and fills the lists; the screen is then shown.
    void S_ShowForm(const QString& strTable);
    // The same without showing the screen.
    void S_Load(const QString& strTable);

    void S_AddColumn();
    void S_AddFromDic();
    void S_ChangeColumn();
    void S_ToggleDrop();
    void S_Apply();
    void S_DropConstraint();
    void S_Paste(int intIndex);
    void S_ExecuteFree();

    clsListViewEX* listView() const { return m_lv.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the table could not be read whole (its failure was shown).
    bool F_ReadModel();
    void S_FillColumns();
    void S_FillConstraints();
    // Reads the table again and lists it with the marks still pending.
    void S_Reload(const std::vector<typAlterRow>& pending);
    void S_AddLine(const QString& strLine);
    std::vector<typAlterRow> F_Rows() const;
    void S_SetRow(int intRow, const typAlterRow& row);
    bool F_Run(const QString& strSQL);

    QPointer<QWidget> m_owner;
    QString m_strTable;
    QComboBox* cboMode;
    QStackedWidget* stkModes;
    std::array<QGroupBox*, 3> fraMode{};
    QWidget* picLV;
    std::array<QPushButton*, 4> cmdColumnEdit{};
    QPushButton* cmdExe;
    QListWidget* lstConst;
    QCheckBox* chkCascade;
    QPushButton* cmdDropConst;
    ElidedLabel* lblOther;
    std::array<QLabel*, 4> lblPaste{};
    QPlainTextEdit* txtSQL;
    QPushButton* cmdExecute;
    QPushButton* cmdExit;
    std::unique_ptr<clsListViewEX> m_lv;
};

// Screen registry entry "frmAlter": object is the table (owner.name). The
// asking screen is hidden by its caller.
bool F_OpenAlter(const AlterRequest& request);
