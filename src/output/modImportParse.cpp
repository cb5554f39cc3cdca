/*
 * Runs ImportReader over an in-memory text. The text becomes UTF-8 bytes in a QBuffer and the
 * format names UTF-8, so the reader decodes exactly what was encoded. Records gather in memory
 * while the reader runs.
 */
#include "output/modImportParse.h"

#include <QBuffer>

ImportParseResult F_ParseDelimited(const QString& strText, QChar chSep, int intColumns, bool blnSkipHeader,
                                   const std::function<bool()>& blnContinue) {
    QByteArray bytes = strText.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ImportFormat format;
    // The separator is passed on as a single byte.
    format.chSeparator = char(chSep.unicode());
    format.intColumns = intColumns;
    format.blnSkipHeader = blnSkipHeader;
    format.encoding = TextEncoding(TextEncoding::Kind::Utf8);
    ImportReader reader(buffer, format);

    ImportParseResult result;
    ImportRecord record;
    while (reader.F_Next(record)) {
        if (blnContinue && !blnContinue()) {
            result.status = ImportParseResult::Status::Stopped;
            // Both stopping and a fault empty the records, so only Parsed carries any.
            result.records.clear();
            return result;
        }
        result.records.push_back(std::move(record));
    }
    if (const auto& fault = reader.fault()) {
        result.status = fault->kind == ImportFault::Kind::FieldCount ? ImportParseResult::Status::FieldCount
                                                                     : ImportParseResult::Status::Refused;
        result.badLine = fault->intLine;
        result.fault = fault;
        result.records.clear();
    }
    return result;
}
