#pragma once
// Storing parsed import records into a table, one prepared INSERT for all of
// them. Rows stored before a rejected value stay; there is no transaction.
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
    Status status = Status::Completed;
    int intStored = 0;
    int intFailedRecord = 0;  // Failed: 1-based among the data records
    long lngNumber = 0;
    QString strDescription;
};

using DateReader = std::function<std::optional<QDateTime>(const QString&)>;

// The value a field gives its column: NULL, text, a date-time, a bit or a
// number as text. std::nullopt when the text cannot be that column's value.
std::optional<QVariant> F_ImportValue(const ImportColumn& column, const ImportField& field, const DateReader& readDate);

// blnContinue is asked before each record; false stops the run.
ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, const std::vector<ImportRecord>& records,
                              const DateReader& readDate, const std::function<bool()>& blnContinue);

// The number a text names, keeping every digit of a plain decimal ("-12.50",
// "1,234"); other forms as clsString reads them; std::nullopt when none.
std::optional<QString> F_ImportNumberText(const QString& strText);
