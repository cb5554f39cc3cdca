#include "data/modMasterRecord.h"

#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "data/modMaster_S_Edit.h"

Outcome<RecordRead> F_ReadRecord(const QString& strRecordSQL, const QString& strConnect,
                                 std::span<const typColumn> cols) {
    try {
        AdoRecordset rs;
        // A second row is enough to say the condition names no one record.
        rs.SetMaxRecords(2);
        rs.Open(strRecordSQL, strConnect);
        RecordRead read;
        read.intRows = int(rs.RecordCount());
        if (read.intRows != 1) return read;
        rs.MoveFirst();
        for (size_t i = 0; i < cols.size(); ++i)
            read.values.push_back(int(i) < rs.FieldCount() ? rs.Value(int(i)) : QVariant());
        return read;
    } catch (const AdoError& error) { return error.failure(); }
}

QString F_RecordStatement(const RecordChange& change) {
    switch (change.intMode) {
        case 0:
        case 1:
            return F_InsertSQL(change.table, change.cols, change.fields);
        case 2:
            return F_UpdateSQL(change.table, change.cols, change.fields, change.edited, change.strUpdateCondition);
        case 3:
            return F_DeleteSQL(change.table, F_RowConditionOfValues(change.cols, change.loaded));
        default:
            return {};
    }
}

Outcome<long> F_RunRecordStatement(AdoConnection* connection, const QString& strSQL) {
    try {
        if (!connection || !connection->IsOpen())
            throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
        long records = -1;
        connection->Execute(strSQL, &records);
        return records;
    } catch (const AdoError& error) { return error.failure(); }
}
