#pragma once
// The object browser shown after a successful login.
#include <QMainWindow>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class clsListViewEX;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Re-runs the kind change when intMode is the kind shown; otherwise nothing.
    void S_RefreshList(int intMode);

    // The object list; null once the screen has unloaded.
    clsListViewEX* listView() const { return m_lv.get(); }

signals:
    // Emitted once the main screen has closed, saved its placement and
    // released the session connection; the login screen shows itself again.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void S_BuildControls();
    void S_BuildMenus();
    void S_Load();
    void S_Layout();
    void S_KindChange();
    void S_Refresh();
    void S_ShowHelp();
    void S_ShowOption();
    int tw(int intTwips) const;

    QFrame* picLV;
    QComboBox* cboUser;
    QComboBox* cboKind;
    QLabel* lblObjectNum;
    QCheckBox* chkSysTBL;
    QPushButton* cmdSave;
    std::array<QPushButton*, 7> cmdSubForm{};
    QPushButton* cmdFind;
    QPushButton* cmdExit;
    std::array<QPushButton*, 5> cmdTableExe{};
    std::array<QPushButton*, 3> cmdTableOther{};
    QPushButton* cmdTableClone;

    QAction* mnuFileSave;
    std::array<QAction*, 7> mnuFileSubForm{};
    QAction* mnuFileFind;
    QAction* mnuFileExit;
    QMenu* mnuTable;
    QAction* mnuTableCopy;
    QAction* mnuTableRename;
    QAction* mnuCompile;
    std::array<QAction*, 5> mnuTableExe{};
    std::array<QAction*, 3> mnuTableOther{};
    QAction* mnuTableClone;
    QAction* mnuOption;
    QAction* mnuHelp;

    std::unique_ptr<clsListViewEX> m_lv;
    double m_twipsPerPixel = 15.0;
    bool m_unloaded = false;
};
