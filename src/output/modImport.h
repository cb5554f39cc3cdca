#pragma once
// Storing parsed import records into a table through prepared INSERTs, a
// batch of rows per statement. Rows stored before a rejected value stay;
// there is no transaction.
#include "basics/modFailure.h"
#include "connection/AdoField.h"
#include "output/modImportParse.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

class OdbcLink;

struct ImportColumn {
    AdoFieldInfo field;
    int intInputClass = 1;  // 0 left to the table, 1 text, 2 date-time, 3 number
    bool blnNullable = false;
};

struct ImportOutcome {
    enum class Status { Completed, Stopped, Failed };
    // Why a run failed: a field the program could not read as its column's
    // type, a number beyond its column's range, or the database's refusal.
    enum class Fault { None, Unreadable, OutOfRange, Refused };
    Status status = Status::Completed;
    Fault fault = Fault::None;
    int intStored = 0;
    int intFailedRecord = 0;  // Failed: 1-based among the data records
    int intFailedLine = 0;    // Failed: the file line the record starts on
    int intFailedColumn = 0;  // Unreadable, OutOfRange: 1-based column
    QString strColumnName;    // Unreadable, OutOfRange
    QString strTypeName;      // Unreadable, OutOfRange: the column's data type
    QString strValue;         // Unreadable, OutOfRange: the field as the file has it
    MaybeFailure failure;     // Failed: the number and description of why
};

struct ImportValue {
    QVariant value;
    ImportOutcome::Fault fault = ImportOutcome::Fault::None;
};

using DateReader = std::function<std::optional<QDateTime>(const QString&)>;

// The class a column is filled by: text and ntext (and the (max) types),
// which the table model leaves unsupported, are filled as texts.
int F_ImportInputClass(const ImportColumn& column);

// The value a field gives its column: NULL, text, a date-time, a bit or a
// number as text; a fault when the text cannot be that column's value.
ImportValue F_ImportValue(const ImportColumn& column, const ImportField& field, const DateReader& readDate);

// blnContinue is asked before each record; false stops the run, with the
// records before it stored. The records go a batch of intRowsPerBatch at a
// time (0: as many as a statement takes; 1: one by one), with the outcome of
// one by one: the rows before a refused one stored, none after it.
ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, const std::vector<ImportRecord>& records,
                              const DateReader& readDate, const std::function<bool()>& blnContinue,
                              int intRowsPerBatch = 0);

// The closing message of a run: completion, the stop with the count stored,
// or the failing line with its column and value (or the database's error)
// and the count stored before it.
QString F_ImportOutcomeText(const ImportOutcome& outcome);

// The number a text names, keeping every digit of a plain decimal ("-12.50",
// "1,234"); other forms as clsString reads them; std::nullopt when none.
std::optional<QString> F_ImportNumberText(const QString& strText);
