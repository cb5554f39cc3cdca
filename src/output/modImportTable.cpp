/*
 * Imports records into a table over an AdoConnection. The source overload probes the table's
 * columns, pairs each with the model's nullability and checks for triggers. It then hands
 * everything to F_ImportRecords with rowsPerBatch 1 when a trigger exists and 0 otherwise. The
 * record-list and file overloads wrap their input in an ImportRecordSource and call that overload.
 * Any AdoError thrown on the way becomes the returned failure.
 */
#include "output/modImportTable.h"

#include "basics/modIdentifiers.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "output/modImportFile.h"

namespace {

AdoError noConnection() { return AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。")); }

std::vector<ImportColumn> importColumns(const AdoConnection& connection, const QString& strTable,
                                        std::span<const typColumn> model) {
    AdoRecordset probe;
    // WHERE 1 = 0 gives the column information without any rows.
    probe.Open(QStringLiteral("SELECT * FROM ") + strTable + QStringLiteral(" WHERE 1 = 0"), connection);
    std::vector<ImportColumn> columns;
    // Columns pair by position, as many as both the model and the table have.
    for (int i = 0; size_t(i) < model.size() && i < probe.FieldCount(); ++i)
        columns.push_back({probe.FieldInfo(i), model[size_t(i)].blnNullable});
    return columns;
}

// A trigger may be written for one row at a time, as the rows came before
// they were sent in batches.
bool hasTriggers(const AdoConnection& connection, const QString& strTable) {
    AdoRecordset rs;
    // Counts trigger objects whose parent is the table, with the name passed as a quoted Unicode
    // literal.
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE type = 'TR' AND parent_obj = OBJECT_ID(") +
                F_QuoteText(strTable, TextLiteral::Unicode) + u')',
            connection);
    // No row, or a count of zero, gives false.
    return !rs.IsEOF() && rs.Value(0).toInt() > 0;
}

}  // namespace

Outcome<ImportOutcome> F_ImportIntoTable(const AdoConnection* connection, const ObjectName& table,
                                         std::span<const typColumn> model, ImportRecordSource& source,
                                         const DateReader& readDate, const std::function<bool()>& blnContinue) {
    try {
        // A null connection fails like any other AdoError, through the catch below.
        if (!connection) throw noConnection();
        const QString strTable = F_AddOwnerBracket(table);
        const std::vector<ImportColumn> columns = importColumns(*connection, strTable, model);
        const int rowsPerBatch = hasTriggers(*connection, strTable) ? 1 : 0;
        return F_ImportRecords(connection->link(), strTable, columns, source, readDate, blnContinue, rowsPerBatch);
    } catch (const AdoError& error) { return error.failure(); }
}

Outcome<ImportOutcome> F_ImportIntoTable(const AdoConnection* connection, const ObjectName& table,
                                         std::span<const typColumn> model, const std::vector<ImportRecord>& records,
                                         const DateReader& readDate, const std::function<bool()>& blnContinue) {
    // The list only refers to records, which outlive this call.
    ImportRecordList source(records);
    return F_ImportIntoTable(connection, table, model, source, readDate, blnContinue);
}

Outcome<ImportOutcome> F_ImportFileIntoTable(const AdoConnection* connection, const ObjectName& table,
                                             std::span<const typColumn> model, const QString& strPath,
                                             const ImportFormat& format, const DateReader& readDate,
                                             const std::function<bool()>& blnContinue) {
    Outcome<std::unique_ptr<QFile>> file = F_OpenImportFile(strPath);
    // A file that cannot be opened fails before the connection is touched.
    if (!file) return file.failure();
    ImportReader reader(*file.value(), format);
    return F_ImportIntoTable(connection, table, model, reader, readDate, blnContinue);
}
