/*
 * Reads one table or view into the model globals (gColumns, gConstraints and their max indexes) in
 * a fixed order of steps. First the constraints with their columns and check texts, then the
 * columns from the description of an empty query, then the facts that are matched onto those
 * columns by name. Failures are shown in an error box; the identity step also writes them to the
 * error log. S_ReadTableInfo is the entry point and keeps the steps in the order they depend on.
 */
#include "catalogue/modDBInfo_S.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_TableRows.h"
#include "catalogue/modDBInfo_S_Walk.h"

#include "basics/modCommon.h"
#include "connection/AdoCommand.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/OdbcLinkPool.h"
#include "services/modExeSQL_S.h"
#include "services/modNotice.h"
#include "services/modSession.h"

// gintConstraintMax is the last used index and -1 when there are none. Resizing to max + 1 also
// drops any entries left past it, so resetting the max to -1 is enough to empty the list.
void S_AddConstraint(const typConstraint& constraint) {
    ++gintConstraintMax;
    gConstraints.resize(size_t(gintConstraintMax) + 1);
    gConstraints[size_t(gintConstraintMax)] = constraint;
}

// Maps xtype to the model's kind letters: C to C, F to R, PK to P, UQ to U; " pk " also gives P.
// Any other xtype leaves strKind unset, and S_GetConstraints then adds such an entry without
// columns or text.
typConstraint F_ConstraintOfType(const QString& strName, const QString& strType) {
    typConstraint constraint;
    constraint.strName = strName;
    const QString type = strType.trimmed().toUpper();
    if (type == QStringLiteral("C"))
        constraint.strKind = QStringLiteral("C");
    else if (type == QStringLiteral("F"))
        constraint.strKind = QStringLiteral("R");
    else if (type == QStringLiteral("PK"))
        constraint.strKind = QStringLiteral("P");
    else if (type == QStringLiteral("UQ"))
        constraint.strKind = QStringLiteral("U");
    return constraint;
}

void S_SetColumnFromField(typColumn& column, const AdoFieldInfo& field, const QString& strPKListUpper) {
    column.strName = field.name;
    column.blnIdentity = false;
    // The name must appear framed by "..." on both sides: a column ID matches "...ID..." but not
    // the inside of "...USERID...".
    column.blnPrimaryKey =
        strPKListUpper.contains(QStringLiteral("...") + column.strName.toUpper() + QStringLiteral("..."));
    column.blnNullable = (field.attributes & AdoAttr::IsNullable) != 0;
    S_SetColumnType(column, field.type.type, long(field.type.definedSize), field.type.precision,
                    field.type.numericScale);
}

// Constraints come before references because references walks gConstraints. S_MakePKList comes
// before S_GetColumns because the columns read gstrPKList. Server types, defaults and identity
// come last because they find their column by name in gColumns and skip names not yet there.
void S_ReadTableInfo(const ObjectName& object) {
    const AdoLinkReuseScope reuse;  // a dozen small queries, one login
    bool blnUnsupported = false;
    S_ClearTableInfo();
    S_GetConstraints(object);
    S_GetReferences(object);
    S_MakePKList();
    S_GetColumns(object, blnUnsupported);
    S_GetServerTypes(object);
    S_MakePKColumns();
    S_ApplyConstraints();
    S_GetDefaults(object);
    S_GetIdentity(object);
}

void S_GetConstraints(const ObjectName& object) {
    const QString owner = F_OwnerOrDefault(object);
    const QString& table = object.name;
    // Reset before the query, so a missing table or a failure leaves no constraints.
    gintConstraintMax = -1;
    const auto failure = F_TryCatalogue([&] {
        const qint32 lngID = F_GetObjectID(owner, table);
        // Every top-level object has parent 0: a missing table has no constraints.
        if (lngID == 0) return;
        S_WalkQuery(F_ConstraintsSQL(lngID), [&](AdoRecordset& rs) {
            typConstraint constraint = F_ConstraintOfType(rs.Field(QStringLiteral("CONST_NAME")).Value().toString(),
                                                          rs.Field(QStringLiteral("CONST_TYPE")).Value().toString());
            // Each kind costs further queries inside the walk. A check reads its text by
            // constraint id, a foreign key reads its own columns, and PK or UQ reads the columns
            // of the index of the same name.
            if (constraint.strKind == QStringLiteral("C"))
                constraint.strCheckText = F_GetCheckText(rs.Field(QStringLiteral("CONST_ID")).Value().toInt());
            else if (constraint.strKind == QStringLiteral("R"))
                S_SetConstraintColumns(constraint, F_GetFKColumns(owner, table, constraint.strName));
            else if (constraint.strKind == QStringLiteral("P") || constraint.strKind == QStringLiteral("U"))
                S_SetConstraintColumns(constraint, F_GetIndexColumns(owner, table, constraint.strName));
            S_AddConstraint(constraint);
        });
    });
    if (failure) S_Notice(NoticeBox::Error, *failure);
}

void S_GetColumns(const ObjectName& object, bool& blnUnsupported) {
    const auto failure = F_TryCatalogue([&] {
        AdoRecordset rs;
        rs.Open(F_ColumnProbeSQL(object), gstrConnect);
        const int count = rs.FieldCount();
        // A query that yields no fields means no columns. The message is shown and the model is
        // left with no columns, and later steps then find no column to match.
        if (count == 0) {
            rs.Close();
            gintColumnMax = -1;
            S_Notice(NoticeBox::Message, {0, QStringLiteral("カラムがない、もしくはカラム情報の取得に失敗しました！")});
            return;
        }
        // One model column per field, in field order; gColumns is rebuilt from scratch, so earlier
        // columns do not survive.
        gintColumnMax = short(count - 1);
        gColumns.assign(size_t(count), typColumn{});
        const QString pkList = gstrPKList.toUpper();
        for (int i = 0; i < count; ++i) {
            typColumn& column = gColumns[size_t(i)];
            S_SetColumnFromField(column, rs.FieldInfo(i), pkList);
            // An input class of 0 after S_SetColumnType raises the caller's flag.
            if (column.intInputClass == 0) blnUnsupported = true;
        }
        rs.Close();
    });
    if (failure) {
        gintColumnMax = -1;
        S_Notice(NoticeBox::Error, *failure);
    }
}

// Runs on the shared connection gcnDB rather than gstrConnect, through sp_columns. A row counts
// when its TYPE_NAME holds " IDENTITY": "int identity" upper-cased to "INT IDENTITY" matches,
// while plain "int" does not.
void S_GetIdentity(const ObjectName& object) {
    const QString owner = F_OwnerOrDefault(object);
    const QString& table = object.name;
    const auto failure = F_TryCatalogue([&] {
        // The throw is caught by F_TryCatalogue below, so a closed connection goes to the box and
        // the log like any query error.
        if (!gcnDB || !gcnDB->IsOpen())
            throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
        AdoCommand command;
        command.SetActiveConnection(gcnDB);
        command.SetCommandText(F_IdentitySQL(owner, table));
        const std::unique_ptr<AdoRecordset> rs = command.Execute();
        S_WalkRecordset(*rs, [&](AdoRecordset& row) {
            // sp_columns takes the names as patterns: "_" in a name matches other tables too.
            if (row.Field(QStringLiteral("TABLE_NAME")).Value().toString().toUpper() != table.toUpper()) return;
            if (!row.Field(QStringLiteral("TYPE_NAME"))
                     .Value()
                     .toString()
                     .toUpper()
                     .contains(QStringLiteral(" IDENTITY")))
                return;
            S_ApplyIdentity(row.Field(QStringLiteral("COLUMN_NAME")).Value().toString());
        });
    });
    if (failure) {
        S_Notice(NoticeBox::Error, *failure);
        S_WriteErrorLog(QString::number(failure->number), failure->description);
    }
}
