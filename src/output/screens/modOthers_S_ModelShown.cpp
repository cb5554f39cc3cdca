/*
 * Wraps F_ReadTableModel for screens: a failed read is shown once through S_ShowFailure and
 * reported as false, otherwise the read's own value is returned.
 */
#include "output/screens/modOthers_S_ModelShown.h"

#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "output/modOthers_S_Model.h"

bool F_ReloadTableModel(QWidget* parent, const ObjectName& table, bool blnViewSource) {
    const Outcome<bool> read = F_ReadTableModel(table, blnViewSource);
    if (!read) {
        S_ShowFailure(parent, read.failure());
        return false;
    }
    return read.value();
}
