#pragma once
#include <QString>
#include <memory>

class QWidget;

class clsFolder {
public:
    // True only for an existing folder; a trailing "/" is accepted.
    bool F_ExistFolder(const QString& strFolderPath) const;
    // Folder-browse dialog starting at strRootPath when it is given and exists.
    // Returns the chosen folder trimmed, or "" when cancelled.
    QString F_GetFolder(QWidget* parent, const QString& strTitle, const QString& strRootPath) const;
};

extern std::unique_ptr<clsFolder> gclsFolder;
