#include "data/modMasterRecord.h"

#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "data/modMaster_S_Edit.h"

namespace {

// The editor's own savepoint: rolling back to it undoes its change alone and
// leaves a transaction the user opened on the session as it was.
const QString kSavepoint = QStringLiteral("VelvaneRecordEdit");
const QString kUndo = QStringLiteral("ROLLBACK TRANSACTION ") + kSavepoint + QStringLiteral("\r\nCOMMIT TRANSACTION");

// Runs the batch on the link and reads the one number its result names.
long numberOn(const std::shared_ptr<OdbcLink>& link, const QString& sql, const QString& name) {
    AdoRecordset rs;
    rs.OpenOn(sql, link);
    // Rows a trigger returned would come first: the count is then unknown.
    if (rs.FieldCount() != 1 || rs.FieldInfo(0).name != name || rs.IsEOF())
        throw AdoError(AdoErrorNumber::StatementRejected,
                       QStringLiteral("サーバーの応答に件数 %1 がありませんでした。").arg(name));
    return long(rs.Value(0).toLongLong());
}

void runOn(const std::shared_ptr<OdbcLink>& link, const QString& sql) {
    AdoRecordset rs;
    rs.OpenOn(sql, link);
}

// After a failure: the change is undone if the server has not already
// rolled back (XACT_ABORT does, and a broken link does on the server).
void undo(const std::shared_ptr<OdbcLink>& link, long level) {
    try {
        if (numberOn(link, QStringLiteral("SELECT @@TRANCOUNT AS VelvaneLevel"), QStringLiteral("VelvaneLevel")) >=
            level)
            runOn(link, kUndo);
    } catch (const AdoError&) {
        // A transaction that can no longer go back to the savepoint is
        // ended whole, rather than left open under the statements that follow.
        try {
            runOn(link, QStringLiteral("ROLLBACK TRANSACTION"));
        } catch (const AdoError&) {}
    }
}

}  // namespace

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

Outcome<OneRowChange> F_RunOneRowChange(AdoConnection* connection, const QString& strSQL) {
    std::shared_ptr<OdbcLink> link;
    long level = 0;
    try {
        if (!connection || !connection->IsOpen())
            throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
        // Every step on this one link: a link opened anew half-way would run
        // the change outside the transaction.
        link = connection->link();
        level = numberOn(link,
                         QStringLiteral("BEGIN TRANSACTION\r\nSAVE TRANSACTION ") + kSavepoint +
                             QStringLiteral("\r\nSELECT @@TRANCOUNT AS VelvaneLevel"),
                         QStringLiteral("VelvaneLevel"));
    } catch (const AdoError& error) { return error.failure(); }
    try {
        OneRowChange change;
        // @@ROWCOUNT right after the statement counts its own rows, whatever
        // a trigger did and whether or not the session sends counts.
        change.lngRows = numberOn(link, strSQL + QStringLiteral("\r\nSELECT @@ROWCOUNT AS VelvaneRows"),
                                  QStringLiteral("VelvaneRows"));
        change.blnCommitted = change.lngRows == 1;
        runOn(link, change.blnCommitted ? QStringLiteral("COMMIT TRANSACTION") : kUndo);
        return change;
    } catch (const AdoError& error) {
        undo(link, level);
        return error.failure();
    }
}

QString F_OneRowRefusal(int intMode, long lngRows) {
    const QString verb = intMode == 3 ? QStringLiteral("削除") : QStringLiteral("修正");
    const QString matched = QStringLiteral("条件に一致するデータが %1 件").arg(lngRows);
    const QString what =
        lngRows == 0
            ? QStringLiteral("でした。対象のデータは他のユーザーによって変更または削除されています。")
            : QStringLiteral("ありました。1 件だけを%1できないため、取り消しました（ロールバック）。").arg(verb);
    return matched + what + QStringLiteral("\r\n") + verb + QStringLiteral("されたデータはありません。");
}
