#pragma once
// The object browser shown after a successful login.
#include "catalogue/modDBInfo_S.h"
#include "controls/clsTwips.h"
#include "ui_frmMain.h"

#include <QMainWindow>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>

class clsListViewEX;

class frmMain : public QMainWindow, private Ui::frmMain {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs DROP for the object with the keyword "TABLE", "VIEW", "PROCE",
    // "FUNCT" or "TRRIG"; 0 on success, -1 after the executor's message.
    short F_DropObject(const ObjectName& object, const QString& strType);

    // The object list; null once the screen has unloaded.
    clsListViewEX* listView() const { return m_lv.get(); }

signals:
    // Emitted once the main screen has closed, saved its placement and
    // released the session connection; the login screen shows itself again.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void S_BuildControls();
    void S_BuildMenus();
    void S_Load();
    void S_Layout();
    void S_KindChange();
    void S_Refresh();
    // The list follows the session's objects (SessionEvents) of the kind shown.
    void S_FollowSessionEvents();
    void S_ObjectDropped(int intKind, const ObjectName& object);
    void S_ShowHelp();
    void S_ShowOption();

    // Object operations (frmMain_Operations.cpp, frmMain_Drop.cpp, frmMain_ListCommands.cpp).
    void S_ConnectOperations();
    int F_Kind() const;
    QString F_KindCaption() const;
    int F_SelectedIndex() const;
    QString F_ItemText(int intColumn) const;
    QString F_SelectedName() const;
    // What the selected row stands for, from the row itself (never from its text).
    ListObject F_SelectedObject() const;
    QStringList F_ItemNames() const;
    bool F_CheckSelection();
    bool F_CheckTableOnly(bool blnAllowed);
    bool F_RunDirect(const QString& strSQL);
    void S_ShowText(const QString& strText, const QString& strTitle);
    void S_Open();
    void S_DeleteAllRows();
    void S_Drop();
    void S_Alter();
    void S_ShowCreateText();
    void S_Other(int intIndex);
    void S_Clone();
    void S_SubForm(int intIndex);
    void S_Rename();
    void S_CopyName();
    void S_Find();
    void S_SaveList();

    std::array<QPushButton*, 7> cmdSubForm{};
    std::array<QPushButton*, 5> cmdTableExe{};
    std::array<QPushButton*, 3> cmdTableOther{};

    std::array<QAction*, 7> mnuFileSubForm{};
    std::array<QAction*, 5> mnuTableExe{};
    std::array<QAction*, 3> mnuTableOther{};

    std::unique_ptr<clsListViewEX> m_lv;
    clsTwips m_twips;
    bool m_unloaded = false;
};
