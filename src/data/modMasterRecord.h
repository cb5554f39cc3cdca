#pragma once
// The record editor's work on the database: reading the one record a list
// row stands for, and running the statement of an insert, update or delete.
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"
#include "data/modMaster_S.h"

#include <QVariant>
#include <span>
#include <vector>

class AdoConnection;

struct RecordRead {
    // Rows the record query gave, counted up to 2: only 1 names a record.
    int intRows = 0;
    // The record's values, one per model column (invalid past the query's
    // own columns); empty unless intRows is 1.
    std::vector<QVariant> values;
};

// Runs the record query on a connection of its own opened from the string.
Outcome<RecordRead> F_ReadRecord(const QString& strRecordSQL, const QString& strConnect,
                                 std::span<const typColumn> cols);

// The edits the editor runs in a mode: 0 and 1 insert, 2 update, 3 delete.
struct RecordChange {
    int intMode = 0;
    ObjectName table;
    std::span<const typColumn> cols;
    std::span<const FieldValue> fields;
    std::vector<bool> edited;          // update: the fields changed since the read
    QString strUpdateCondition;        // update: the row as it was read
    std::span<const QVariant> loaded;  // delete: the values as read
};

// The statement of the change; "" for a mode that changes nothing.
QString F_RecordStatement(const RecordChange& change);

// Runs the statement on the session connection (none, or one not open, is a
// failure); the count of rows it touched, -1 when the server gave none.
Outcome<long> F_RunRecordStatement(AdoConnection* connection, const QString& strSQL);

// What became of an update or delete meant for one row.
struct OneRowChange {
    // Rows the statement itself matched, as the server counted them right
    // after it (triggers and SET NOCOUNT do not change that count).
    long lngRows = 0;
    // Kept only when lngRows is 1; otherwise rolled back.
    bool blnCommitted = false;
};

// Runs an UPDATE or DELETE on the session connection inside a transaction of
// its own (a savepoint within one the user opened there): committed when the
// statement matched exactly one row, rolled back otherwise, so that a row
// that vanished, or rows a keyless table holds twice, are left as they are.
// A failure is rolled back too.
Outcome<OneRowChange> F_RunOneRowChange(AdoConnection* connection, const QString& strSQL);

// The warning for a change that was not kept: how many rows matched, and
// that none was changed. intMode 2 update, 3 delete.
QString F_OneRowRefusal(int intMode, long lngRows);
