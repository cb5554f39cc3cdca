/*
 * Wraps QFileInfo to tell existing files from existing folders, with an empty path counting as
 * neither.
 */
#include "basics/modPathExists.h"

#include <QFileInfo>

bool F_PathIsFile(const QString& strFilePath) {
    if (strFilePath.isEmpty()) return false;
    const QFileInfo info(strFilePath);
    return info.exists() && !info.isDir();
}

bool F_PathIsFolder(const QString& strFolderPath) {
    if (strFolderPath.isEmpty()) return false;
    return QFileInfo(strFolderPath).isDir();
}
