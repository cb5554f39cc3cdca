/*
 * Opens import files and reads them once through, storing nothing, to count their records or find
 * the fault that refuses them. F_CheckImportFile opens the file through F_OpenImportFile and runs
 * an ImportReader over it. It reports Ready with the record count, Refused with the reader's
 * fault, or Stopped.
 */
#include "output/modImportFile.h"

#include <QFileInfo>

Outcome<std::unique_ptr<QFile>> F_OpenImportFile(const QString& strPath) {
    const QFileInfo info(strPath);
    // An empty path, a missing file and a directory all give number 0.
    if (strPath.isEmpty() || !info.exists() || info.isDir())
        return Failure{0, strPath + QStringLiteral("が見つかりません")};
    auto file = std::make_unique<QFile>(strPath);
    if (!file->open(QIODevice::ReadOnly)) return F_FileFailure(*file);
    return file;
}

Outcome<ImportCheck> F_CheckImportFile(const QString& strPath, const ImportFormat& format,
                                       const std::function<bool()>& blnContinue) {
    Outcome<std::unique_ptr<QFile>> file = F_OpenImportFile(strPath);
    if (!file) return file.failure();
    ImportReader reader(*file.value(), format);
    ImportCheck check;
    ImportRecord record;
    while (reader.F_Next(record)) {
        // Asked before each record is counted; Stopped keeps the count so far.
        if (blnContinue && !blnContinue()) {
            check.status = ImportCheck::Status::Stopped;
            return check;
        }
        ++check.intRecords;
    }
    if (reader.fault()) {
        check.status = ImportCheck::Status::Refused;
        check.fault = reader.fault();
    }
    return check;
}

QString F_ImportRefusalText(const ImportFault& fault) {
    if (fault.kind == ImportFault::Kind::FieldCount) return fault.strText;
    return fault.strText + QStringLiteral("インポートは行いません。") + fault.strHint;
}
