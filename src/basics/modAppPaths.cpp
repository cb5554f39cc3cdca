/*
 * Decides and records where the program keeps its files. F_ProcessEnvironment gathers the
 * environment values. F_ChooseAppFolders applies the rules in order: VELVANE_HOME, then a writable
 * program folder, then the XDG folders. S_SetAppPaths stores the result in the path globals and
 * makes missing folders. F_StateFolder and F_OutputFolder read those globals back and fall back on
 * gstrAppPath when a path was never set.
 */
#include "basics/modAppPaths.h"

#include "basics/modCommon.h"
#include "basics/modPrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

QString gstrStatePath;
QString gstrOutputPath;

namespace {

// Turns native separators into "/" and appends one unless it is already there. So "/opt/v" becomes
// "/opt/v/" and "/" stays "/".
QString withSlash(const QString& strFolder) {
    QString folder = QDir::fromNativeSeparators(strFolder);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// An XDG variable counts only when it holds an absolute path.
QString xdgFolder(const QString& strValue, const QString& strHome, const char* fallback) {
    // An empty or relative value falls back to the default. For example, XDG_CONFIG_HOME="cfg"
    // with home /home/u gives /home/u/.config.
    if (QDir::isAbsolutePath(strValue)) return strValue;
    return strHome + QLatin1Char('/') + QLatin1String(fallback);
}

bool isSystemProgramFolder(const QString& strFolder) {
    // Appending "/" after cleanPath makes "/usr" match "/usr/" while "/usrx" does not.
    // "/usr/local/bin" matches as well.
    const QString folder = QDir::cleanPath(strFolder) + QLatin1Char('/');
    for (const char* system : {"/usr/", "/bin/", "/sbin/"})
        if (folder.startsWith(QLatin1String(system))) return true;
    return false;
}

}  // namespace

AppEnvironment F_ProcessEnvironment() {
    AppEnvironment environment;
    environment.strVelvaneHome = qEnvironmentVariable("VELVANE_HOME");
    // HOME takes the fallback only when it is unset; a HOME set but empty stays "" and is handled
    // in F_ChooseAppFolders.
    environment.strHome = qEnvironmentVariable("HOME", QDir::homePath());
    environment.strConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    environment.strStateHome = qEnvironmentVariable("XDG_STATE_HOME");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt names $HOME/Documents even where there is none; output never goes to a folder made up here.
    if (!documents.isEmpty() && QFileInfo(documents).isDir() && QDir(documents) != QDir(environment.strHome))
        environment.strDocuments = documents;
    return environment;
}

bool F_IsInstalledProgramFolder(const QString& strProgramFolder) {
    // The relative path from the install's bin/ to its share/velvane/, from CMake.
    return QFileInfo(QDir::cleanPath(strProgramFolder + QStringLiteral("/" VELVANE_SHARE_FROM_BIN))).isDir();
}

bool F_ProgramFolderIsWritable(const QString& strProgramFolder) {
    // The layout and system-folder tests come before access(). So an installed program, or one
    // under /usr, never keeps files beside itself, even when root could write there.
    if (strProgramFolder.isEmpty() || F_IsInstalledProgramFolder(strProgramFolder) ||
        isSystemProgramFolder(strProgramFolder))
        return false;
    // access() also says no on a read-only file system, for root too.
    return ::access(QFile::encodeName(strProgramFolder).constData(), W_OK | X_OK) == 0;
}

AppFolders F_ChooseAppFolders(const QString& strProgramFolder, const AppEnvironment& environment) {
    AppFolders folders;
    if (!environment.strVelvaneHome.isEmpty()) {
        // A relative VELVANE_HOME is made absolute against the current folder at this point.
        const QString home = withSlash(QDir(environment.strVelvaneHome).absolutePath());
        return {AppFolderRule::VelvaneHome, home, home, home};
    }
    if (F_ProgramFolderIsWritable(strProgramFolder)) {
        const QString program = withSlash(strProgramFolder);
        return {AppFolderRule::ProgramFolder, program, program, program};
    }
    // Covers a HOME that was set but empty.
    const QString home = environment.strHome.isEmpty() ? QDir::homePath() : environment.strHome;
    folders.rule = AppFolderRule::UserFolders;
    folders.strConfig = withSlash(xdgFolder(environment.strConfigHome, home, ".config") + QStringLiteral("/velvane"));
    folders.strState =
        withSlash(xdgFolder(environment.strStateHome, home, ".local/state") + QStringLiteral("/velvane"));
    // Without a documents folder, output goes to the state folder.
    folders.strOutput = environment.strDocuments.isEmpty() ? folders.strState : withSlash(environment.strDocuments);
    return folders;
}

void S_SetAppPaths(const AppFolders& folders) {
    gstrAppPath = folders.strConfig;
    gstrIniPath = folders.strConfig + QStringLiteral("VLVN_S.ini");
    gstrDicPath = folders.strConfig + QStringLiteral("VLVN_S.dic");
    gstrStatePath = folders.strState;
    gstrOutputPath = folders.strOutput;
    // Missing on a first start; the writers expect their folder to be there.
    // Settings, history and traces are the user's alone; output is not.
    for (const QString& folder : {folders.strConfig, folders.strState}) F_MakePrivatePath(folder);
    // An AppFolders value without an output folder creates nothing here. F_OutputFolder then falls
    // back on gstrAppPath.
    if (!folders.strOutput.isEmpty()) QDir().mkpath(folders.strOutput);
}

// Unlike the AppFolders overload, this one makes no folders.
void S_SetAppPaths(const QString& strProgramFolder) {
    const QString folder = withSlash(strProgramFolder);
    gstrAppPath = folder;
    gstrIniPath = folder + QStringLiteral("VLVN_S.ini");
    gstrDicPath = folder + QStringLiteral("VLVN_S.dic");
    gstrStatePath = folder;
    gstrOutputPath = folder;
}

QString F_StateFolder() { return gstrStatePath.isEmpty() ? gstrAppPath : gstrStatePath; }

QString F_OutputFolder() { return gstrOutputPath.isEmpty() ? gstrAppPath : gstrOutputPath; }
