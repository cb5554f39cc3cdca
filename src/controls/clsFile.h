#pragma once
#include <QString>
#include <memory>

class QWidget;

class clsFile {
public:
    // True only for an existing path that is not a folder.
    bool F_ExistFile(const QString& strFilePath) const;
    // strFilter lists description and pattern pairs separated by "|", for
    // example "テキストファイル (*.txt)|*.txt|すべてのファイル|*.*"; the first
    // pair is chosen. blnOpen: the file must exist. Otherwise a save dialog
    // that asks before overwriting and adds strDefExt (when not empty) to a
    // name typed without one. Returns the chosen path, trimmed; "" on cancel.
    QString F_GetFileDialog(bool blnOpen, QWidget* parent, const QString& strFilter, const QString& strDefDir,
                            const QString& strDlgTitle, const QString& strDefExt) const;
};

// Turns "|"-separated description/pattern pairs into a Qt filter text.
QString qtFileFilter(const QString& strFilter);

extern std::unique_ptr<clsFile> gclsFile;
