/*
 * Writes .xlsx workbooks with libxlsxwriter into a ".part" file beside the target, which replaces
 * the target only when the workbook finishes. ExcelBook keeps its state in Impl: the open
 * workbook, the target and part paths, a cache of cell formats keyed by FormatBits masks, and the
 * lower-cased names of the sheets already added. Calls go F_Begin, then any number of
 * F_AddDataSheet or F_AddDesignSheet, then F_Finish or S_Abandon; the destructor abandons whatever
 * is still open. Data sheets read rows from an AdoRowReader and pick a cell kind for each value,
 * and writeOneSheet wraps the one-sheet writers around that sequence.
 */
#include "output/modOthers_S_Excel.h"

#include "basics/modCommon.h"
#include "catalogue/modTableModel.h"
#include "connection/AdoError.h"
#include "connection/AdoRowReader.h"
#include "data/modMaster_S.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_File.h"
#include "output/modOthers_S_Values.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>

namespace {

// Bits ORed into one mask, which is both the format's recipe and its key in the cache, so each
// distinct combination makes one lxw_format per workbook.
enum FormatBits {
    Heading = 1,
    Border = 2,
    TextFormat = 4,
    DateOnly = 8,
    DateTime = 16,
    DateTimeMs = 32,
    Centred = 64,
    PlainHeading = 128,
};

// The library's error number becomes the failure number, and lxw_strerror's text becomes its
// description.
Failure lxwFailure(lxw_error err) { return Failure{long(err), QString::fromUtf8(lxw_strerror(err))}; }

// Exact in a double: Excel keeps 15 significant digits, longer numbers go as text.
bool fitsNumber(const QString& plain) {
    int digits = 0;
    bool leading = true;
    for (QChar ch : plain) {
        if (!ch.isDigit()) continue;
        if (leading && ch == u'0') continue;
        leading = false;
        ++digits;
    }
    return digits <= 15;
}

}  // namespace

// path is the file to replace and partPath the file the library actually writes. formats and
// sheetNames belong to the current workbook and are emptied whenever it closes. font holds the
// UTF-8 bytes of kExcelFont for the workbook's whole life.
struct ExcelBook::Impl {
    lxw_workbook* book = nullptr;
    QString path;
    QString partPath;
    std::map<int, lxw_format*> formats;
    QSet<QString> sheetNames;
    QByteArray font = kExcelFont.toUtf8();

    // Returns the cached format for a mask, or builds it once. Every format gets the font, which
    // is why even mask 0 is a real format and not null.
    lxw_format* format(int bits) {
        auto it = formats.find(bits);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(book);
        format_set_font_name(f, font.constData());
        if (bits & Heading) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, kExcelHeadingColor);
        }
        if (bits & Border) format_set_border(f, LXW_BORDER_THIN);
        if (bits & TextFormat) format_set_num_format(f, "@");
        if (bits & DateOnly) format_set_num_format(f, "yyyy/mm/dd");
        if (bits & DateTime) format_set_num_format(f, "yyyy/mm/dd hh:mm:ss");
        if (bits & DateTimeMs) format_set_num_format(f, "yyyy/mm/dd hh:mm:ss.000");
        if (bits & Centred) format_set_align(f, LXW_ALIGN_CENTER);
        formats.emplace(bits, f);
        return f;
    }

    // Sheet names are compared case-insensitively, so they are stored lower-cased. On a clash the
    // cleaned name gets "(2)", "(3)" and so on, with its start cut so that the whole stays within
    // 31 characters. For example, a 31-character name used twice becomes its first 28 characters
    // plus "(2)". A null return means the library refused the name, and callers check for it.
    lxw_worksheet* addSheet(const QString& name) {
        QString unique = F_ExcelSheetName(name);
        for (int n = 2; sheetNames.contains(unique.toLower()); ++n) {
            const QString suffix = QStringLiteral("(%1)").arg(n);
            unique = F_ExcelSheetName(name).left(31 - suffix.size()) + suffix;
        }
        sheetNames.insert(unique.toLower());
        return workbook_add_worksheet(book, unique.toUtf8().constData());
    }

    // Closes even an unwanted workbook, because closing is what ends the library's workbook. It
    // then deletes the part file, leaving the target untouched, and empties the state so the same
    // Impl can begin again.
    void drop() {
        if (book) {
            // The library writes only on close; what it writes is the part file, removed below.
            workbook_close(book);
            book = nullptr;
        }
        if (!partPath.isEmpty()) QFile::remove(partPath);
        partPath.clear();
        formats.clear();
        sheetNames.clear();
    }
};

// Each of the seven characters in the list, and an apostrophe at either end, becomes '_'. An empty
// name becomes "Sheet1", and the result is cut to 31 characters.
QString F_ExcelSheetName(const QString& strName) {
    QString name = strName;
    for (QChar bad : QStringLiteral("[]:*?/\\")) name.replace(bad, u'_');
    if (name.startsWith(u'\'')) name[0] = u'_';
    if (name.endsWith(u'\'')) name[name.size() - 1] = u'_';
    if (name.isEmpty()) name = QStringLiteral("Sheet1");
    return name.left(31);
}

ExcelBook::ExcelBook() : d(std::make_unique<Impl>()) {}
// An unfinished workbook is dropped here, so it leaves no part file behind.
ExcelBook::~ExcelBook() { d->drop(); }

bool ExcelBook::F_IsOpen() const { return d->book != nullptr; }

// Drops any earlier workbook first. It then creates or truncates the part file with QFile, so a
// folder or file that cannot be written comes back as a file failure at once. On that failure
// partPath is cleared, so drop will not delete a file it did not make.
MaybeFailure ExcelBook::F_Begin(const QString& strPath, ExcelRows rows) {
    d->drop();
    if (F_IsReadOnlyFile(strPath)) return Failure{0, QStringLiteral("読取専用ファイルです。")};
    d->path = strPath;
    d->partPath = strPath + QStringLiteral(".part");
    {
        QFile probe(d->partPath);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            d->partPath.clear();
            return F_FileFailure(probe);
        }
    }
    lxw_workbook_options options{};
    // Streamed sets constant_memory, so rows go to temporary files under the system temp folder;
    // Held keeps every row in memory until close.
    options.constant_memory = rows == ExcelRows::Streamed ? LXW_TRUE : LXW_FALSE;
    const QByteArray tmp = QDir::tempPath().toUtf8();
    options.tmpdir = const_cast<char*>(tmp.constData());
    const QByteArray file = QFile::encodeName(d->partPath);
    d->book = workbook_new_opt(file.constData(), &options);
    // A null workbook is reported as a memory failure, and drop deletes the probe's part file.
    if (!d->book) {
        d->drop();
        return lxwFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    return std::nullopt;
}

// A workbook with no sheet gets an empty "Sheet1" before closing. Closing writes the part file. On
// a library error the part is deleted; otherwise the target is removed first, because
// QFile::rename does not overwrite an existing file, and the part is renamed onto it. If the
// rename fails, the part's error is returned and the part is deleted.
MaybeFailure ExcelBook::F_Finish() {
    if (!d->book) return lxwFailure(LXW_ERROR_NULL_PARAMETER_IGNORED);
    if (d->sheetNames.isEmpty()) d->addSheet(QStringLiteral("Sheet1"));
    const lxw_error err = workbook_close(d->book);
    d->book = nullptr;
    d->formats.clear();
    d->sheetNames.clear();
    if (err != LXW_NO_ERROR) {
        QFile::remove(d->partPath);
        d->partPath.clear();
        return lxwFailure(err);
    }
    QFile::remove(d->path);
    QFile part(d->partPath);
    const bool moved = part.rename(d->path);
    d->partPath.clear();
    if (!moved) {
        const Failure failure = F_FileFailure(part);
        part.remove();
        return failure;
    }
    return std::nullopt;
}

void ExcelBook::S_Abandon() { d->drop(); }

// Reads the first row before making any sheet, so a query without rows and without blnEmptySheet
// leaves the workbook as it was. An AdoError ends the run as QueryFailed, and blnCutShort tells
// whether rows had already reached the sheet.
OutputResult ExcelBook::F_AddDataSheet(const QString& strSQL, const QString& strSheet, bool blnHeader, bool blnBorder,
                                       const OutputRun& run, bool blnPlainHeading, bool blnEmptySheet) {
    OutputResult result;
    AdoRowReader rs;
    try {
        rs.Open(strSQL, run.strConnect.isEmpty() ? gstrConnect : run.strConnect);
        const bool anyRow = rs.Next();
        if (!anyRow && !blnEmptySheet) {
            result.end = OutputEnd::NoData;
            return result;
        }
        std::vector<typColumn> cols;
        for (int i = 0; i < rs.FieldCount(); ++i) cols.push_back(F_FieldColumn(rs.FieldInfo(i)));
        lxw_worksheet* sheet = d->addSheet(strSheet);
        // A refused sheet name is reported with the library's "name already used" error.
        if (!sheet) {
            result.end = OutputEnd::WriteFailed;
            result.failure = lxwFailure(LXW_ERROR_SHEETNAME_ALREADY_USED);
            return result;
        }
        const int border = blnBorder ? Border : 0;
        // Empty cells take the font too.
        worksheet_set_column(sheet, 0, lxw_col_t(qMax<int>(0, int(cols.size()) - 1)), LXW_DEF_COL_WIDTH, d->format(0));
        lxw_row_t row = 0;
        if (blnHeader) {
            lxw_format* f = d->format((blnPlainHeading ? 0 : Heading) | border);
            for (int c = 0; c < int(cols.size()); ++c)
                worksheet_write_string(sheet, row, lxw_col_t(c), cols[size_t(c)].strName.toUtf8().constData(), f);
            ++row;
        }
        // Reached only with blnEmptySheet: the heading (when asked) is already on the sheet, and
        // the result says NoData.
        if (!anyRow) {
            result.end = OutputEnd::NoData;
            return result;
        }
        // Excel refuses a longer cell text: it is cut there, and counted for the message.
        const auto writeText = [&](lxw_row_t r, lxw_col_t c, const QString& text, lxw_format* f) {
            if (text.size() <= kExcelMaxCellChars)
                return worksheet_write_string(sheet, r, c, text.toUtf8().constData(), f);
            qsizetype keep = kExcelMaxCellChars;
            if (text.at(keep - 1).isHighSurrogate()) --keep;
            ++result.lngCellsCut;
            return worksheet_write_string(sheet, r, c, text.left(keep).toUtf8().constData(), f);
        };
        // k numbers data rows from 0 for F_RowPercent, while row also counts the heading line.
        qint64 k = 0;
        do {
            if (run.F_Continue && !run.F_Continue()) {
                result.end = OutputEnd::Stopped;
                break;
            }
            // row is the next sheet row, heading included. Once it reaches 1048576, the current
            // row and every row the reader still gives are counted into lngLeftOut instead of
            // being written.
            if (qint64(row) >= kExcelMaxRows) {
                result.end = OutputEnd::RowsLeftOut;
                result.lngLeftOut = 1;
                while (rs.Next()) ++result.lngLeftOut;
                break;
            }
            for (int c = 0; c < int(cols.size()); ++c) {
                const typColumn& col = cols[size_t(c)];
                const QVariant& v = rs.Value(c);
                const lxw_col_t xc = lxw_col_t(c);
                // A null or absent value leaves the cell empty; a blank cell is written only so
                // that its border shows.
                const std::optional<QString> text = F_OutputText(col, v);
                lxw_error err = LXW_NO_ERROR;
                if (!text) {
                    if (blnBorder) err = worksheet_write_blank(sheet, row, xc, d->format(border));
                } else if (F_IsTextColumn(col)) {
                    err = writeText(row, xc, *text, d->format(TextFormat | border));
                } else if (v.typeId() == QMetaType::Bool) {
                    err = worksheet_write_boolean(sheet, row, xc, v.toBool(), d->format(border));
                } else if (v.typeId() == QMetaType::QDateTime && v.toDateTime().date().year() >= 1900) {
                    const QDateTime dt = v.toDateTime();
                    lxw_datetime x{dt.date().year(),   dt.date().month(),
                                   dt.date().day(),    dt.time().hour(),
                                   dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                    // A time of 13:05:00.250 takes DateTimeMs, 00:00:00.000 takes DateOnly, and
                    // 13:05:00.000 takes DateTime.
                    const int kind = dt.time().msec() != 0      ? DateTimeMs
                                     : dt.time() == QTime(0, 0) ? DateOnly
                                                                : DateTime;
                    err = worksheet_write_datetime(sheet, row, xc, &x, d->format(kind | border));
                } else if (col.intInputClass == InputClass::Numeric && col.intAdoType != AdoType::Guid &&
                           fitsNumber(*text)) {
                    bool ok = false;
                    const double number = v.typeId() == QMetaType::QString ? text->toDouble(&ok) : v.toDouble(&ok);
                    err = ok ? worksheet_write_number(sheet, row, xc, number, d->format(border))
                             : writeText(row, xc, *text, d->format(border));
                } else {
                    err = writeText(row, xc, *text, d->format(border));
                }
                // The first failed cell ends the sheet as WriteFailed; the caller then abandons
                // the workbook.
                if (err != LXW_NO_ERROR) {
                    result.end = OutputEnd::WriteFailed;
                    result.failure = lxwFailure(err);
                    return result;
                }
            }
            ++row;
            ++result.lngRows;
            if (run.S_Progress && run.lngTotal > 0) run.S_Progress(F_RowPercent(k, run.lngTotal));
            ++k;
        } while (rs.Next());
    } catch (const AdoError& e) {
        result.end = OutputEnd::QueryFailed;
        result.failure = e.failure();
        result.blnCutShort = result.lngRows > 0;
    }
    return result;
}

// Writes one row per model column, from index 0 through gintColumnMax, ten cells each from
// F_DesignCells. Column widths are set only with the heading; otherwise all ten columns get the
// default width, just so empty cells carry the font.
MaybeFailure ExcelBook::F_AddDesignSheet(const QString& strSheet, bool blnHeader, bool blnBorder) {
    if (!d->book) return lxwFailure(LXW_ERROR_NULL_PARAMETER_IGNORED);
    lxw_worksheet* sheet = d->addSheet(strSheet);
    if (!sheet) return lxwFailure(LXW_ERROR_SHEETNAME_ALREADY_USED);
    // One width per heading, in Excel's character units.
    static const double widths[] = {4, 15, 17, 5, 5, 6.5, 6.5, 10, 5, 20};
    const int border = blnBorder ? Border : 0;
    lxw_row_t row = 0;
    if (blnHeader) {
        for (int c = 0; c < 10; ++c) worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], d->format(0));
        const QStringList headings = F_DesignHeadings();
        for (int c = 0; c < 10; ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c), headings[c].toUtf8().constData(),
                                   d->format(Heading | Centred | border));
        ++row;
    } else {
        worksheet_set_column(sheet, 0, 9, LXW_DEF_COL_WIDTH, d->format(0));
    }
    // A gintColumnMax of -1 writes no rows.
    for (int i = 0; i <= gintColumnMax; ++i, ++row) {
        const QStringList cells = F_DesignCells(i);
        for (int c = 0; c < 10; ++c) {
            const int centred = (c == 5 || c == 6) ? Centred : 0;
            lxw_format* f = d->format(border | centred);
            const bool number = c == 0 || c == 3 || (c == 4 && !cells[c].isEmpty());
            lxw_error err;
            if (number)
                err = worksheet_write_number(sheet, row, lxw_col_t(c), cells[c].toDouble(), f);
            else if (cells[c].isEmpty())
                err = blnBorder ? worksheet_write_blank(sheet, row, lxw_col_t(c), f) : LXW_NO_ERROR;
            else
                err = worksheet_write_string(sheet, row, lxw_col_t(c), cells[c].toUtf8().constData(), f);
            if (err != LXW_NO_ERROR) return lxwFailure(err);
        }
    }
    return std::nullopt;
}

namespace {

// After the data sheet, the workbook is finished for Written, Stopped and RowsLeftOut, and for
// NoData when blnEmptySheet asked for a heading-only file. Any other outcome abandons it, so the
// target stays as it was. lngRows is zeroed in that case, so a cut-short report says the file was
// neither created nor replaced.
OutputResult writeOneSheet(const QString& strSQL, const QString& strPath, bool blnHeader, bool blnBorder,
                           const QString& strSheet, const OutputRun& run, bool blnPlain, bool blnEmptySheet) {
    // The query goes first, so that an empty result creates nothing.
    ExcelBook book;
    OutputResult result;
    // A part file that cannot be made is reported as WriteFailed before the query runs.
    if (const MaybeFailure failure = book.F_Begin(strPath)) {
        result.end = OutputEnd::WriteFailed;
        result.failure = failure;
        return result;
    }
    result = book.F_AddDataSheet(strSQL, strSheet, blnHeader, blnBorder, run, blnPlain, blnEmptySheet);
    if (result.end == OutputEnd::Written || result.end == OutputEnd::Stopped || result.end == OutputEnd::RowsLeftOut ||
        (result.end == OutputEnd::NoData && blnEmptySheet)) {
        if (const MaybeFailure failure = book.F_Finish()) {
            result.end = OutputEnd::WriteFailed;
            result.failure = failure;
        }
    } else {
        // Nothing of the rows read reaches the file.
        book.S_Abandon();
        result.lngRows = 0;
    }
    return result;
}

}  // namespace

OutputResult F_WriteExcelData(const QString& strSQL, const QString& strPath, bool blnHeader, bool blnBorder,
                              const QString& strSheet, const OutputRun& run, bool blnEmptySheet) {
    // The standard writer: filled heading row and, with blnBorder, borders on every written cell.
    return writeOneSheet(strSQL, strPath, blnHeader, blnBorder, strSheet, run, false, blnEmptySheet);
}

OutputResult F_WriteExcelFast(const QString& strSQL, const QString& strPath, const QString& strSheet,
                              const OutputRun& run, bool blnEmptySheet) {
    // Always writes a plain, unfilled heading row and no borders.
    return writeOneSheet(strSQL, strPath, true, false, strSheet, run, true, blnEmptySheet);
}

// Uses Held rows, because a design sheet has one row per column of the model. A failed sheet
// abandons the workbook, so the target stays untouched.
MaybeFailure F_WriteExcelDesign(const QString& strPath, const QString& strSheet, bool blnHeader, bool blnBorder) {
    ExcelBook book;
    if (MaybeFailure failure = book.F_Begin(strPath, ExcelRows::Held)) return failure;
    if (MaybeFailure failure = book.F_AddDesignSheet(strSheet, blnHeader, blnBorder)) {
        book.S_Abandon();
        return failure;
    }
    return book.F_Finish();
}
