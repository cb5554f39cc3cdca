#pragma once
// The records of a comma- or tab-separated text already in memory, all at
// once, read as ImportReader reads a file. For texts a program builds itself
// (tests, benchmarks); files are read record by record (modImportReader.h).
#include "output/modImportReader.h"

#include <QString>
#include <functional>
#include <vector>

struct ImportParseResult {
    enum class Status { Parsed, FieldCount, Refused, Stopped };
    Status status = Status::Parsed;
    int badLine = 0;                    // FieldCount, Refused: the file line named
    std::optional<ImportFault> fault;   // FieldCount, Refused
    std::vector<ImportRecord> records;  // Parsed only
};

// Empty lines are skipped, and the first record when blnSkipHeader. Every other
// record must have intColumns fields. blnContinue is asked before each data
// record; answering false stops the parse.
ImportParseResult F_ParseDelimited(const QString& strText, QChar chSep, int intColumns, bool blnSkipHeader,
                                   const std::function<bool()>& blnContinue = {});
