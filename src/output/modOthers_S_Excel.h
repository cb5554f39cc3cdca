#pragma once
// Excel workbooks (.xlsx) written on the client in constant memory: data
// sheets streamed row by row from a query, and design-document sheets of the
// loaded table model. Layouts: heading fill of palette colour 37 (solid),
// thin continuous borders when asked, text columns in text format, the font
// "ＭＳ ゴシック" on every cell. The file appears only when the workbook is
// finished; an abandoned or failed workbook leaves the old file as it was.
// Failures: "読取専用ファイルです。" (number 0) for a read-only file, else the
// file error or the workbook library's error number with its description;
// shown with clsText::F_FailureText.
#include "output/modOthers_S_Run.h"

#include <QString>
#include <QStringList>
#include <memory>

inline const QString kExcelFont = QStringLiteral("ＭＳ ゴシック");
inline constexpr qint64 kExcelMaxRows = 1048576;
inline constexpr qsizetype kExcelMaxCellChars = 32767;
inline constexpr unsigned kExcelHeadingColor = 0x99CCFF;  // palette index 37

// How a workbook keeps its sheets' rows until the file is written: streamed
// to a temporary file per sheet (for data sheets of any size), or held in
// memory (for many small sheets, where a file per sheet costs more).
enum class ExcelRows { Streamed, Held };

class ExcelBook {
public:
    ExcelBook();
    ~ExcelBook();
    ExcelBook(const ExcelBook&) = delete;
    ExcelBook& operator=(const ExcelBook&) = delete;

    // A new workbook that will replace strPath.
    MaybeFailure F_Begin(const QString& strPath, ExcelRows rows = ExcelRows::Streamed);
    // One sheet with the query's rows; row 1 holds the field names with the
    // header flag (filled unless blnPlainHeading). Stops at the sheet's last row.
    // A text longer than a cell holds is cut there and counted in lngCellsCut.
    // A query without rows adds no sheet, unless blnEmptySheet: then the sheet
    // holds its heading only; either way the result is NoData.
    OutputResult F_AddDataSheet(const QString& strSQL, const QString& strSheet, bool blnHeader, bool blnBorder,
                                const OutputRun& run, bool blnPlainHeading = false, bool blnEmptySheet = false);
    // One sheet with the design document of the loaded table model.
    MaybeFailure F_AddDesignSheet(const QString& strSheet, bool blnHeader, bool blnBorder);
    // Writes the file.
    MaybeFailure F_Finish();
    // Drops the workbook; nothing is written.
    void S_Abandon();
    bool F_IsOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\.
QString F_ExcelSheetName(const QString& strName);

// The Excel data writer: one workbook, one sheet. Without rows no file is
// written, unless blnEmptySheet: then the sheet holds the heading alone.
OutputResult F_WriteExcelData(const QString& strSQL, const QString& strPath, bool blnHeader, bool blnBorder,
                              const QString& strSheet, const OutputRun& run, bool blnEmptySheet = false);
// The fast writer: the query's rows under a plain row of field names, no
// borders, as the server's copy into a workbook gave them. Without rows no
// file is written, unless blnEmptySheet: then the sheet holds the field names.
OutputResult F_WriteExcelFast(const QString& strSQL, const QString& strPath, const QString& strSheet,
                              const OutputRun& run, bool blnEmptySheet = false);
// The Excel design-document writer.
MaybeFailure F_WriteExcelDesign(const QString& strPath, const QString& strSheet, bool blnHeader, bool blnBorder);
