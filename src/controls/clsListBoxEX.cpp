/*
 * List-box helpers that each check the list pointer through present first. present shows the
 * standard no-object error when asked. Each helper then returns its own failure value: -1, 0 or
 * false.
 */
#include "controls/clsListBoxEX.h"

#include "controls/DialogSeam.h"
#include "controls/clsControlError.h"

#include <QListWidget>

std::unique_ptr<clsListBoxEX> gclsListBoxEX;

namespace {

bool present(QListWidget* list, bool blnDispErr) {
    if (list) return true;
    if (blnDispErr) S_ShowError(nullptr, kErrNoObject, kErrNoObjectText);
    return false;
}

}  // namespace

int clsListBoxEX::F_LB_GetSelectedNum(QListWidget* lstHwnd, bool blnDispErr) const {
    if (!present(lstHwnd, blnDispErr)) return -1;
    // Counts the selected model indexes; a list widget has one column, so this equals the number
    // of selected rows.
    return static_cast<int>(lstHwnd->selectionModel()->selectedIndexes().size());
}

int clsListBoxEX::F_LB_AllSelect(QListWidget* lstHwnd, int intMode, bool blnDispErr) const {
    if (!present(lstHwnd, blnDispErr)) return 0;
    if (intMode == 0) {
        lstHwnd->clearSelection();
        return -1;
    }
    const auto mode = lstHwnd->selectionMode();
    // Select-all is refused with 0 for single-selection and no-selection lists; clearing with mode
    // 0 works in any mode.
    if (mode == QAbstractItemView::SingleSelection || mode == QAbstractItemView::NoSelection) return 0;
    lstHwnd->selectAll();
    return -1;
}

bool clsListBoxEX::F_LB_TextExists(QListWidget* lstHwnd, const QString& strText, bool blnDispErr) const {
    if (!present(lstHwnd, blnDispErr)) return false;
    for (int row = 0; row < lstHwnd->count(); ++row) {
        // Compares each row without regard to case and stops at the first match.
        if (QString::compare(lstHwnd->item(row)->text(), strText, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}
