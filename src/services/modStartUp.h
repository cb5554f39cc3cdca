#pragma once
// The program's start-up (the login screen's load step) and its end.
#include "basics/modAppPaths.h"

#include <QString>
#include <functional>

enum class StartUpResult {
    Started,
    AlreadyRunning,
    DataAccessBroken,
};

// What the program says before it ends: "" once started, otherwise
// "二重起動はできません。" or "お使いのマシンにはMDACが正しくインストールされていません！".
QString F_StartUpMessage(StartUpResult result);

struct StartUpSettings {
    QString programFolder;
    // Where the files go besides the program folder (modAppPaths.h); empty
    // in tests, which keeps a writable program folder's rule.
    AppEnvironment environment;
    QString lockFolder;
    // Returns the data-access version text; throws when the library is missing.
    std::function<QString()> probeDataAccess;
    // The login screen's own steps: preparing itself and filling the profile
    // list (before the options are loaded), then its placement (after).
    // Returning false or throwing counts as a start-up failure.
    std::function<bool()> prepareLoginScreen;
    std::function<bool()> placeLoginScreen;
};

// The program folder, this process's environment, the per-user lock folder
// and the ODBC probe.
StartUpSettings F_DefaultStartUpSettings();

// Runs the start-up in order: single instance, data-access probe (sets
// gstrAdoVersion), the shared text helper, paths, title, the login screen's
// preparation, options, the login screen's placement. Shows nothing: on a
// failure the caller shows F_StartUpMessage and the program is to end.
StartUpResult F_StartUp(const StartUpSettings& settings);

// Releases the shared text helper and the single-instance lock.
void S_EndProgram();
