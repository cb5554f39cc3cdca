// Dropping the selected object, by kind, and the list after it.
#include "browser/screens/frmMain.h"

#include "basics/modCommon.h"
#include "browser/modObjectOps.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QComboBox>
#include <QLabel>

short frmMain::F_DropObject(const ObjectName& object, const QString& strType) {
    const QString sql = F_DropSQL(object, strType);
    S_WriteTrace(sql, QStringLiteral("メイン画面"));
    QString error;
    long records = 0;
    if (!F_ExecuteSQL(sql, error, false, records)) return -1;
    if (!gblnNoMsg) F_MsgBox(this, object.F_Display() + QStringLiteral(" を削除しました"), MsgIcon::Information);
    return 0;
}

void frmMain::S_Drop() {
    if (!F_CheckSelection()) return;
    const int kind = F_Kind();
    const QString name = F_SelectedName();
    const ListObject selected = F_SelectedObject();
    if (F_MsgBox(this,
                 QStringLiteral("[%1]を本当に削除しても良いですか？").arg(name) +
                     QStringLiteral("\r\n(実行すると元には戻せません)"),
                 MsgIcon::Question, MsgButtons::YesNo, MsgResult::No) != MsgResult::Yes)
        return;

    bool dropped = false;
    switch (kind) {
        case ObjectKind::Table:
            dropped = F_DropObject(selected.object, QStringLiteral("TABLE")) == 0;
            break;
        case ObjectKind::View:
            dropped = F_DropObject(selected.object, QStringLiteral("VIEW")) == 0;
            break;
        case ObjectKind::Index:
            dropped = F_RunDirect(F_DropIndexSQL(selected.object, selected.table));
            break;
        case ObjectKind::Constraint:
            dropped = F_RunDirect(F_DropConstraintSQL(selected.object, selected.table));
            break;
        case ObjectKind::Procedure:
            dropped = F_DropObject(selected.object, QStringLiteral("PROCE")) == 0;
            break;
        case ObjectKind::Function:
            dropped = F_DropObject(selected.object, QStringLiteral("FUNCT")) == 0;
            break;
        case ObjectKind::Trigger:
            dropped = F_DropObject(selected.object, QStringLiteral("TRRIG")) == 0;
            break;
        default:
            return;
    }
    if (!dropped) return;

    emit sessionEvents().objectDropped(kind, selected.object);
    F_MsgBox(this, F_KindCaption() + QStringLiteral("[%1]を削除しました").arg(name), MsgIcon::Information);
}
