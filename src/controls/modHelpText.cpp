/*
 * Shows a help text from the shared files location in the viewer, or, when the file does not
 * exist, a message box that names the missing path on its own line.
 */
#include "controls/modHelpText.h"

#include "basics/modSharedFiles.h"
#include "controls/DialogSeam.h"
#include "controls/clsFile.h"

void S_ShowHelpText(QWidget* parent, const QString& strFileName) {
    const QString path = F_SharedFilePath(strFileName);
    if (clsFile().F_ExistFile(path))
        dialogs().openTextViewer(path);
    else
        F_MsgBox(parent, QStringLiteral("ファイルが見つかりません。") + QStringLiteral("\r\n") + path);
}
