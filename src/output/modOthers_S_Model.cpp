#include "output/modOthers_S_Model.h"

#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_Walk.h"

bool F_ReloadTableModel(QWidget* parent, const QString& strTable, bool blnViewSource) {
    QString owner;
    QString name;
    S_SplitTableName(strTable, owner, name);
    // A lost connection would fail every step of the read, each with its own
    // box: one query first, and its failure is the one message.
    const auto failure = F_TryCatalogue([&] { F_GetObjectID(owner, name); });
    if (failure) {
        S_ShowFailure(parent, *failure);
        return false;
    }
    S_ReadTableInfo(strTable);
    if (gintColumnMax < 0) return false;
    if (!gblnIsTable && blnViewSource) {
        S_GetViewSource(strTable);
        if (gstrViewSource.isEmpty()) return false;
    }
    return true;
}
