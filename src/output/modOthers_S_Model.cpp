/*
 * Reads the table model afresh through the catalogue functions and tells whether it came out
 * whole.
 */
#include "output/modOthers_S_Model.h"

#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_Walk.h"

Outcome<bool> F_ReadTableModel(const ObjectName& table, bool blnViewSource) {
    // The object ID lookup runs first as a probe; if it fails, that one failure is returned and
    // nothing else is read.
    if (MaybeFailure failure = F_TryCatalogue([&] { F_GetObjectID(F_OwnerOrDefault(table), table.name); }))
        return *failure;
    S_ReadTableInfo(table);
    // A model without columns counts as incomplete.
    if (gintColumnMax < 0) return false;
    if (!gblnIsTable && blnViewSource) {
        S_GetViewSource(table);
        if (gstrViewSource.isEmpty()) return false;
    }
    return true;
}
