#include "output/modOthers_S_Model.h"

#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_Walk.h"

Outcome<bool> F_ReadTableModel(const QString& strTable, bool blnViewSource) {
    QString owner;
    QString name;
    S_SplitTableName(strTable, owner, name);
    if (MaybeFailure failure = F_TryCatalogue([&] { F_GetObjectID(owner, name); })) return *failure;
    S_ReadTableInfo(strTable);
    if (gintColumnMax < 0) return false;
    if (!gblnIsTable && blnViewSource) {
        S_GetViewSource(strTable);
        if (gstrViewSource.isEmpty()) return false;
    }
    return true;
}
