#pragma once
// The import file, read twice and never held whole: once through before
// anything is stored, so that a file the reader refuses (a wrong field
// count, an unclosed quote, bytes its encoding cannot read...) stores
// nothing; then record by record into the table (modImportTable.h). A file
// that starts with a UTF-8 byte order mark (Excel's "CSV UTF-8") is UTF-8;
// any other is read in the encoding of the option.
#include "basics/modFailure.h"
#include "output/modImportReader.h"

#include <QFile>
#include <functional>
#include <memory>

// The file open for reading; a missing file gives path + "が見つかりません"
// (number 0), any other failure the file error number.
Outcome<std::unique_ptr<QFile>> F_OpenImportFile(const QString& strPath);

struct ImportCheck {
    enum class Status { Ready, Refused, Stopped };
    Status status = Status::Ready;
    int intRecords = 0;                // Ready: the data records of the file
    std::optional<ImportFault> fault;  // Refused
};

// Reads the whole file through, storing nothing. blnContinue is asked before
// each data record; false stops the check.
Outcome<ImportCheck> F_CheckImportFile(const QString& strPath, const ImportFormat& format,
                                       const std::function<bool()>& blnContinue = {});

// The warning for a file refused before anything was stored: the field-count
// warning as it stands, any other fault followed by "インポートは行いません。".
QString F_ImportRefusalText(const ImportFault& fault);
