// The main screen's commands on names: rename, copy, find and save the list.
#include "browser/screens/frmMain.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "basics/modIdentifiers.h"
#include "browser/modObjectOps.h"
#include "controls/DialogSeam.h"
#include "controls/clsFile.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"
#include "services/SessionEvents.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QDir>

// Only tables, views, procedures and functions can be renamed; other kinds return silently,
// without a box.
void frmMain::S_Rename() {
    const int kind = F_Kind();
    if (kind != ObjectKind::Table && kind != ObjectKind::View && kind != ObjectKind::Procedure &&
        kind != ObjectKind::Function)
        return;
    const QString name = F_SelectedName();
    const ObjectName object = F_SelectedObject().object;
    // Renaming is refused unless F_MayRename accepts the object for gstrDefaultOwner; the box says
    // only the logged-in schema's objects can be changed.
    if (!F_MayRename(object, gstrDefaultOwner)) {
        F_MsgBox(this, QStringLiteral("現在ログイン中のスキーマオブジェクトしか変更出来ません。"));
        return;
    }
    // An empty answer means the dialog was cancelled. The rename runs directly on the connection,
    // without a trace.
    const QString newName = F_AskScreen(kScreenRename, {.parent = this, .object = object});
    if (newName.isEmpty()) return;
    if (!F_RunDirect(F_RenameSQL(object, newName))) return;
    F_MsgBox(this, QStringLiteral("[%1]を[%2]に変更しました").arg(object.name, F_RenamedName(newName)),
             MsgIcon::Information);
    // The event carries the old display name and the new name as typed, while the box above shows
    // F_RenamedName's form of it.
    emit sessionEvents().objectRenamed(kind, name, newName);
}

void frmMain::S_CopyName() { dialogs().setClipboardText(F_SelectedName()); }

void frmMain::S_Find() {
    const std::optional<QString> answer =
        dialogs().inputBox(this, QStringLiteral("検索するオブジェクトの名前を入力して下さい。"),
                           QStringLiteral("オブジェクト検索"), QString());
    // A cancelled (nullopt) or empty answer stops here. The search starts from the selected row
    // over the same names the list shows.
    if (!answer || answer->isEmpty() || !m_lv) return;
    const int found = F_FindObject(F_ItemNames(), F_SelectedIndex(), *answer);
    if (found < 0) {
        F_MsgBox(this, *answer + QStringLiteral("は見つかりませんでした。"), MsgIcon::Information);
        return;
    }
    m_lv->LV_SetIndex(found);
    m_lv->view()->scrollTo(m_lv->view()->currentIndex());
    m_lv->LV_SetFocus();
}

void frmMain::S_SaveList() {
    if (!m_lv || m_lv->ListItemsCount() == 0) {
        F_MsgBox(this, QStringLiteral("オブジェクトがありません。"));
        return;
    }
    // An empty path means the save dialog was cancelled.
    const QString path = clsFile().F_GetFileDialog(
        false, this, QStringLiteral("テキストファイル (*.txt)|*.txt|すべてのファイル|*.*"), QDir::currentPath(),
        QStringLiteral("テキストに名前を付けて保存"), QStringLiteral("txt"));
    if (path.isEmpty()) return;
    // F_WriteText returns a failure on error, and its text is shown; otherwise a done box appears.
    if (const MaybeFailure failure =
            clsText().F_WriteText(path, F_ObjectListText(F_ItemNames()), 0, true, gFileEncoding))
        F_MsgBox(this, clsText::F_FailureText(*failure));
    else
        F_MsgBox(this, QStringLiteral("出力しました。"), MsgIcon::Information);
}
