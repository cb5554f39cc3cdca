/*
 * Wraps a file-open or save dialog. The caller's "|"-separated filter is converted to Qt's filter
 * text and put into a request for the dialog seam, and the path that comes back is trimmed.
 * gclsFile holds the shared instance.
 */
#include "controls/clsFile.h"

#include "basics/clsString.h"
#include "basics/modPathExists.h"
#include "controls/DialogSeam.h"

#include <QStringList>

std::unique_ptr<clsFile> gclsFile;

bool clsFile::F_ExistFile(const QString& strFilePath) const { return F_PathIsFile(strFilePath); }

// Parts are read two at a time and an odd last part is dropped; "Text (*.txt)|*.txt;*.log|All|*.*"
// gives "Text (*.txt *.log);;All (*)". A description that ends in a parenthesis has its last
// parenthesised part replaced by the pattern.
QString qtFileFilter(const QString& strFilter) {
    const QStringList parts = strFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        QString pattern = parts.at(i + 1);
        // "*.*" would hide files without an extension outside Windows.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.contains(QLatin1Char('(')) && description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            filters << description.left(open) + QLatin1Char('(') + pattern + QLatin1Char(')');
        } else {
            filters << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
        }
    }
    // A text with no "|" passes through unchanged as a single filter.
    if (filters.isEmpty() && !strFilter.isEmpty()) filters << strFilter;
    return filters.join(QStringLiteral(";;"));
}

QString clsFile::F_GetFileDialog(bool blnOpen, QWidget* parent, const QString& strFilter, const QString& strDefDir,
                                 const QString& strDlgTitle, const QString& strDefExt) const {
    FileDialogRequest request;
    request.open = blnOpen;
    request.filter = qtFileFilter(strFilter);
    request.startDir = strDefDir;
    request.title = strDlgTitle;
    // The default suffix is given only to a save dialog.
    if (!blnOpen) request.defaultSuffix = strDefExt;
    // The whole path is kept: a shortened one would name another file.
    return trimSpaces(dialogs().fileDialog(parent, request));
}
