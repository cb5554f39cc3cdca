// The import reader on any bytes, read with small limits so that every
// refusal is reached. Its promises: the same records and the same refusal
// whatever the size of the blocks it reads; records in file order, within
// the limits and the field count; a file read whole, written again from its
// records, reads back as the same records; and that file cut in an open
// quote gives the same records, then refuses naming the quote's line: the
// rest is never merged into a field.
#include "FuzzInput.h"
#include "output/modImportReader.h"

#include <QBuffer>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

struct Read {
    std::vector<ImportRecord> records;
    std::optional<ImportFault> fault;
};

Read readAll(QByteArray bytes, const ImportFormat& format, qsizetype block) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ImportReader reader(buffer, format, block);
    Read read;
    ImportRecord record;
    while (reader.F_Next(record)) read.records.push_back(record);
    read.fault = reader.fault();
    fuzz::check(!reader.F_Next(record), "nothing follows the end or a refusal");
    return read;
}

bool sameFields(const std::vector<ImportRecord>& a, const std::vector<ImportRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t r = 0; r < a.size(); ++r) {
        if (a[r].fields.size() != b[r].fields.size()) return false;
        for (size_t f = 0; f < a[r].fields.size(); ++f)
            if (a[r].fields[f].text != b[r].fields[f].text || a[r].fields[f].quoted != b[r].fields[f].quoted)
                return false;
    }
    return true;
}

bool sameRead(const Read& a, const Read& b) {
    if (!sameFields(a.records, b.records) || a.fault.has_value() != b.fault.has_value()) return false;
    for (size_t r = 0; r < a.records.size(); ++r)
        if (a.records[r].lineNumber != b.records[r].lineNumber) return false;
    return !a.fault || (a.fault->kind == b.fault->kind && a.fault->intLine == b.fault->intLine &&
                        a.fault->strText == b.fault->strText);
}

// The records as a writer of the format lays them out, in UTF-8 with its mark.
QByteArray written(const std::vector<ImportRecord>& records, char separator) {
    QByteArray out = kUtf8Mark;
    for (const ImportRecord& record : records) {
        for (size_t f = 0; f < record.fields.size(); ++f) {
            if (f > 0) out += separator;
            const ImportField& field = record.fields[f];
            if (!field.quoted) {
                out += field.text.toUtf8();
                continue;
            }
            QString text = field.text;
            text.replace(u'"', QStringLiteral("\"\""));
            out += '"' + text.toUtf8() + '"';
        }
        out += "\r\n";
    }
    return out;
}

void checkPromises(const Read& read, const ImportFormat& format) {
    int line = 0;
    for (const ImportRecord& record : read.records) {
        fuzz::check(record.lineNumber > line, "records come in file order");
        line = record.lineNumber;
        fuzz::check(!record.fields.empty() && int(record.fields.size()) <= format.intMaxFields,
                    "a record has fields within the limit");
        if (format.intColumns != ImportFormat::kAnyFieldCount)
            fuzz::check(int(record.fields.size()) == format.intColumns, "every record has the column count");
        qint64 chars = 0;
        for (const ImportField& field : record.fields) chars += field.text.size();
        // A character takes at least one byte of the file and at most two UTF-16 units for four.
        fuzz::check(chars <= format.lngMaxRecordBytes, "a record is within the length limit");
    }
    if (read.fault && read.fault->kind != ImportFault::Kind::Unreadable)
        fuzz::check(read.fault->intLine >= line && !read.fault->strText.isEmpty(),
                    "a refusal names a line at or after the records read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    ImportFormat format;
    format.chSeparator = in.ConsumeBool() ? '\t' : ',';
    format.blnSkipHeader = in.ConsumeBool();
    format.encoding = TextEncoding(TextEncoding::Kind(in.ConsumeIntegralInRange(0, 2)));
    format.intColumns = in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 6) : ImportFormat::kAnyFieldCount;
    format.intMaxFields = in.ConsumeIntegralInRange(1, 8);
    format.lngMaxRecordBytes = in.ConsumeIntegralInRange(1, 80);
    const qsizetype block = in.ConsumeIntegralInRange(1, 9);
    const QByteArray bytes = fuzz::rest(in);

    const Read read = readAll(bytes, format, ImportReader::kBlockBytes);
    fuzz::check(sameRead(read, readAll(bytes, format, block)), "the block size changes nothing");
    checkPromises(read, format);
    if (read.fault) return 0;

    // Written again: the same records, whatever the limits of the first read.
    ImportFormat again = format;
    again.blnSkipHeader = false;
    again.intMaxFields = ImportFormat().intMaxFields;
    again.lngMaxRecordBytes = ImportFormat().lngMaxRecordBytes;
    const QByteArray file = written(read.records, format.chSeparator);
    const Read reread = readAll(file, again, block);
    fuzz::check(!reread.fault, "a file written from records reads");
    fuzz::check(sameFields(reread.records, read.records), "a file written from records reads as those records");

    // Cut in an open quote: the records before it, then the refusal.
    const Read cut = readAll(file + "\"x\r\ny" + format.chSeparator, again, block);
    fuzz::check(sameFields(cut.records, read.records), "the records before an open quote are whole");
    fuzz::check(cut.fault && cut.fault->kind == ImportFault::Kind::UnclosedQuote &&
                    cut.fault->intLine == int(file.count('\n')) + 1,
                "an open quote is refused naming its line");
    return 0;
}
