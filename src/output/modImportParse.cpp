#include "output/modImportParse.h"

namespace {

class RecordReader {
public:
    RecordReader(const QString& text, QChar sep) : m_text(text), m_sep(sep) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // Reads one record and the line break after it.
    std::vector<ImportField> next() {
        std::vector<ImportField> fields;
        for (;;) {
            fields.push_back(field());
            if (atEnd()) break;
            if (m_text.at(m_pos) == m_sep) {
                ++m_pos;
                continue;
            }
            skipLineBreak();
            break;
        }
        return fields;
    }

private:
    bool atLineBreak() const {
        const QChar ch = m_text.at(m_pos);
        return ch == u'\n' || (ch == u'\r' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\n');
    }

    void skipLineBreak() {
        if (m_text.at(m_pos) == u'\r') ++m_pos;
        ++m_pos;
        ++m_line;
    }

    ImportField field() {
        ImportField result;
        if (!atEnd() && m_text.at(m_pos) == u'"') {
            result.quoted = true;
            ++m_pos;
            while (!atEnd()) {
                const QChar ch = m_text.at(m_pos++);
                if (ch == u'"') {
                    if (!atEnd() && m_text.at(m_pos) == u'"') {
                        result.text += u'"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                if (ch == u'\n') ++m_line;
                result.text += ch;
            }
        }
        // Text after a closing quote, or an unquoted field, runs to the next
        // separator or line break as it stands.
        while (!atEnd() && m_text.at(m_pos) != m_sep && !atLineBreak()) result.text += m_text.at(m_pos++);
        return result;
    }

    const QString& m_text;
    QChar m_sep;
    qsizetype m_pos = 0;
    int m_line = 1;
};

bool isEmptyRecord(const std::vector<ImportField>& fields) {
    return fields.size() == 1 && fields.front().text.isEmpty() && !fields.front().quoted;
}

}  // namespace

ImportParseResult F_ParseDelimited(const QString& strText, QChar chSep, int intColumns, bool blnSkipHeader,
                                   const std::function<bool()>& blnContinue) {
    ImportParseResult result;
    RecordReader reader(strText, chSep);
    while (!reader.atEnd()) {
        ImportRecord record;
        record.lineNumber = reader.line();
        record.fields = reader.next();
        if (record.lineNumber == 1 && blnSkipHeader) continue;
        if (isEmptyRecord(record.fields)) continue;
        if (blnContinue && !blnContinue()) {
            result.status = ImportParseResult::Status::Stopped;
            result.records.clear();
            return result;
        }
        if (int(record.fields.size()) != intColumns) {
            result.status = ImportParseResult::Status::FieldCount;
            result.badLine = record.lineNumber;
            result.records.clear();
            return result;
        }
        result.records.push_back(std::move(record));
    }
    return result;
}
