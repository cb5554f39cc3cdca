#pragma once
// Storing import records into a table through prepared INSERTs, a batch of
// rows per statement. Rows stored before a rejected value, or before a fault
// of the file, stay; there is no transaction.
#include "basics/modFailure.h"
#include "output/modImportParse.h"
#include "output/modImportValue.h"

#include <functional>
#include <memory>

class OdbcLink;

struct ImportOutcome {
    enum class Status { Completed, Stopped, Failed };
    // Why a run failed: a field the program could not read as its column's
    // type, a number beyond its column's range, the database's refusal, or a
    // fault of the file that ends its records.
    enum class Fault { None, Unreadable, OutOfRange, Refused, File };
    Status status = Status::Completed;
    Fault fault = Fault::None;
    int intStored = 0;
    int intFailedRecord = 0;  // Failed: 1-based among the data records
    int intFailedLine = 0;    // Failed: the file line the record starts on (File: the line the fault names)
    int intFailedColumn = 0;  // Unreadable, OutOfRange: 1-based column
    QString strColumnName;    // Unreadable, OutOfRange
    QString strTypeName;      // Unreadable, OutOfRange: the column's data type
    QString strValue;         // Unreadable, OutOfRange: the field as the file has it
    MaybeFailure failure;     // Failed: the number and description of why
    std::optional<ImportFault> fileFault;  // File
};

// blnContinue is asked before each record is stored; false stops the run,
// with the records before it stored. The records go a batch of
// intRowsPerBatch at a time (0: as many as a statement takes; 1: one by one),
// with the outcome of one by one: the rows before a refused one stored, none
// after it. A fault of the source stores every complete record before it.
ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, ImportRecordSource& source,
                              const DateReader& readDate, const std::function<bool()>& blnContinue,
                              int intRowsPerBatch = 0);
ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, const std::vector<ImportRecord>& records,
                              const DateReader& readDate, const std::function<bool()>& blnContinue,
                              int intRowsPerBatch = 0);

// The closing message of a run: completion, the stop with the count stored,
// or the failing line with its column and value (or the database's error, or
// the fault of the file) and the count stored before it.
QString F_ImportOutcomeText(const ImportOutcome& outcome);
