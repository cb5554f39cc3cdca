/*
 * Maps the output file types to extensions and save-dialog filters, swaps known output extensions,
 * and builds the default output path from a table name.
 */
#include "output/modOthers_S_Path.h"

#include "basics/modFileName.h"

#include <QStringList>

QString F_OutputExtension(OutputFileType type) {
    switch (type) {
        case OutputFileType::Csv:
            return QStringLiteral("csv");
        case OutputFileType::Txt:
            return QStringLiteral("txt");
        case OutputFileType::Excel:
        case OutputFileType::ExcelFast:
            return QStringLiteral("xlsx");
        case OutputFileType::Sql:
            return QStringLiteral("sql");
    }
    return {};
}

QString F_OutputFilter(OutputFileType type) {
    const QString ext = F_OutputExtension(type);
    // "xlsx" is shown as "EXCEL"; every other kind is its extension upper-cased.
    const QString kind = ext == QLatin1String("xlsx") ? QStringLiteral("EXCEL") : ext.toUpper();
    return kind + QStringLiteral("ファイル(*.") + ext + QStringLiteral(")|*.") + ext;
}

QString F_AdjustExtension(const QString& strPath, OutputFileType type) {
    if (strPath.trimmed().isEmpty()) return strPath;
    const qsizetype dot = strPath.lastIndexOf(u'.');
    // A dot before the last '/' belongs to a folder name, so a path such as "out.v2/list" is left
    // alone.
    if (dot < 0 || dot < strPath.lastIndexOf(u'/')) return strPath;
    static const QStringList known = {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xls"),
                                      QStringLiteral("xlsx"), QStringLiteral("sql")};
    // Matching ignores case and includes "xls". For example, "a/Report.CSV" with Excel becomes
    // "a/Report.xlsx", and "a/old.xls" also becomes "a/old.xlsx".
    if (!known.contains(strPath.mid(dot + 1).toLower())) return strPath;
    return strPath.left(dot + 1) + F_OutputExtension(type);
}

Outcome<QString> F_DefaultOutputPath(const QString& strFolder, const QString& strTable) {
    QString name = strTable;
    // Double quotes are removed before F_FileNamePart, which then makes the rest of the name
    // usable as a file name.
    name.remove(u'"');
    return F_FileInFolder(strFolder, F_FileNamePart(name) + QStringLiteral(".csv"));
}
