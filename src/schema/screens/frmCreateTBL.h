#pragma once
// The table creation wizard: names and columns on page 1, the primary key
// and further constraint text on page 2.
#include "ui_frmCreateTBL.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

class clsListViewEX;
struct CreateTableRequest;

class frmCreateTBL : public QMainWindow, private Ui::frmCreateTBL {
    Q_OBJECT
public:
    // owner is the screen to refresh after a table was created and to show
    // again when this one closes.
    explicit frmCreateTBL(QWidget* owner = nullptr);
    ~frmCreateTBL() override;

    // Fills the column list from the loaded table model.
    void S_TableClone();

    void S_NewColumn();
    void S_ChangeColumn();
    void S_DeleteColumn();
    void S_MoveColumn(int intStep);
    void S_ColumnFromDic();
    void S_ColumnToDic();
    void S_Next();
    void S_Back();
    void S_AddKey();
    void S_RemoveKey();
    void S_MoveKey(int intStep);
    void S_Paste(int intIndex);
    void S_Create();
    void S_ShowSQL();

    int page() const;
    clsListViewEX* listView() const { return m_lv.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void S_BuildControls();
    void S_BuildMenus();
    void S_EnablePage(int intPage);
    void S_EnableKey();
    // The statement, or "" after a refusal was shown.
    QString F_BuildSQL();
    void S_AddLine(const QString& strLine);

    QPointer<QWidget> m_owner;
    // The column lines as they were at opening, cloning or the last creation:
    // closing with other lines asks first.
    QStringList m_linesKept;
    std::array<QGroupBox*, 2> fraMode{};
    std::array<QLabel*, 3> lblSub{};
    std::array<QPushButton*, 3> cmdColEdit{};
    std::array<QPushButton*, 2> cmdColMove{};
    std::array<QPushButton*, 2> cmdMove{};
    std::array<QPushButton*, 2> cmdPKEdit{};
    std::array<QPushButton*, 2> cmdPKMove{};
    std::array<QLabel*, 3> lblPaste{};
    std::array<QPushButton*, 2> cmdCreate{};

    std::unique_ptr<clsListViewEX> m_lv;
};

// Screen registry entry "frmCreateTBL": mode 0 a new table, mode 1 a clone of
// the table read into the model. The asking screen is hidden by its caller.
bool F_OpenCreateTBL(const CreateTableRequest& request);
