#pragma once
// Data search screen: searches the rows of one table or view and opens the
// record editor on the chosen row.
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"
#include "controls/ElidedLabel.h"
#include "controls/clsTwips.h"
#include "data/modMasterList.h"
#include "ui_frmMasterA.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class AdoBackgroundRun;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class clsListViewEX;

class frmMasterA : public QMainWindow, public MasterListSink, private Ui::frmMasterA {
    Q_OBJECT
public:
    // mainScreen is hidden while this screen is open and shown again when it closes.
    explicit frmMasterA(QWidget* mainScreen = nullptr);
    ~frmMasterA() override;

    // Prepares and shows the screen; false (and the screen closes itself)
    // when the table definition cannot be read.
    bool S_LoadForm(const ObjectName& table);

    void S_LockModeButton() override;
    void S_EditDataADD(const QString& strData, const QVariantList& values) override;
    void S_EditDataUPD(const QString& strData, const QVariantList& values) override;
    void S_EditDataDEL() override;
    void S_ShowSearch() override;

    // Runs the count and list queries off the user-interface thread; the
    // window repaints and answers meanwhile, and returns when the search ends.
    void S_Search();
    // Stops a search under way on the server; the list stays as it was.
    void S_StopSearch();
    bool F_IsSearching() const;
    void S_ListClear();
    void S_OpenEditor(int intMode);
    void S_SaveWhere();
    void S_LoadWhere();
    void S_CopyRow();

    ObjectName F_TableName() const { return m_table; }
    QString F_WherePath() const { return m_wherePath; }
    QString F_ListQuery() const { return m_listSQL; }
    QString F_CountQuery() const { return m_countSQL; }
    // True when the search found more rows than the list holds.
    bool F_MoreRows() const { return m_moreRows; }
    clsListViewEX* listView() const { return m_lv.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Esc presses 中断 while a search runs.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void S_BuildControls();
    void S_BuildMenus();
    void S_Layout();
    bool F_ReadTable();
    void S_CreateList();
    void S_MakeWherePath();
    enum class SearchGo { List, Stop, Cancelled };
    SearchGo F_BuildSearch();
    SearchGo F_FillList();
    void S_ClearList();
    void S_SetSearching(bool blnSearching);
    void S_ShowPosition();
    void S_SortColumn(int intColumn);
    void S_Paste(int intCombo, int intIndex);
    void S_WhereChanged();
    void S_ShowOption();

    std::array<QComboBox*, 2> cboPaste{};
    std::array<QPushButton*, 2> cmdSearchA{};
    std::array<QPushButton*, 3> cmdSearchB{};
    std::array<QPushButton*, 5> cmdMode{};
    std::array<QPushButton*, 4> cmdOtherA{};
    std::array<QAction*, 5> mnuModeItem{};
    std::array<QAction*, 4> mnuOtherA{};
    QPointer<QWidget> m_main;
    std::unique_ptr<clsListViewEX> m_lv;
    AdoBackgroundRun* m_run;
    std::vector<std::pair<QPointer<QWidget>, bool>> m_locked;  // enabled states kept during a search
    bool m_closeAfterSearch = false;
    ObjectName m_table;
    QString m_wherePath;
    MaybeFailure m_whereRefused;  // why the table name gives no WHERE file
    QString m_baseSQL;
    QString m_baseCountSQL;
    QString m_listSQL;
    QString m_countSQL;
    bool m_loadFailed = false;
    bool m_activated = false;
    bool m_canNotUse = false;
    bool m_moreRows = false;
    bool m_unloaded = false;
    clsTwips m_twips;
};
