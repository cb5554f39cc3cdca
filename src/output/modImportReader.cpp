/*
 * Reads delimited records from a QIODevice through a buffer of one block plus a few bytes. F_Next
 * starts lazily: it sizes the buffer, checks for a UTF-8 mark and builds the decoder, then loops
 * readRecord. readRecord calls readField, which hands each field to readQuoted or readUnquoted,
 * and both move bytes into m_fieldBytes through take. A fault set through fail is kept, so every
 * later F_Next returns false. m_line counts every line, including those inside quoted fields.
 */
#include "output/modImportReader.h"

#include <QIODevice>
#include <QLocale>
#include <cstring>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
// Room past one block, so that after sliding, fill can hold a few bytes ahead of the position.
constexpr qsizetype kLookAhead = 4;  // the byte order mark, or a CR and what follows it
constexpr qint64 kMiB = 1024 * 1024;

QString sizeText(qint64 bytes) {
    // 64 MiB shows as '64MB'; a size that is not a whole number of MiB is given in bytes.
    return bytes % kMiB == 0 ? QStringLiteral("%1MB").arg(bytes / kMiB) : QStringLiteral("%1バイト").arg(bytes);
}

bool isEmptyRecord(const std::vector<ImportField>& fields) {
    // An empty line reads as one unquoted empty field. A line holding only a pair of quotes is
    // quoted, so it stays a record.
    return fields.size() == 1 && fields.front().text.isEmpty() && !fields.front().quoted;
}

}  // namespace

ImportReader::ImportReader(QIODevice& device, ImportFormat format, qsizetype intBlockBytes)
    : m_device(device), m_format(std::move(format)), m_blockBytes(qMax<qsizetype>(1, intBlockBytes)) {}

bool ImportReader::fail(ImportFault::Kind kind, int intLine, QString strText, QString strHint) {
    m_fault = ImportFault{kind, intLine, std::move(strText), std::move(strHint)};
    return false;
}

// At least intBytes bytes not yet taken, unless the file ends first (or
// cannot be read, which sets the fault).
bool ImportReader::fill(qsizetype intBytes) {
    while (m_end - m_pos < intBytes) {
        // Returning false without a fault means the file ended; callers tell the two apart by
        // m_fault.
        if (m_atEnd || m_fault) return false;
        if (m_pos > 0) {
            const qsizetype left = m_end - m_pos;
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(left));
            m_pos = 0;
            m_end = left;
        }
        const qint64 got = m_device.read(m_buffer.data() + m_end, qMin<qint64>(m_blockBytes, m_buffer.size() - m_end));
        if (got < 0)
            return fail(ImportFault::Kind::Unreadable, 0,
                        QStringLiteral("ファイルを読み込めませんでした。(%1)").arg(m_device.errorString()));
        // A read of zero bytes marks the end, and fill never reads again.
        if (got == 0) m_atEnd = true;
        m_end += qsizetype(got);
    }
    return true;
}

bool ImportReader::isLineBreak(qsizetype offset) {
    if (!fill(offset + 1)) return false;
    if (at(offset) == '\n') return true;
    // A CR counts as a line break only when an LF follows it.
    return at(offset) == '\r' && fill(offset + 2) && at(offset + 1) == '\n';
}

void ImportReader::skipLineBreak() {
    // Called where a line break starts: it steps over CRLF or LF and counts the line.
    if (at(0) == '\r') ++m_pos;
    ++m_pos;
    ++m_line;
}

// Moves intBytes bytes into the field, refusing the record once it grows
// beyond its limit, before the bytes are held.
bool ImportReader::take(qsizetype intBytes, int intRecordLine, bool blnInQuotes) {
    // Counted before the bytes are appended, so a record over the limit is refused before
    // m_fieldBytes grows past it. Separators and quotes count too.
    m_recordBytes += intBytes;
    if (m_recordBytes > m_format.lngMaxRecordBytes) {
        QString text = QStringLiteral("%1行目から始まるデータが%2を超えています。")
                           .arg(intRecordLine)
                           .arg(sizeText(m_format.lngMaxRecordBytes));
        if (blnInQuotes) text += QStringLiteral("引用符(\")が閉じていない可能性があります。");
        return fail(ImportFault::Kind::LongRecord, intRecordLine, text);
    }
    m_fieldBytes.append(m_buffer.constData() + m_pos, intBytes);
    m_pos += intBytes;
    return true;
}

// To the next separator or line break; a CR alone belongs to the field.
bool ImportReader::readUnquoted(int intRecordLine) {
    const char sep = m_format.chSeparator;
    for (;;) {
        if (!fill(1)) return !m_fault;
        const char* p = m_buffer.constData() + m_pos;
        const qsizetype available = m_end - m_pos;
        qsizetype run = 0;
        while (run < available && p[run] != sep && p[run] != '\n' && p[run] != '\r') ++run;
        if (run > 0 && !take(run, intRecordLine, false)) return false;
        if (run == available) continue;
        // A separator, an LF or a CRLF ends the field and stays unread. A lone CR is taken as
        // data, so a CR between a and b stays in the field.
        if (at(0) != '\r' || isLineBreak(0)) return true;
        if (m_fault || !take(1, intRecordLine, false)) return false;
    }
}

// From the opening quote to the closing one; after it only a separator, a
// line break or the end of the file may come.
bool ImportReader::readQuoted(int intRecordLine, int intFieldLine) {
    ++m_pos;
    ++m_recordBytes;
    for (;;) {
        if (!fill(1)) {
            if (m_fault) return false;
            // The unclosed quote is named by the line where the field began, not the record's
            // first line.
            return fail(ImportFault::Kind::UnclosedQuote, intFieldLine,
                        QStringLiteral("%1行目で始まる項目の引用符(\")が閉じていません。").arg(intFieldLine));
        }
        const char* p = m_buffer.constData() + m_pos;
        const qsizetype available = m_end - m_pos;
        qsizetype run = 0;
        while (run < available && p[run] != '"' && p[run] != '\n') ++run;
        if (run > 0 && !take(run, intRecordLine, true)) return false;
        if (run == available) continue;
        if (at(0) == '\n') {
            // An LF inside quotes belongs to the field, a CR before it having been taken in the
            // run, and it counts a line so later line numbers stay right.
            if (!take(1, intRecordLine, true)) return false;
            ++m_line;
            continue;
        }
        ++m_pos;  // a doubled quote stands for one; any other is the closing one
        ++m_recordBytes;
        // In a doubled quote the first is skipped and the second is taken, so the field text a""b
        // gives a"b.
        if (fill(1) && at(0) == '"') {
            if (!take(1, intRecordLine, true)) return false;
            continue;
        }
        // fill failing here means either the end of the file, making this the closing quote, or a
        // fault.
        if (m_fault) return false;
        break;
    }
    if (!fill(1)) return !m_fault;
    if (at(0) == m_format.chSeparator || isLineBreak(0)) return true;
    if (m_fault) return false;
    // The line named is that of the closing quote; a field such as "a"b is refused.
    return fail(ImportFault::Kind::TextAfterQuote, m_line,
                QStringLiteral("%1行目で、引用符(\")で囲まれた項目の閉じる引用符の後に区切り以外の文字があります。")
                    .arg(m_line));
}

bool ImportReader::readField(ImportField& field, int intRecordLine) {
    // A field of many megabytes does not keep its room for the small ones after it.
    if (m_fieldBytes.capacity() > kMiB) m_fieldBytes = QByteArray();
    m_fieldBytes.clear();
    const int fieldLine = m_line;
    // Only a leading quote makes a quoted field; a quote later in the field is plain text.
    const bool quoted = fill(1) && at(0) == '"';
    if (m_fault) return false;
    if (!(quoted ? readQuoted(intRecordLine, fieldLine) : readUnquoted(intRecordLine))) return false;
    // Decoding happens only once all the field's bytes are gathered, so a character split across
    // two blocks is decoded whole.
    std::optional<QString> text = m_decoder->F_Decode(m_fieldBytes);
    if (!text) {
        const int line = m_decoder->F_BadLine(m_fieldBytes, fieldLine);
        return fail(ImportFault::Kind::Undecodable, line, m_decoder->F_RefusalText(line),
                    m_decoder->F_RefusalHint(m_fieldBytes));
    }
    field.text = std::move(*text);
    field.quoted = quoted;
    return true;
}

bool ImportReader::readRecord(ImportRecord& record) {
    m_recordBytes = 0;
    for (;;) {
        // Checked before each field, so a record may hold intMaxFields fields but not one more.
        // The English locale groups the figure, so 4096 shows as '4,096'.
        if (int(record.fields.size()) >= m_format.intMaxFields)
            return fail(ImportFault::Kind::ManyFields, record.lineNumber,
                        QStringLiteral("%1行目のデータの項目数が%2を超えています。")
                            .arg(record.lineNumber)
                            .arg(QLocale(QLocale::English).toString(m_format.intMaxFields)));
        ImportField field;
        if (!readField(field, record.lineNumber)) return false;
        record.fields.push_back(std::move(field));
        // The file may end after the last field without a line break.
        if (!fill(1)) return !m_fault;
        if (at(0) != m_format.chSeparator) {
            skipLineBreak();
            return true;
        }
        // A trailing separator leaves one more, empty field, so 'a,' gives two fields.
        ++m_pos;
        ++m_recordBytes;
    }
}

bool ImportReader::F_Next(ImportRecord& record) {
    if (m_fault) return false;
    if (!m_started) {
        m_started = true;
        m_buffer.resize(m_blockBytes + kLookAhead);
        // A file shorter than the mark reads as unmarked.
        const bool marked = fill(kUtf8Mark.size()) && m_buffer.sliced(m_pos, kUtf8Mark.size()) == kUtf8Mark;
        if (m_fault) return false;
        if (marked) m_pos += kUtf8Mark.size();
        m_decoder.emplace(m_format.encoding, marked);
    }
    for (;;) {
        if (!fill(1)) return false;
        record.lineNumber = m_line;
        record.fields.clear();
        if (!readRecord(record)) return false;
        if (record.lineNumber == 1 && m_format.blnSkipHeader) continue;
        if (isEmptyRecord(record.fields)) continue;
        if (m_format.intColumns != ImportFormat::kAnyFieldCount && int(record.fields.size()) != m_format.intColumns)
            return fail(
                ImportFault::Kind::FieldCount, record.lineNumber,
                QString::number(record.lineNumber) + QStringLiteral("行目のデータがカラム数と異なっています！"));
        return true;
    }
}

bool ImportRecordList::F_Next(ImportRecord& record) {
    // Hands out copies in order and never sets a fault.
    if (m_next >= m_records.size()) return false;
    record = m_records[m_next++];
    return true;
}
