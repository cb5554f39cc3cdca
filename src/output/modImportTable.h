#pragma once
// Importing records into a table as its model describes it: the table's own
// fields, read from a query that gives no row, paired with the model's
// nullability; then the records, a batch per
// prepared INSERT on the session connection (one by one into a table with
// triggers, which may be written for a row at a time).
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"
#include "output/modImport.h"
#include "output/modImportReader.h"

#include <span>

class AdoConnection;

// The table as a name value; the model gives one column per field, in
// table order. A failure is the database's before any record was tried (no
// connection, no such table); a record refused ends the run as its outcome says.
Outcome<ImportOutcome> F_ImportIntoTable(const AdoConnection* connection, const ObjectName& table,
                                         std::span<const typColumn> model, ImportRecordSource& source,
                                         const DateReader& readDate, const std::function<bool()>& blnContinue);
Outcome<ImportOutcome> F_ImportIntoTable(const AdoConnection* connection, const ObjectName& table,
                                         std::span<const typColumn> model, const std::vector<ImportRecord>& records,
                                         const DateReader& readDate, const std::function<bool()>& blnContinue);
// The records of the file at strPath, read as the format says; a failure
// also when the file cannot be opened.
Outcome<ImportOutcome> F_ImportFileIntoTable(const AdoConnection* connection, const ObjectName& table,
                                             std::span<const typColumn> model, const QString& strPath,
                                             const ImportFormat& format, const DateReader& readDate,
                                             const std::function<bool()>& blnContinue);
