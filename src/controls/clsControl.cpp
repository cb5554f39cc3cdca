/*
 * Owns the spin-button widgets by handle: handles count up from 1 and are not reused by the same
 * instance. The map holds guarded pointers, so it notices when a text box, and with it its spin
 * buttons, has been destroyed.
 */
#include "controls/clsControl.h"

#include "controls/DialogSeam.h"
#include "controls/clsControlError.h"
#include "controls/clsControlUpDown.h"

#include <QLineEdit>

std::unique_ptr<clsControl> gclsControl;

clsControl::~clsControl() {
    // Deleting the null pointer left by an already destroyed widget does nothing.
    for (auto& [handle, upDown] : upDowns_) delete upDown.data();
}

long clsControl::F_UpDownCreate(QWidget* /*frmHwnd*/, QLineEdit* txtHwnd, long lngMax, long lngMin, long lngDefault,
                                bool blnDispErr) {
    if (!txtHwnd) {
        if (blnDispErr) S_ShowError(nullptr, kErrNoObject, kErrNoObjectText);
        return 0;
    }
    // Handles of text boxes that have gone are of no further use.
    std::erase_if(upDowns_, [](const auto& entry) { return entry.second.isNull(); });
    const long handle = nextHandle_++;
    upDowns_[handle] = new clsControlUpDown(txtHwnd, lngMax, lngMin, lngDefault);
    return handle;
}

void clsControl::S_UpDownDestroy(long lngUpDown) {
    const auto found = upDowns_.find(lngUpDown);
    if (found == upDowns_.end()) return;
    delete found->second.data();
    upDowns_.erase(found);
}

clsControlUpDown* clsControl::upDown(long lngUpDown) const {
    const auto found = upDowns_.find(lngUpDown);
    // Also returns nullptr for a handle whose text box has gone.
    return found == upDowns_.end() ? nullptr : found->second.data();
}
