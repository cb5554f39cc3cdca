#pragma once
// Output file names: the extension of each file type and its adjustment.
#include "basics/modFailure.h"

#include <QString>

// File types of the single-table output screen.
enum class OutputFileType { Csv = 0, Txt = 1, Excel = 2, ExcelFast = 3, Sql = 4 };

QString F_OutputExtension(OutputFileType type);  // "csv", "txt", "xlsx", "sql"
// The save dialog's filter, e.g. "CSVファイル(*.csv)|*.csv".
QString F_OutputFilter(OutputFileType type);
// A path ending in one of the output extensions gets the type's extension
// instead; any other path (blank, no extension, ".html") is left alone.
QString F_AdjustExtension(const QString& strPath, OutputFileType type);
// The path the single-table output screen starts with: the table name,
// double quotes removed, as a file name (F_FileNamePart) with ".csv", in
// strFolder; refused when that would not be a file of the folder.
Outcome<QString> F_DefaultOutputPath(const QString& strFolder, const QString& strTable);
