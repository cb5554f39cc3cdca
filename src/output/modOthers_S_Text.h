#pragma once
// The row writers of the text files: the data writer (CSV with "," or TXT
// with TAB) and the INSERT statement writer. Both read the query forward,
// one row at a time, and write in pieces of a little over 64 K bytes in the
// run's encoding, so memory stays flat whatever the number of rows.
#include "basics/modIdentifiers.h"
#include "output/modOthers_S_Run.h"

#include <QChar>
#include <QString>

// The piece size: text is written once the buffer would take more than this
// many bytes in the file.
inline constexpr qsizetype kOutputPieceBytes = 65536;

OutputResult F_WriteDataFile(const QString& strSQL, const QString& strPath, bool blnHeader, QChar chrSep,
                             const OutputRun& run);
// The table is written as [owner].[name].
OutputResult F_WriteInsertFile(const QString& strSQL, const QString& strPath, const ObjectName& table,
                               const OutputRun& run);
