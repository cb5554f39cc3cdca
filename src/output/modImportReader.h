#pragma once
// Reading the records of a comma- or tab-separated file a block at a time, as
// RFC 4180 reads them: a field that starts with a double quote runs to its
// closing quote and may hold separators, line breaks and doubled quotes. The
// reader never guesses what a broken file meant: an unclosed quote, text after
// a closing quote, a record too long or with too many fields, a wrong field
// count or bytes the file's encoding cannot read end the reading with the
// fault and its line, and no part of that record is given out. It holds one
// block and one record at a time, never the file. No screen involved.
#include "basics/TextPieceDecoder.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class QIODevice;

struct ImportField {
    QString text;
    bool quoted = false;  // "" is an empty text; an unquoted empty field is missing
};

struct ImportRecord {
    int lineNumber = 0;  // file line on which the record starts, counting every line from 1
    std::vector<ImportField> fields;
};

// Why the records of a file end before the file does.
struct ImportFault {
    enum class Kind { FieldCount, UnclosedQuote, TextAfterQuote, LongRecord, ManyFields, Undecodable, Unreadable };
    Kind kind = Kind::FieldCount;
    int intLine = 0;  // the file line named; 0 for Unreadable
    QString strText;  // what is wrong, naming the line
    QString strHint;  // Undecodable: how to read the file when it reads in the other encoding
};

struct ImportFormat {
    static constexpr int kAnyFieldCount = -1;
    char chSeparator = ',';  // ',' or '\t'
    int intColumns = kAnyFieldCount;
    bool blnSkipHeader = false;  // the record that starts on line 1 is not data
    TextEncoding encoding;
    // A record longer than this, or with more fields, is refused before it is read whole.
    qint64 lngMaxRecordBytes = 64 * 1024 * 1024;
    int intMaxFields = 4096;
};

// Where an import's records come from, one at a time.
class ImportRecordSource {
public:
    virtual ~ImportRecordSource() = default;
    // The next data record; false at the end, or at the fault that fault() then gives.
    virtual bool F_Next(ImportRecord& record) = 0;
    virtual const std::optional<ImportFault>& fault() const = 0;
};

class ImportReader : public ImportRecordSource {
public:
    static constexpr qsizetype kBlockBytes = 64 * 1024;

    // The device is the caller's, open for reading from the file's start.
    // Empty lines are skipped, and the header when the format says so; every
    // other record must have the format's field count.
    ImportReader(QIODevice& device, ImportFormat format, qsizetype intBlockBytes = kBlockBytes);
    ImportReader(const ImportReader&) = delete;
    ImportReader& operator=(const ImportReader&) = delete;

    bool F_Next(ImportRecord& record) override;
    const std::optional<ImportFault>& fault() const override { return m_fault; }

private:
    bool fill(qsizetype intBytes);
    char at(qsizetype offset) const { return m_buffer.at(m_pos + offset); }
    bool readRecord(ImportRecord& record);
    bool readField(ImportField& field, int intRecordLine);
    bool readQuoted(int intRecordLine, int intFieldLine);
    bool readUnquoted(int intRecordLine);
    bool take(qsizetype intBytes, int intRecordLine, bool blnInQuotes);
    bool isLineBreak(qsizetype offset);
    void skipLineBreak();
    bool fail(ImportFault::Kind kind, int intLine, QString strText, QString strHint = QString());

    QIODevice& m_device;
    ImportFormat m_format;
    qsizetype m_blockBytes;
    QByteArray m_buffer;  // bytes read and not yet taken: m_pos to m_end
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_atEnd = false;
    bool m_started = false;
    int m_line = 1;
    qint64 m_recordBytes = 0;
    QByteArray m_fieldBytes;
    std::optional<TextPieceDecoder> m_decoder;
    std::optional<ImportFault> m_fault;
};

// Records already in memory, as a source.
class ImportRecordList : public ImportRecordSource {
public:
    explicit ImportRecordList(const std::vector<ImportRecord>& records) : m_records(records) {}
    bool F_Next(ImportRecord& record) override;
    const std::optional<ImportFault>& fault() const override { return m_fault; }

private:
    const std::vector<ImportRecord>& m_records;
    size_t m_next = 0;
    std::optional<ImportFault> m_fault;
};
