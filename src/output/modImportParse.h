#pragma once
// Reading a comma- or tab-separated file into rows of fields, as RFC 4180 reads
// them: a field that starts with a double quote runs to its closing quote and
// may hold separators, line breaks and doubled quotes. No screen involved.
#include <QString>
#include <functional>
#include <vector>

struct ImportField {
    QString text;
    bool quoted = false;  // "" is an empty text; an unquoted empty field is missing
};

struct ImportRecord {
    int lineNumber = 0;  // file line on which the record starts, counting every line from 1
    std::vector<ImportField> fields;
};

struct ImportParseResult {
    enum class Status { Parsed, FieldCount, Stopped };
    Status status = Status::Parsed;
    int badLine = 0;  // FieldCount: the file line of the refused record
    std::vector<ImportRecord> records;
};

// Empty lines are skipped, and the first record when blnSkipHeader. Every other
// record must have intColumns fields. blnContinue is asked before each data
// record; answering false stops the parse.
ImportParseResult F_ParseDelimited(const QString& strText, QChar chSep, int intColumns, bool blnSkipHeader,
                                   const std::function<bool()>& blnContinue = {});
