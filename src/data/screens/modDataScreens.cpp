#include "data/screens/modDataScreens.h"

#include "catalogue/modDBInfo_S_Table.h"
#include "data/screens/frmDateTime.h"
#include "data/screens/frmMasterA.h"
#include "data/screens/frmMasterB.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QLineEdit>
#include <QPointer>

namespace {

bool openSearch(const ScreenRequest& request) {
    static QPointer<frmMasterA> current;
    if (current) {
        current->close();
        delete current.data();
    }
    gblnIsTable = request.mode == kModeTable;
    current = new frmMasterA(request.parent);
    return current->S_LoadForm(request.object);
}

// mode -1 only builds the editor; the search screen does so when it opens.
bool openEditor(const ScreenRequest& request) {
    auto* sink = dynamic_cast<MasterListSink*>(request.parent);
    if (!sink) return false;
    auto* editor = request.parent->findChild<frmMasterB*>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor) editor = new frmMasterB(request.parent, sink);
    if (request.mode < 0) return true;
    editor->S_ShowForm(request.object, request.mode, request.extra.value(QStringLiteral("data")).toString(),
                       request.extra.value(QStringLiteral("canNotUse")).toBool(),
                       request.extra.value(QStringLiteral("values")).toList());
    return true;
}

// The field asking is the parent; its text is replaced by the helper's answer.
bool openDateTime(const ScreenRequest& request) {
    auto* field = qobject_cast<QLineEdit*>(request.parent);
    frmDateTime dialog(request.parent ? request.parent->window() : nullptr);
    const QString text =
        dialog.F_InputDateTime(field ? field->text() : request.extra.value(QStringLiteral("text")).toString());
    if (field) field->setText(text);
    return true;
}

}  // namespace

void S_RegisterDataScreens() {
    S_RegisterScreen(kScreenMasterA, openSearch);
    S_RegisterScreen(QStringLiteral("frmMasterB"), openEditor);
    S_RegisterScreen(QStringLiteral("frmDateTime"), openDateTime);
}
