/*
 * Reads a search on connections opened from the connection string, one per call. A count query
 * gives a single number, and the list query gives rows turned into display cells and kept values.
 * Database errors are caught and returned as the Outcome's failure instead of being thrown. The
 * optional cancel is given to the recordset before it opens.
 */
#include "data/modMasterSearch.h"

#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "data/modMaster_S.h"

Outcome<long> F_CountSearchRows(const QString& strCountSQL, const QString& strConnect, AdoCancel* cancel) {
    try {
        AdoRecordset rs;
        rs.SetCancel(cancel);
        rs.Open(strCountSQL, strConnect);
        // A result with no row counts as 0; otherwise the count is the first field of the current
        // row.
        return long(!rs.IsBOF() && !rs.IsEOF() ? rs.Value(0).toLongLong() : 0);
    } catch (const AdoError& error) { return error.failure(); }
}

Outcome<std::vector<ListedRow>> F_ReadListRows(const QString& strListSQL, const QString& strConnect,
                                               std::span<const typColumn> cols, qsizetype lngMaxRows,
                                               AdoCancel* cancel) {
    try {
        AdoRecordset rs;
        rs.SetMaxRecords(lngMaxRows);
        rs.SetCancel(cancel);
        rs.Open(strListSQL, strConnect);
        // Each row gets the fewer of the query's and the model's columns, so cols is never indexed
        // past its end.
        const int fields = std::min(rs.FieldCount(), int(cols.size()));
        std::vector<ListedRow> rows;
        // MoveFirst runs only when there is a row; an empty result ends the loop at once.
        if (!rs.IsBOF() && !rs.IsEOF()) rs.MoveFirst();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            ListedRow row;
            row.cells.reserve(fields);
            row.values.reserve(fields);
            for (int c = 0; c < fields; ++c) {
                const typColumn& col = cols[size_t(c)];
                const QVariant value = rs.Value(c);
                row.cells << F_ListCellText(col, value);
                // Unsupported columns still show a cell but keep an invalid value, so the editor
                // never finds a row by them.
                row.values << (col.intInputClass == InputClass::Unsupported ? QVariant() : value);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (const AdoError& error) { return error.failure(); }
}
