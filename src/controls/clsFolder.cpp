#include "controls/clsFolder.h"

#include "controls/DialogSeam.h"
#include "core/clsString.h"

#include <QFileInfo>

std::unique_ptr<clsFolder> gclsFolder;

bool clsFolder::F_ExistFolder(const QString& strFolderPath) const {
    if (strFolderPath.isEmpty()) return false;
    return QFileInfo(strFolderPath).isDir();
}

QString clsFolder::F_GetFolder(QWidget* parent, const QString& strTitle, const QString& strRootPath) const {
    const QString root = F_ExistFolder(strRootPath) ? strRootPath : QString();
    return trimSpaces(dialogs().folderDialog(parent, strTitle, root));
}
