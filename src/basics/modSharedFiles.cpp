/*
 * Finds a shipped file by trying the program's own folder first, then the installation's share
 * folder. When neither holds the file, it falls back to the first path.
 */
#include "basics/modSharedFiles.h"

#include "basics/modCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString F_SharedFilePath(const QString& strFileName, const QString& strProgramFolder) {
    const QString beside = gstrAppPath + strFileName;
    if (QFileInfo(beside).isFile()) return beside;
    // The relative path from the install's bin/ to its share/velvane/, from CMake.
    const QString shared =
        QDir::cleanPath(strProgramFolder + QStringLiteral("/" VELVANE_SHARE_FROM_BIN "/") + strFileName);
    if (QFileInfo(shared).isFile()) return shared;
    return beside;
}

QString F_SharedFilePath(const QString& strFileName) {
    // The overload takes the running binary's folder from QCoreApplication.
    return F_SharedFilePath(strFileName, QCoreApplication::applicationDirPath());
}
