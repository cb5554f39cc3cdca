#pragma once
// Where the program keeps its files. A program folder it can write to (a
// build folder, a portable copy) keeps everything beside the program, as it
// always has. An installed program (bin/ beside share/velvane/), or one in a
// folder it cannot write to, uses the user's folders: settings, dictionary
// and per-connection history in $XDG_CONFIG_HOME/velvane/, traces and WHERE
// files in $XDG_STATE_HOME/velvane/, output in the documents folder when
// there is one. VELVANE_HOME=DIR puts all of it in DIR. The read-only files
// come from beside the program or share/velvane/ (modSharedFiles.h).
#include <QString>

// Beside gstrAppPath (modCommon.h), the settings folder: the folder of traces
// and WHERE files, and the default output folder; each ends in "/".
extern QString gstrStatePath;
extern QString gstrOutputPath;

enum class AppFolderRule {
    ProgramFolder,  // beside the program
    VelvaneHome,    // VELVANE_HOME
    UserFolders,    // the XDG folders
};

// What the choice depends on besides the program folder, so that a test can
// hand in its own.
struct AppEnvironment {
    QString strVelvaneHome;  // VELVANE_HOME
    QString strHome;         // HOME
    QString strConfigHome;   // XDG_CONFIG_HOME
    QString strStateHome;    // XDG_STATE_HOME
    QString strDocuments;    // the user's documents folder, "" when it does not exist
};
// This process's.
AppEnvironment F_ProcessEnvironment();

// Every folder ends in "/".
struct AppFolders {
    AppFolderRule rule = AppFolderRule::ProgramFolder;
    QString strConfig;  // settings, dictionary, history: gstrAppPath
    QString strState;   // traces, WHERE files
    QString strOutput;  // the default output folders
};

// An installed program: the program folder has share/velvane/ where the
// installation puts it. Decided by the layout, not by permissions, because
// root may write to /usr/bin.
bool F_IsInstalledProgramFolder(const QString& strProgramFolder);
// The program may keep its files beside itself: not installed, not in the
// system's own program folders, and writable for this user.
bool F_ProgramFolderIsWritable(const QString& strProgramFolder);
AppFolders F_ChooseAppFolders(const QString& strProgramFolder, const AppEnvironment& environment);

// Sets gstrAppPath, gstrIniPath ("VLVN_S.ini"), gstrDicPath ("VLVN_S.dic"),
// gstrStatePath and gstrOutputPath, and makes the folders that are missing
// (nothing is copied into them).
void S_SetAppPaths(const AppFolders& folders);
// Everything in one folder (the program folder rule); a folder that already
// ends in "/" (a root) keeps a single separator.
void S_SetAppPaths(const QString& strProgramFolder);

// The folder of traces and WHERE files, and the default output folder:
// gstrAppPath where nothing else was set.
QString F_StateFolder();
QString F_OutputFolder();
