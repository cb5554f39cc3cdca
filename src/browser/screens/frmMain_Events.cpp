/*
 * Sets up and drives the main screen's object list. S_Load builds the report list, wires the
 * controls and the operation commands, fills the kind and owner combos, and does the first
 * refresh. S_KindChange retitles and enables the commands for the chosen kind and then calls
 * S_Refresh, which refills the list for the current owner filter and system-table flag. Creates
 * and renames from other screens rebuild the list when they are of the shown kind, while a drop
 * removes only its row. The count label follows the list model's signals, and closeEvent tears
 * everything down once, guarded by m_unloaded.
 */
#include "browser/screens/frmMain.h"

#include "basics/modCommon.h"
#include "browser/screens/frmMain_Kind.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "console/modHistory.h"
#include "controls/DialogSeam.h"
#include "controls/WaitCursor.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"
#include "controls/modHelpText.h"
#include "controls/modReportList.h"
#include "services/SessionEvents.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "services/screens/modPlacementWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {

constexpr int kReturnKey = 13;
// Button code that the list's MouseDown reports for the right button; it pops up the table menu at
// the cursor.
constexpr int kRightButton = 2;

// Enables or disables a menu action and its toolbar button together; commands that have only a
// menu item, such as rename, pass a null button.
void enable(QAction* action, QPushButton* button, bool blnOn) {
    action->setEnabled(blnOn);
    if (button) button->setEnabled(blnOn);
}

}  // namespace

// The order matters: the list must exist before the connections that use m_lv, and the kind menus
// must be set before the owners are added and the first refresh reads the list.
void frmMain::S_Load() {
    S_LoadHistory();
    m_lv = F_CreateReportList(picLV, false);
    m_lv->ColumnHeaderAdd(-1, QString(), 100, QStringLiteral("テーブル名"));
    // The count follows the list itself, also while a failure's box is up.
    if (QAbstractItemModel* model = m_lv->view() ? m_lv->view()->model() : nullptr) {
        // lblObjectNum is the context object, so these connections end with the label; any refill,
        // insert or removal resets the count text.
        const auto recount = [this] { lblObjectNum->setText(F_ObjectNumLabel(m_lv->ListItemsCount())); };
        connect(model, &QAbstractItemModel::modelReset, lblObjectNum, recount);
        connect(model, &QAbstractItemModel::rowsInserted, lblObjectNum, recount);
        connect(model, &QAbstractItemModel::rowsRemoved, lblObjectNum, recount);
    }
    // A click on the list gives it the keyboard focus.
    connect(m_lv.get(), &clsListViewEX::Click, m_lv.get(), &clsListViewEX::LV_SetFocus);
    connect(m_lv.get(), &clsListViewEX::MouseDown, this, [this](int Button, int, int, int) {
        if (Button == kRightButton) mnuTable->popup(QCursor::pos());
    });

    // A kind change goes through S_KindChange (texts, enabled commands, then refresh); the owner
    // and system-table controls only refill the list.
    connect(cboKind, &QComboBox::currentIndexChanged, this, [this] { S_KindChange(); });
    connect(cboUser, &QComboBox::currentIndexChanged, this, [this] { S_Refresh(); });
    connect(chkSysTBL, &QCheckBox::toggled, this, [this] { S_Refresh(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuOption, &QAction::triggered, this, [this] { S_ShowOption(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { S_ShowHelp(); });
    S_ConnectOperations();
    S_FollowSessionEvents();

    {
        // The blocker keeps currentIndexChanged from firing S_KindChange while items are added; it
        // is called explicitly just below.
        const QSignalBlocker quiet(cboKind);
        cboKind->addItems(F_KindCaptions());
        cboKind->setCurrentIndex(0);
    }
    // The owner list is still empty: this first pass only sets the menus.
    S_KindChange();
    mnuCompile->setVisible(false);
    // Owners are added only now, so S_Refresh below is the first call that actually reads the
    // list.
    S_AddUsers(cboUser);
    S_Refresh();
    // An empty first list shows a "none" box for the kind; otherwise the first row is selected.
    if (m_lv->ListItemsCount() == 0)
        F_MsgBox(this, cboKind->currentText() + QStringLiteral("が１つもありません！"));
    else
        m_lv->LV_SetIndex(0);
    lblObjectNum->setText(F_ObjectNumLabel(m_lv->ListItemsCount()));
    setWindowTitle(QStringLiteral("メイン画面　　") + gstrServerDB);
    S_LoadWindowPlacement(this, kPlaceMain);
    // Arrows and Enter work in the list at once.
    m_lv->LV_SetFocus();
}

// The kind carried by each event is compared with the combo index, so events use the same kind
// numbering as cboKind; a match rebuilds the list through S_KindChange.
void frmMain::S_FollowSessionEvents() {
    SessionEvents& events = sessionEvents();
    connect(&events, &SessionEvents::objectCreated, this, [this](int kind) {
        if (kind == cboKind->currentIndex()) S_KindChange();
    });
    connect(&events, &SessionEvents::objectRenamed, this, [this](int kind) {
        if (kind == cboKind->currentIndex()) S_KindChange();
    });
    connect(&events, &SessionEvents::objectDropped, this, &frmMain::S_ObjectDropped);
}

// The dropped row leaves the list, the next one is selected, and the count
// label keeps its number until the next refresh.
void frmMain::S_ObjectDropped(int intKind, const ObjectName& object) {
    // Drops of another kind, or any drop after closeEvent has released the list, are ignored.
    if (!m_lv || intKind != cboKind->currentIndex()) return;
    // The selected row is tried first because S_Drop drops the selection; otherwise the rows are
    // searched by their tagged object. Example: with five rows, row 4 selected and row 2 dropped
    // elsewhere, the loop stops at i = 2.
    int row = F_SelectedIndex();
    if (row < 0 || F_SelectedObject().object != object) {
        row = -1;
        for (int i = 0; i < m_lv->ListItemsCount() && row < 0; ++i)
            if (m_lv->ListItemsTag(i).value<ListObject>().object == object) row = i;
    }
    if (row < 0) return;
    // rowsRemoved triggers the recount, so the old text is saved and put back.
    const QString count = lblObjectNum->text();
    m_lv->ListItemsRemove(row);
    lblObjectNum->setText(count);
    // After removal the same index holds the next row. Example: three rows, row 2 removed, count
    // 2, so 2 < 2 fails and nothing is selected.
    if (row < m_lv->ListItemsCount()) m_lv->LV_SetIndex(row);
    m_lv->LV_SetFocus();
}

void frmMain::S_KindChange() {
    const int kind = cboKind->currentIndex();
    const typKindTexts texts = F_KindTexts(kind);
    mnuFileSave->setText(texts.strSaveMenu);
    mnuTableExe[0]->setText(texts.strOpenMenu);
    mnuTableExe[2]->setText(texts.strDropMenu);
    cmdSave->setToolTip(texts.strSaveTip);
    cmdTableExe[0]->setToolTip(texts.strOpenTip);
    cmdTableExe[2]->setToolTip(texts.strDropTip);

    const typKindCommands commands = F_KindCommands(kind);
    // blnExe's five flags line up with mnuTableExe/cmdTableExe 0 to 4; the first two "other"
    // commands share one flag, and the third shares its flag with clone.
    for (size_t i = 0; i < commands.blnExe.size(); ++i) enable(mnuTableExe[i], cmdTableExe[i], commands.blnExe[i]);
    enable(mnuTableOther[0], cmdTableOther[0], commands.blnColumnsAndOutput);
    enable(mnuTableOther[1], cmdTableOther[1], commands.blnColumnsAndOutput);
    enable(mnuTableOther[2], cmdTableOther[2], commands.blnImportAndClone);
    enable(mnuTableClone, cmdTableClone, commands.blnImportAndClone);
    enable(mnuTableRename, nullptr, commands.blnRename);
    S_Refresh();
}

void frmMain::S_Refresh() {
    // Before the owners are listed nothing would pass: the list is not read at all.
    if (!m_lv || cboUser->count() == 0) return;
    {
        // The wait cursor covers only the fill, so it is gone before the count is set.
        WaitCursor wait;
        S_DispKind(*m_lv, cboKind->currentIndex(), F_OwnerFilter(cboUser->currentText()), chkSysTBL->isChecked());
    }
    lblObjectNum->setText(F_ObjectNumLabel(m_lv->ListItemsCount()));
}

void frmMain::S_ShowHelp() { S_ShowHelpText(this, QStringLiteral("Help_S.txt")); }

void frmMain::S_ShowOption() { F_OpenScreen(kScreenOption, {.parent = this}); }

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown again when a screen that hid it closes: the keys go to the list,
    // not to whichever button last had the focus (Enter there would disconnect).
    if (m_lv) m_lv->LV_SetFocus();
}

// Close is always accepted; m_unloaded makes a second close do nothing. The list is released
// before the session ends, and handlers that check m_lv then return early.
void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_unloaded) return;
    m_unloaded = true;
    S_SaveWindowPlacement(this, kPlaceMain);
    m_lv.reset();
    S_EndSession();
    emit unloaded();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Relayout happens on a resize of the central widget unless the window is minimized; the event
    // is still passed on and never consumed.
    if (watched == centralWidget() && event->type() == QEvent::Resize && !isMinimized()) S_Layout();
    return QMainWindow::eventFilter(watched, event);
}
