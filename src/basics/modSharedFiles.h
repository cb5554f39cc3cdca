#pragma once
// Read-only files that ship with the program (the help texts): beside the
// program in a build folder or a portable copy, in share/velvane/ when it is
// installed (bin/ and share/ under one prefix).
#include <QString>

// The path of the shipped file strFileName: gstrAppPath + strFileName when it
// is there, else the one in the share folder of the installation that
// strProgramFolder (the folder of the running binary) belongs to when that
// exists, else gstrAppPath + strFileName, so a message names the usual place.
QString F_SharedFilePath(const QString& strFileName, const QString& strProgramFolder);
// The same for the running program.
QString F_SharedFilePath(const QString& strFileName);
