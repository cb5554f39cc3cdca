/*
 * Counts the rows a table's output would give, by running F_OutputCountQuery's text on a recordset
 * opened from the connection string.
 */
#include "output/modOthers_S_Count.h"

#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "output/modOthers_S_Design.h"

Outcome<qint64> F_CountOutputRows(const QString& strConnect, const ObjectName& table, const QString& strWhere) {
    try {
        AdoRecordset count;
        count.Open(F_OutputCountQuery(table, strWhere), strConnect);
        // A result with no row counts as 0.
        return qint64(count.IsEOF() ? 0 : count.Value(0).toLongLong());
    } catch (const AdoError& error) { return error.failure(); }
}
