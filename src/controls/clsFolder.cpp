/*
 * Checks folders and shows a folder-browse dialog through the dialog seam, starting at the root
 * only when that root is an existing folder; gclsFolder holds the shared instance.
 */
#include "controls/clsFolder.h"

#include "basics/clsString.h"
#include "basics/modPathExists.h"
#include "controls/DialogSeam.h"

std::unique_ptr<clsFolder> gclsFolder;

bool clsFolder::F_ExistFolder(const QString& strFolderPath) const { return F_PathIsFolder(strFolderPath); }

QString clsFolder::F_GetFolder(QWidget* parent, const QString& strTitle, const QString& strRootPath) const {
    const QString root = F_ExistFolder(strRootPath) ? strRootPath : QString();
    return trimSpaces(dialogs().folderDialog(parent, strTitle, root));
}
