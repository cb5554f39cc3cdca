/*
 * Registers three openers with the screen registry: the search screen, the record editor and the
 * date-time helper, each taking its own request struct.
 */
#include "data/screens/modDataScreens.h"

#include "catalogue/modDBInfo_S_Table.h"
#include "data/screens/frmDateTime.h"
#include "data/screens/frmMasterA.h"
#include "data/screens/frmMasterB.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QPointer>

namespace {

// One search screen at a time: a new search discards the earlier one (and
// with it its record editor, its child).
bool openSearch(const SearchRequest& request) {
    static QPointer<frmMasterA> current;
    if (current) {
        current->close();
        delete current.data();
    }
    // The table-or-view flag is global and is set before the screen is built; the editor's title
    // reads it.
    gblnIsTable = request.isTable;
    current = new frmMasterA(request.parent);
    return current->S_LoadForm(request.object);
}

bool openEditor(const RecordEditRequest& request) {
    if (!request.parent || !request.sink) return false;
    // The editor is a direct child of its search screen and is reused. kRecordEditorBuildOnly
    // creates it without showing it.
    auto* editor = request.parent->findChild<frmMasterB*>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor) editor = new frmMasterB(request.parent, request.sink);
    if (request.mode == kRecordEditorBuildOnly) return true;
    editor->S_ShowForm(request.object, request.mode, request.row, request.canNotUse, request.values);
    return true;
}

bool openDateTime(const DateTimeRequest& request) {
    // The dialog lives on the stack. Its text goes to the callback whatever the user chose, and
    // the call always reports success.
    frmDateTime dialog(request.parent ? request.parent->window() : nullptr);
    const QString text = dialog.F_InputDateTime(request.text);
    if (request.answer) request.answer(text);
    return true;
}

}  // namespace

void S_RegisterDataScreens() {
    S_RegisterScreen(kScreenMasterA, openSearch);
    S_RegisterScreen(kScreenMasterB, openEditor);
    S_RegisterScreen(kScreenDateTime, openDateTime);
}
