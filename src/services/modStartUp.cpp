/*
 * Runs the program's start-up steps and its teardown. F_StartUp takes the single-instance lock
 * first, then sets the paths and session defaults, runs the login-screen hooks around
 * S_LoadOption, and maps the outcome to a StartUpResult, which F_StartUpMessage turns into text.
 * S_EndProgram releases the shared helpers and the lock, and it runs after any failed start.
 */
#include "services/modStartUp.h"

#include "basics/clsString.h"
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modINI_Option.h"
#include "connection/AdoConnection.h"
#include "services/clsSingleInstance.h"

#include <QCoreApplication>
#include <exception>
#include <memory>

namespace {

// Held for the life of the program so that the lock stays taken; S_EndProgram releases it.
std::unique_ptr<clsSingleInstance> gInstanceLock;

void createSharedHelpers() { gclsString = std::make_unique<clsString>(); }

void releaseSharedHelpers() { gclsString.reset(); }

// An unset hook counts as success.
bool runHook(const std::function<bool()>& hook) { return !hook || hook(); }

// Steps after the single-instance check; false on any failure.
bool runRemainingSteps(const StartUpSettings& settings) {
    try {
        // With no probe set, the version stays empty and start-up goes on.
        gstrAdoVersion = settings.probeDataAccess ? settings.probeDataAccess() : QString();
        createSharedHelpers();
        S_SetAppPaths(F_ChooseAppFolders(settings.programFolder, settings.environment));
        gstrTitle = kProductTitle;
        gstrDBKind = QStringLiteral("S");
        gstrDefaultOwner.clear();
        // The login screen is prepared before S_LoadOption and placed after it; a hook that
        // returns false ends start-up as a failure.
        if (!runHook(settings.prepareLoginScreen)) return false;
        S_LoadOption();
        return runHook(settings.placeLoginScreen);
    } catch (const std::exception&) { return false; }
}

}  // namespace

StartUpSettings F_DefaultStartUpSettings() {
    StartUpSettings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    settings.environment = F_ProcessEnvironment();
    settings.lockFolder = F_DefaultLockFolder();
    settings.probeDataAccess = [] { return AdoConnection::Version(); };
    return settings;
}

StartUpResult F_StartUp(const StartUpSettings& settings) {
    // The first message of a run has no caption yet.
    gstrTitle.clear();
    auto lock = std::make_unique<clsSingleInstance>(settings.lockFolder);
    const clsSingleInstance::Result locked = lock->F_Acquire();
    if (locked == clsSingleInstance::Result::HeldByAnother) return StartUpResult::AlreadyRunning;
    // Only an acquired lock is kept; for any other result the object is destroyed when this
    // function returns.
    if (locked == clsSingleInstance::Result::Acquired) gInstanceLock = std::move(lock);
    // A failure to take the lock and a failed step both give DataAccessBroken, so both show the
    // data-access message.
    if (locked == clsSingleInstance::Result::Failed || !runRemainingSteps(settings)) {
        S_EndProgram();
        return StartUpResult::DataAccessBroken;
    }
    return StartUpResult::Started;
}

QString F_StartUpMessage(StartUpResult result) {
    switch (result) {
        case StartUpResult::Started:
            return {};
        case StartUpResult::AlreadyRunning:
            return QStringLiteral("二重起動はできません。");
        case StartUpResult::DataAccessBroken:
            return QStringLiteral("お使いのマシンにはMDACが正しくインストールされていません！");
    }
    // Reached only for a value outside the listed results.
    return {};
}

void S_EndProgram() {
    releaseSharedHelpers();
    gInstanceLock.reset();
}
