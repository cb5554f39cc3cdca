#pragma once
// The table alteration screen: add and drop columns, drop a constraint, or
// run a free ALTER TABLE statement on one table.
#include "basics/modIdentifiers.h"
#include "schema/modAlter.h"
#include "ui_frmAlter.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class clsListViewEX;
struct AlterRequest;

class frmAlter : public QMainWindow, private Ui::frmAlter {
    Q_OBJECT
public:
    // owner is shown again when this screen closes.
    explicit frmAlter(QWidget* owner = nullptr);
    ~frmAlter() override;

    // Reads the table and fills the lists; the screen is then shown.
    void S_ShowForm(const ObjectName& table);
    // The same without showing the screen.
    void S_Load(const ObjectName& table);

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
    ObjectName m_strTable;
    std::array<QGroupBox*, 3> fraMode{};
    std::array<QPushButton*, 4> cmdColumnEdit{};
    std::array<QLabel*, 4> lblPaste{};
    std::unique_ptr<clsListViewEX> m_lv;
};

// Screen registry entry "frmAlter": object is the table (owner.name). The
// asking screen is hidden by its caller.
bool F_OpenAlter(const AlterRequest& request);
