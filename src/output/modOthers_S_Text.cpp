/*
 * Writes delimited data files and INSERT script files from a query. writeRows drives both: it
 * reads rows, asks a line builder to append each row's text to a buffer, and writes the buffer to
 * an OutputFile whenever its encoded size passes kOutputPieceBytes. F_WriteDataFile and
 * F_WriteInsertFile differ only in the header and line builders they hand it. F_RowPercent turns a
 * row index into the progress bar's percent for these writers and for the Excel writer.
 */
#include "output/modOthers_S_Text.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "connection/AdoError.h"
#include "connection/AdoRowReader.h"
#include "output/modOthers_S_File.h"
#include "output/modOthers_S_Values.h"

#include <vector>

// The percent is k*100/(lngTotal-1), so the last expected row gives 100. With lngTotal 5, k=0
// gives 0, k=2 gives 50 and k=4 gives 100. Rows beyond the total stay at 100. A total of 1 counts
// as 2, so its single row gives 0. A total of 0 or less always gives 0.
int F_RowPercent(qint64 k, qint64 lngTotal) {
    const qint64 count = lngTotal == 1 ? 2 : lngTotal;
    if (count <= 1) return 0;
    return int(qMin<qint64>(100, k * 100 / (count - 1)));
}

namespace {

using LineBuilder = std::function<void(const AdoRowReader&, const std::vector<typColumn>&, QString&)>;

// Reads the query row by row and writes each row's line; the header (when
// any) goes first. No row: nothing is touched, unless run.blnEmptyFile.
OutputResult writeRows(const QString& strSQL, const QString& strPath, const OutputRun& run,
                       const std::function<QString(const std::vector<typColumn>&)>& header, const LineBuilder& line) {
    OutputResult result;
    AdoRowReader rs;
    OutputFile file;
    QString buffer;
    try {
        rs.Open(strSQL, run.strConnect.isEmpty() ? gstrConnect : run.strConnect);
        const bool anyRow = rs.Next();
        // The first row is read before the file opens, so a query without rows leaves any existing
        // file untouched.
        if (!anyRow && !run.blnEmptyFile) {
            result.end = OutputEnd::NoData;
            return result;
        }
        std::vector<typColumn> cols;
        for (int i = 0; i < rs.FieldCount(); ++i) cols.push_back(F_FieldColumn(rs.FieldInfo(i)));

        // The file is opened only once the query has given its columns.
        if (MaybeFailure failure = file.F_Open(strPath, run.blnAppend, run.encoding)) {
            result.end = OutputEnd::WriteFailed;
            result.failure = std::move(failure);
            return result;
        }
        buffer = header ? header(cols) : QString();
        buffer.reserve(kOutputPieceBytes + 4096);
        // The piece limit is in encoded bytes, so the header's size is measured in the run's
        // encoding.
        qsizetype bufferBytes = run.encoding.F_ByteLength(buffer);
        qint64 k = 0;
        // The loop starts with the row already read above.
        for (bool more = anyRow; more; more = rs.Next()) {
            if (run.F_Continue && !run.F_Continue()) {
                result.end = OutputEnd::Stopped;
                break;
            }
            const qsizetype lineStart = buffer.size();
            line(rs, cols, buffer);
            // Counted line by line: a whole count per row would cost the buffer's length each time.
            bufferBytes += run.encoding.F_ByteLength(QStringView(buffer).mid(lineStart));
            ++result.lngRows;
            if (bufferBytes > kOutputPieceBytes) {
                if (MaybeFailure failure = file.F_Write(buffer)) {
                    result.end = OutputEnd::WriteFailed;
                    result.failure = std::move(failure);
                    return result;
                }
                buffer.resize(0);  // keeps its room for the next lines
                bufferBytes = 0;
            }
            if (run.S_Progress && run.lngTotal > 0) run.S_Progress(F_RowPercent(k, run.lngTotal));
            ++k;
        }
        // Writes whatever is left in the buffer, then closes the file only if that write
        // succeeded.
        MaybeFailure failure = buffer.isEmpty() ? std::nullopt : file.F_Write(buffer);
        if (!failure) failure = file.F_Close();
        if (failure) {
            result.end = OutputEnd::WriteFailed;
            result.failure = std::move(failure);
        } else if (!anyRow) {
            result.end = OutputEnd::NoData;
        }
    } catch (const AdoError& e) {
        // The rows that came before the failure are written out, so that the
        // file holds exactly the rows the message counts.
        result.end = OutputEnd::QueryFailed;
        result.failure = e.failure();
        result.blnCutShort = result.lngRows > 0;
        // If the query fails before the file opens, the buffer is empty and F_Close does nothing,
        // so no file is made. The database's failure is the one reported.
        if (!buffer.isEmpty()) file.F_Write(buffer);
        file.F_Close();
    }
    return result;
}

}  // namespace

// The header, when asked, quotes every field name with its inner quotes doubled, so a"b becomes
// "a""b". Both the header and each data line end with CR LF. Values are formatted by
// S_AppendDelimitedField.
OutputResult F_WriteDataFile(const QString& strSQL, const QString& strPath, bool blnHeader, QChar chrSep,
                             const OutputRun& run) {
    auto header = [&](const std::vector<typColumn>& cols) {
        QString text;
        if (!blnHeader) return text;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i > 0) text += chrSep;
            QString name = cols[i].strName;
            name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            text += QLatin1Char('"') + name + QLatin1Char('"');
        }
        return text + QStringLiteral("\r\n");
    };
    auto line = [&](const AdoRowReader& rs, const std::vector<typColumn>& cols, QString& out) {
        for (int i = 0; i < int(cols.size()); ++i) {
            if (i > 0) out += chrSep;
            S_AppendDelimitedField(cols[size_t(i)], rs.Value(i), out);
        }
        out += QStringLiteral("\r\n");
    };
    return writeRows(strSQL, strPath, run, header, line);
}

// Writes one INSERT per row into the owner-bracketed table name, with no header. The VALUES list
// has no column list, so it follows the query's column order.
OutputResult F_WriteInsertFile(const QString& strSQL, const QString& strPath, const ObjectName& table,
                               const OutputRun& run) {
    const QString head = QStringLiteral("INSERT INTO ") + F_AddOwnerBracket(table) + QStringLiteral(" VALUES(");
    auto line = [&](const AdoRowReader& rs, const std::vector<typColumn>& cols, QString& out) {
        out += head;
        for (int i = 0; i < int(cols.size()); ++i) {
            if (i > 0) out += QStringLiteral(", ");
            out += F_InsertLiteral(cols[size_t(i)], rs.Value(i));
        }
        out += QStringLiteral(");\r\n");
    };
    return writeRows(strSQL, strPath, run, {}, line);
}
