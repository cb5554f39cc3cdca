/*
 * Runs F_StartUp with the shared control helpers, which are created exactly at the login screen's
 * preparation step. On any result other than Started, the helpers are released and the start-up
 * message is shown. S_EndProgramShown releases the helpers before the base end step.
 */
#include "services/screens/modStartUpShown.h"

#include "controls/DialogSeam.h"
#include "controls/clsControl.h"
#include "controls/clsFile.h"
#include "controls/clsFolder.h"
#include "controls/clsListBoxEX.h"

#include <memory>

namespace {

void createControlHelpers() {
    gclsControl = std::make_unique<clsControl>();
    gclsFile = std::make_unique<clsFile>();
    gclsFolder = std::make_unique<clsFolder>();
    gclsListBoxEX = std::make_unique<clsListBoxEX>();
}

void releaseControlHelpers() {
    gclsControl.reset();
    gclsFile.reset();
    gclsFolder.reset();
    gclsListBoxEX.reset();
}

}  // namespace

StartUpResult F_StartUpShown(StartUpSettings settings) {
    // The login screen's own preparation already uses the helpers.
    settings.prepareLoginScreen = [prepare = std::move(settings.prepareLoginScreen)] {
        createControlHelpers();
        return !prepare || prepare();
    };
    const StartUpResult result = F_StartUp(settings);
    if (result != StartUpResult::Started) {
        // A failure before preparation calls reset on unique_ptrs that were never filled, which
        // does nothing.
        releaseControlHelpers();
        F_MsgBox(nullptr, F_StartUpMessage(result), MsgIcon::Exclamation);
    }
    return result;
}

void S_EndProgramShown() {
    releaseControlHelpers();
    S_EndProgram();
}
