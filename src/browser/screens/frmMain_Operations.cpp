// The main screen's commands on the selected object that open it, show its
// texts or hand it to another screen.
#include "browser/screens/frmMain.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "browser/modObjectOps.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "controls/DialogSeam.h"
#include "controls/WaitCursor.h"
#include "controls/clsListViewEX.h"
#include "schema/modOutPut.h"
#include "services/modExeSQL_S.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace {

// Place tag written with each traced statement from this screen.
const QString kPlace = QStringLiteral("メイン画面");

// The owner is the context object, so both connections end with it; the button is optional.
void bind(QObject* owner, QAction* action, QPushButton* button, const std::function<void()>& handler) {
    QObject::connect(action, &QAction::triggered, owner, handler);
    if (button) QObject::connect(button, &QPushButton::clicked, owner, handler);
}

// The data search reads the model itself; it starts from an empty one.
void S_EmptyObjectModel(bool blnTable) {
    // A gintColumnMax of -1 with the table flag set is the empty model the data search starts
    // from.
    gblnIsTable = blnTable;
    gintColumnMax = -1;
}

// Fills the shared global object model: table information for both tables and views, plus the view
// source for views. Callers read the model afterwards (CREATE SQL, the description, output and
// import screens, cloning), so it must run first.
void S_ReadObjectModel(const ObjectName& object, bool blnTable) {
    gblnIsTable = blnTable;
    S_ReadTableInfo(object);
    if (!blnTable) S_GetViewSource(object);
}

// The screen shows the main screen again when it closes; a screen that is not
// there yet leaves it in place.
template <class Request>
bool openHiding(QWidget* main, const ScreenName<Request>& screen, const Request& request) {
    // A screen that is not available is still asked to open, without hiding main. If the open
    // fails, main is shown again.
    if (!F_IsScreenAvailable(screen)) return F_OpenScreen(screen, request);
    main->hide();
    const bool opened = F_OpenScreen(screen, request);
    if (!opened) main->show();
    return opened;
}

}  // namespace

// Runs from S_Load after m_lv exists, because the last two connections use m_lv.get(). Each lambda
// captures its index by value, so each item keeps its own number.
void frmMain::S_ConnectOperations() {
    bind(this, mnuFileSave, cmdSave, [this] { S_SaveList(); });
    for (size_t i = 0; i < mnuFileSubForm.size(); ++i)
        bind(this, mnuFileSubForm[i], cmdSubForm[i], [this, i] { S_SubForm(int(i)); });
    bind(this, mnuFileFind, cmdFind, [this] { S_Find(); });
    bind(this, mnuTableExe[0], cmdTableExe[0], [this] { S_Open(); });
    bind(this, mnuTableExe[1], cmdTableExe[1], [this] { S_DeleteAllRows(); });
    bind(this, mnuTableExe[2], cmdTableExe[2], [this] { S_Drop(); });
    bind(this, mnuTableExe[3], cmdTableExe[3], [this] { S_Alter(); });
    bind(this, mnuTableExe[4], cmdTableExe[4], [this] { S_ShowCreateText(); });
    for (size_t i = 0; i < mnuTableOther.size(); ++i)
        bind(this, mnuTableOther[i], cmdTableOther[i], [this, i] { S_Other(int(i)); });
    bind(this, mnuTableClone, cmdTableClone, [this] { S_Clone(); });
    bind(this, mnuTableCopy, nullptr, [this] { S_CopyName(); });
    bind(this, mnuTableRename, nullptr, [this] { S_Rename(); });
    // Enter and double-click open whatever the open command's state.
    connect(m_lv.get(), &clsListViewEX::DBClick, this, [this] { S_Open(); });
    connect(m_lv.get(), &clsListViewEX::ReturnKey, this, [this] { S_Open(); });
}

int frmMain::F_Kind() const { return cboKind->currentIndex(); }

QString frmMain::F_KindCaption() const { return cboKind->currentText(); }

// Gives -1 both after the list is released and when no row is selected.
int frmMain::F_SelectedIndex() const { return m_lv ? m_lv->ListItemsSelectIndex() : -1; }

QString frmMain::F_ItemText(int intColumn) const {
    const int row = F_SelectedIndex();
    return row < 0 ? QString() : m_lv->ListItemsText(row, intColumn);
}

// The display name is built from columns 0 and 1 according to the kind.
QString frmMain::F_SelectedName() const {
    if (F_SelectedIndex() < 0) return QString();
    return F_ItemName(F_Kind(), F_ItemText(0), F_ItemText(1));
}

ListObject frmMain::F_SelectedObject() const {
    const int row = F_SelectedIndex();
    return row < 0 ? ListObject{} : m_lv->ListItemsTag(row).value<ListObject>();
}

// Uses the same composition as F_SelectedName, in row order, so a position in this list is a row
// index (F_FindObject's result goes straight to LV_SetIndex).
QStringList frmMain::F_ItemNames() const {
    QStringList names;
    if (!m_lv) return names;
    for (int row = 0; row < m_lv->ListItemsCount(); ++row)
        names << F_ItemName(F_Kind(), m_lv->ListItemsText(row, 0), m_lv->ListItemsText(row, 1));
    return names;
}

// Needs a list, at least one row and a selected row; otherwise a box names the kind to select.
bool frmMain::F_CheckSelection() {
    if (m_lv && m_lv->ListItemsCount() > 0 && F_SelectedIndex() >= 0) return true;
    F_MsgBox(this, F_KindCaption() + QStringLiteral("を選択して下さい！"));
    return false;
}

bool frmMain::F_CheckTableOnly(bool blnAllowed) {
    if (blnAllowed) return true;
    F_MsgBox(this, F_KindCaption() + QStringLiteral("では使用できません。"));
    return false;
}

// Index and constraint drops and renames run untraced on the session connection.
bool frmMain::F_RunDirect(const QString& strSQL) {
    // A missing or closed connection is raised as an AdoError so it takes the same path: shown,
    // logged, and false returned. Only AdoError is caught.
    try {
        if (!gcnDB || !gcnDB->IsOpen())
            throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
        gcnDB->Execute(strSQL);
        return true;
    } catch (const AdoError& error) {
        S_ShowError(this, error.number(), error.description());
        S_WriteErrorLog(QString::number(error.number()), error.description());
        return false;
    }
}

void frmMain::S_ShowText(const QString& strText, const QString& strTitle) {
    F_OpenScreen(kScreenDisplay, {.parent = this, .text = strText, .title = strTitle});
}

void frmMain::S_Open() {
    // Kinds other than table, view, index and constraint return before the selection check, so
    // they get no box at all.
    const int kind = F_Kind();
    if (kind != ObjectKind::Table && kind != ObjectKind::View && kind != ObjectKind::Index &&
        kind != ObjectKind::Constraint)
        return;
    if (!F_CheckSelection()) return;
    const QString name = F_SelectedName();
    const ListObject selected = F_SelectedObject();
    switch (kind) {
        case ObjectKind::Table:
        case ObjectKind::View: {
            const bool table = kind == ObjectKind::Table;
            // When the data screen is not available it is still asked to open, with the main
            // screen left enabled and visible.
            if (!F_IsScreenAvailable(kScreenMasterA)) {
                F_OpenScreen(kScreenMasterA, {.parent = this, .object = selected.object, .isTable = table});
                return;
            }
            // The main screen is disabled while the data screen opens, and re-enabled after
            // openHiding returns. The model is emptied first because that screen reads the model
            // itself.
            setEnabled(false);
            {
                WaitCursor wait;
                S_EmptyObjectModel(table);
                openHiding(this, kScreenMasterA, {.parent = this, .object = selected.object, .isTable = table});
            }
            setEnabled(true);
            return;
        }
        case ObjectKind::Index: {
            QString columns;
            {
                WaitCursor wait;
                // The index's key columns come from the database; the other detail fields are
                // columns 0 to 3 of the selected row.
                columns = F_GetIndexColumnList(selected.object, false, selected.table);
            }
            S_ShowText(F_IndexInfoText(F_ItemText(0), F_ItemText(1), F_ItemText(2), F_ItemText(3), columns),
                       QStringLiteral("インデックスの詳細"));
            return;
        }
        default: {
            // Constraints use column 0 as the label and column 2 as the table; the columns are
            // looked up by the tagged table and object name.
            const QString label = F_ItemText(0);
            const QString table = F_ItemText(2);
            QString columns;
            {
                WaitCursor wait;
                columns = F_GetConstColumns(selected.table, selected.object.name, label);
            }
            S_ShowText(F_ConstraintInfoText(label, name, table, columns), QStringLiteral("制約の詳細"));
            return;
        }
    }
}

void frmMain::S_DeleteAllRows() {
    // Tables only; the confirmation defaults to No, so anything but Yes cancels.
    if (!F_CheckSelection() || !F_CheckTableOnly(F_Kind() == ObjectKind::Table)) return;
    const QString name = F_SelectedName();
    if (F_MsgBox(this,
                 QStringLiteral("[%1]の全データを本当に削除しても良いですか？").arg(name) +
                     QStringLiteral("\r\n(実行すると元には戻せません)"),
                 MsgIcon::Question, MsgButtons::YesNo, MsgResult::No) != MsgResult::Yes)
        return;
    const QString sql = F_TruncateSQL(F_SelectedObject().object);
    // Unlike F_RunDirect, this statement is traced; the success box is skipped when gblnNoMsg is
    // set, and a failure shows nothing here.
    S_WriteTrace(sql, kPlace);
    QString error;
    long records = 0;
    if (F_ExecuteSQL(sql, error, false, records) && !gblnNoMsg)
        F_MsgBox(this, name + QStringLiteral(" のデータを全件削除しました"), MsgIcon::Information);
}

void frmMain::S_Alter() {
    if (!F_CheckSelection() || !F_CheckTableOnly(F_Kind() == ObjectKind::Table)) return;
    // The alter screen hides the main screen while it is open.
    openHiding(this, kScreenAlter, {.parent = this, .table = F_SelectedObject().object});
}

void frmMain::S_ShowCreateText() {
    if (!F_CheckSelection()) return;
    const int kind = F_Kind();
    const ListObject selected = F_SelectedObject();
    const ObjectName& name = selected.object;
    QString text;
    QString title;
    {
        WaitCursor wait;
        // Tables and views first load the shared model that the CREATE generators read. Indexes
        // use column 1 and the index keys. Procedures, functions and triggers fetch stored source
        // with a one-letter type code. Package kinds get a title and empty text, and other kinds
        // return without showing anything.
        switch (kind) {
            case ObjectKind::Table:
                S_ReadObjectModel(name, true);
                text = F_CreateTableSQL(name);
                break;
            case ObjectKind::View:
                S_ReadObjectModel(name, false);
                text = F_CreateViewSQL(name);
                break;
            case ObjectKind::Index:
                text = F_IndexCreateSQL(name, F_ItemText(1), selected.table, F_GetIndexKeys(name, selected.table));
                break;
            case ObjectKind::Procedure:
                text = F_GetSourceText(name, QStringLiteral("P"));
                title = F_KindCaption() + QStringLiteral("作成用SQL");
                break;
            case ObjectKind::Function:
                text = F_GetSourceText(name, QStringLiteral("F"));
                title = F_KindCaption() + QStringLiteral("作成用SQL");
                break;
            case ObjectKind::Trigger:
                text = F_GetSourceText(name, QStringLiteral("T"));
                title = F_KindCaption() + QStringLiteral("作成用SQL");
                break;
            case ObjectKind::Package:
            case ObjectKind::PackageBody:
                title = F_KindCaption() + QStringLiteral("作成用SQL");
                break;
            default:
                return;
        }
    }
    // An index with no CREATE text gets kHeapMessage after its name instead of an empty display.
    if (kind == ObjectKind::Index && text.isEmpty()) {
        F_MsgBox(this, F_ItemText(0) + kHeapMessage, MsgIcon::Information);
        return;
    }
    S_ShowText(text, title);
}

void frmMain::S_Other(int intIndex) {
    if (!F_CheckSelection()) return;
    const int kind = F_Kind();
    const bool table = kind == ObjectKind::Table;
    // Views allow only the first two commands. Example: a view with intIndex 2 gives
    // F_CheckTableOnly(false), so the "cannot be used" box appears.
    if (!F_CheckTableOnly(table || (kind == ObjectKind::View && intIndex < 2))) return;
    const ObjectName name = F_SelectedObject().object;
    {
        WaitCursor wait;
        // The model is read before the screen opens, since the description, output and import
        // screens use it.
        S_ReadObjectModel(name, table);
    }
    switch (intIndex) {
        case 0:
            F_OpenScreen(kScreenDesc, {.parent = this, .object = name});
            break;
        case 1:
            F_OpenScreen(kScreenOutputA, {.parent = this, .object = name, .where = QString()});
            break;
        default:
            F_OpenScreen(kScreenImport, {.parent = this, .table = name});
            break;
    }
}

void frmMain::S_Clone() {
    // Returns silently without a selection or for a non-table. The create-table screen in clone
    // mode starts from the model read here.
    if (F_SelectedIndex() < 0 || F_Kind() != ObjectKind::Table) return;
    const ObjectName name = F_SelectedObject().object;
    {
        WaitCursor wait;
        S_ReadObjectModel(name, true);
    }
    openHiding(this, kScreenCreateTBL, {.parent = this, .clone = true});
}

void frmMain::S_SubForm(int intIndex) {
    // The batch output is modal over a visible main screen; the others hide it.
    switch (intIndex) {
        case 0:
            openHiding(this, kScreenCreateTBL, {.parent = this});
            break;
        case 1:
            openHiding(this, kScreenCreateVW, {.parent = this});
            break;
        case 2:
            openHiding(this, kScreenCreateIDX, {.parent = this});
            break;
        case 3:
            openHiding(this, kScreenCreateUSR, {.parent = this});
            break;
        case 4:
            F_OpenScreen(kScreenOutputZ, {.parent = this});
            break;
        case 5:
            openHiding(this, kScreenExeSQL, {.parent = this});
            break;
        case 6:
            openHiding(this, kScreenDicMst, {.parent = this});
            break;
        // Indices past the seventh submenu entry are ignored.
        default:
            break;
    }
}
