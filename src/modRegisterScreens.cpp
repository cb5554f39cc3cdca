/*
 * Registers an opener for every screen under its name. Plain dialogs go through registerDialog,
 * the main screen through openMain, and the rest through each module's own opener or registration
 * function.
 */
#include "modRegisterScreens.h"

#include "browser/screens/frmDesc.h"
#include "browser/screens/frmMain.h"
#include "browser/screens/frmRename.h"
#include "console/screens/ConsoleScreens.h"
#include "data/screens/modDataScreens.h"
#include "dictionary/screens/frmDicList.h"
#include "dictionary/screens/frmDicMst.h"
#include "output/screens/frmImport.h"
#include "output/screens/frmOutputA.h"
#include "output/screens/frmOutputZ.h"
#include "schema/screens/frmAlter.h"
#include "schema/screens/frmColumn.h"
#include "schema/screens/frmCreateIDX.h"
#include "schema/screens/frmCreateTBL.h"
#include "schema/screens/frmCreateUSR.h"
#include "schema/screens/frmCreateVW.h"
#include "schema/screens/frmDisplay.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/screens/frmOption.h"
#include "services/screens/frmVersion.h"

#include <memory>

namespace {

// Wraps any dialog built from a parent widget into a modal opener. It always reports true,
// whatever the dialog's result.
template <class Dialog>
void registerDialog(const ScreenName<ScreenRequest>& strName) {
    S_RegisterScreen(strName, [](const ScreenRequest& request) {
        Dialog dialog(request.parent);
        dialog.exec();
        return true;
    });
}

// The main screen stays open after the login screen has handed over.
bool openMain(const MainRequest& request) {
    auto screen = std::make_unique<frmMain>();
    // The caller's closed callback runs when the main screen emits unloaded.
    if (request.closed) QObject::connect(screen.get(), &frmMain::unloaded, screen.get(), request.closed);
    // Without an opened callback the window deletes itself on close. With one it does not, and the
    // released pointer goes only to that callback.
    if (!request.opened) screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    frmMain* shown = screen.release();
    if (request.opened) request.opened(shown);
    return true;
}

}  // namespace

// main calls this before creating the login screen, so every name is registered before any screen
// asks for another.
void S_RegisterScreens() {
    registerDialog<frmOption>(kScreenOption);
    registerDialog<frmVersion>(kScreenVersion);
    S_RegisterScreen(kScreenMain, openMain);
    S_RegisterScreen(kScreenDisplay, F_OpenDisplay);
    S_RegisterRenameScreen();
    S_RegisterConsoleScreens();
    S_RegisterDataScreens();
    S_RegisterScreen(kScreenImport, F_OpenImport);
    S_RegisterScreen(kScreenOutputA, F_OpenOutputA);
    S_RegisterScreen(kScreenOutputZ, F_OpenOutputZ);
    S_RegisterScreen(kScreenAlter, F_OpenAlter);
    S_RegisterScreen(kScreenDesc, F_OpenDesc);
    S_RegisterScreen(kScreenDicMst, F_OpenDicMst);
    S_RegisterScreen(kScreenDicList, F_OpenDicList);
    S_RegisterScreen(kScreenColumn, F_OpenColumn);
    S_RegisterScreen(kScreenCreateTBL, F_OpenCreateTBL);
    S_RegisterScreen(kScreenCreateIDX, F_OpenCreateIDX);
    S_RegisterScreen(kScreenCreateVW, F_OpenCreateVW);
    S_RegisterScreen(kScreenCreateUSR, F_OpenCreateUSR);
}
