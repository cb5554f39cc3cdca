#pragma once
// Existence checks on paths, shared by the screens' file helpers and the
// services below them.
#include <QString>

// True only for an existing path that is not a folder.
bool F_PathIsFile(const QString& strFilePath);
// True only for an existing folder; a trailing "/" is accepted.
bool F_PathIsFolder(const QString& strFolderPath);
