// The silent steps: foreign-key targets, column defaults, check texts and server type names.
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_TableRows.h"
#include "catalogue/modDBInfo_S_Walk.h"

#include "basics/modCommon.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>

namespace {

// The connection string of the session whose server refused =*.
QString s_strAnsiConnect;

// Every row of the references query updates the same constraint.
void readTarget(const QString& strSQL, typConstraint& constraint) {
    S_WalkQuery(strSQL, [&](AdoRecordset& rs) { S_ReadReferenceRow(rs, constraint); });
}

// When this session already refused =*, the ANSI form is used at once. Otherwise the old form is
// tried first; a 4147 refusal switches the session over and repeats the read in ANSI form. Any
// other error is rethrown to the caller.
void readReference(qint32 lngID, typConstraint& constraint) {
    if (F_ReferencesUseAnsiJoins()) {
        readTarget(F_ReferencesSQL(lngID, true), constraint);
        return;
    }
    try {
        readTarget(F_ReferencesSQL(lngID, false), constraint);
    } catch (const AdoError& error) {
        if (!F_IsOuterJoinRefusal(error)) throw;
        S_UseAnsiJoins();
        readTarget(F_ReferencesSQL(lngID, true), constraint);
    }
}

// Every row of a query about the table's own id; silent when it fails.
void walkTableRows(const ObjectName& object, QString (*sql)(qint32), const std::function<void(AdoRecordset&)>& row) {
    // Any failure, including that of the id lookup, is dropped without a box. An id of 0 runs no
    // query.
    const QString owner = F_OwnerOrDefault(object);
    const QString& table = object.name;
    F_TryCatalogue([&] {
        const qint32 lngID = F_GetObjectID(owner, table);
        if (lngID != 0) S_WalkQuery(sql(lngID), row);
    });
}

}  // namespace

// Tied to the connection string: after a switch to another gstrConnect, =* is tried again. An
// empty remembered string never counts.
bool F_ReferencesUseAnsiJoins() { return !s_strAnsiConnect.isEmpty() && s_strAnsiConnect == gstrConnect; }

void S_UseAnsiJoins() { s_strAnsiConnect = gstrConnect; }

// The server's number stands in the description as "[SQL Server 4147]" or "[4147]".
bool F_IsOuterJoinRefusal(const AdoError& error) {
    // The number must follow "[" or a space and come right before "]". "[SQL Server 4147]" matches
    // through the space, while "14147]" and "41470]" do not.
    static const QRegularExpression number(QStringLiteral("[\\[ ]4147\\]"));
    return number.match(error.description()).hasMatch();
}

void S_ReadReferenceRow(AdoRecordset& rs, typConstraint& constraint) {
    QStringList names;
    // Slots COLUMN_NAME01 to COLUMN_NAME16 match the references query. Unused slots come back as
    // '' through ISNULL and are skipped, so a two-column key yields the names of slots 01 and 02.
    for (int n = 1; n <= 16; ++n) {
        const QString name =
            rs.Field(QStringLiteral("COLUMN_NAME%1").arg(n, 2, 10, QLatin1Char('0'))).Value().toString();
        if (!name.isEmpty()) names << name;
    }
    S_SetReferenceTarget(constraint, rs.Field(QStringLiteral("TABLE_NAME")).Value().toString(), names);
    if (rs.Field(QStringLiteral("DELETE_CASCADE")).Value().toInt() == 1)
        constraint.strDeleteRule = QStringLiteral("CASCADE");
    if (rs.Field(QStringLiteral("UPDATE_CASCADE")).Value().toInt() == 1)
        constraint.strUpdateRule = QStringLiteral("CASCADE");
}

// Linear scan of indexes 0 to gintColumnMax; with no columns read it returns -1 at once.
int F_ModelColumnIndex(const QString& strColumn) {
    const QString name = strColumn.toUpper();
    for (int i = 0; i <= gintColumnMax; ++i)
        if (gColumns[size_t(i)].strName.toUpper() == name) return i;
    return -1;
}

void S_ApplyDefaultChunk(const QVariant& value, const QString& strColumn, int& intLastColumn) {
    // Null values and columns not in the model are skipped without touching intLastColumn.
    if (value.isNull() || !value.isValid()) return;
    const int i = F_ModelColumnIndex(strColumn);
    if (i < 0) return;
    typColumn& column = gColumns[size_t(i)];
    // A long text is stored in several chunks, one row each.
    if (i == intLastColumn)
        column.strDefault += value.toString();
    else
        column.strDefault = value.toString();
    intLastColumn = i;
}

void S_ApplyServerType(const QString& strColumn, const QString& strType) {
    const int i = F_ModelColumnIndex(strColumn);
    if (i >= 0) gColumns[size_t(i)].strServerType = strType.toLower();
}

void S_ApplyIdentity(const QString& strColumn) {
    const int i = F_ModelColumnIndex(strColumn);
    if (i >= 0) gColumns[size_t(i)].blnIdentity = true;
}

// A foreign key's own sysobjects id is found by its name under the table's owner, and that id is
// the constid of sysreferences.
void S_GetReferences(const ObjectName& object) {
    const QString owner = F_OwnerOrDefault(object);
    for (int i = 0; i <= gintConstraintMax; ++i) {
        typConstraint& constraint = gConstraints[size_t(i)];
        if (constraint.strKind != QStringLiteral("R")) continue;
        // A failure leaves this key as it was and goes on with the next.
        F_TryCatalogue([&] { readReference(F_GetObjectID(owner, constraint.strName), constraint); });
    }
}

void S_GetDefaults(const ObjectName& object) {
    // Starting at -1 makes the first chunk replace whatever default the column held.
    int lastColumn = -1;
    walkTableRows(object, F_DefaultsSQL, [&](AdoRecordset& rs) {
        S_ApplyDefaultChunk(rs.Field(QStringLiteral("DEFAULT_VALUE")).Value(),
                            rs.Field(QStringLiteral("COLUMN_NAME")).Value().toString(), lastColumn);
    });
}

// Chunks are joined in colid order with nothing between them.
QString F_GetCheckText(qint32 lngID) {
    QString text;
    // A failure leaves the text empty: the CREATE text then has no line for this check.
    F_TryCatalogue([&] {
        S_WalkQuery(F_CheckTextSQL(lngID),
                    [&](AdoRecordset& rs) { text += rs.Field(QStringLiteral("CHECK_TEXT")).Value().toString(); });
    });
    return text;
}

// The type name is stored lower-cased on the column of the same name; rows for unknown columns are
// ignored.
void S_GetServerTypes(const ObjectName& object) {
    walkTableRows(object, F_ServerTypesSQL, [](AdoRecordset& rs) {
        S_ApplyServerType(rs.Field(QStringLiteral("COLUMN_NAME")).Value().toString(),
                          rs.Field(QStringLiteral("TYPE_NAME")).Value().toString());
    });
}
