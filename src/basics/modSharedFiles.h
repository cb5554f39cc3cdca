#pragma once
// Read-only files that ship with the program (the help texts): beside the
// program in a build folder or a portable copy, in share/velvane/ when it is
// installed (bin/ and share/ under one prefix).
#include <QString>

// The path of the shipped file strFileName: beside the program (in
// strProgramFolder, the folder of the running binary) when it is there, else
// the one in the share folder of the installation that strProgramFolder
// belongs to when that exists, else the one beside the program, so a message
// names the usual place. Never the settings folder: it holds the user's files.
QString F_SharedFilePath(const QString& strFileName, const QString& strProgramFolder);
// The same for the running program.
QString F_SharedFilePath(const QString& strFileName);
