/*
 * Reads the catalogue facts of many tables in a few shared queries, and rebuilds each table's
 * model from them through the same globals the one-table reader fills. F_ReadTablesInfo looks up
 * the object ids, then runs the constraint, reference, key-column, column-description, server-type
 * and default queries for all found tables at once. For each table it clears the globals, builds
 * the model with buildModel and saves a typTableInfo copy. TableReadAhead fetches a window of
 * tables at a time and loads each saved copy into the globals on demand, falling back to
 * S_ReadTableInfo for any table the batch left out.
 */
#include "catalogue/modDBInfo_S_TableBatch.h"

#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_TableRows.h"
#include "catalogue/modDBInfo_S_Walk.h"
#include "connection/AdoBatchDescribe.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/OdbcLinkPool.h"

#include <QHash>
#include <map>
#include <utility>

// Copies the six table globals into a value that outlives the next build.
typTableInfo F_SaveTableInfo() {
    return {gColumns, gintColumnMax, gConstraints, gintConstraintMax, gstrPKList, gstrPKColumns};
}

void S_LoadTableInfo(const typTableInfo& info) {
    // Clears first, so the globals end as S_ClearTableInfo leaves them, apart from the six
    // restored values.
    S_ClearTableInfo();
    gColumns = info.columns;
    gintColumnMax = info.intColumnMax;
    gConstraints = info.constraints;
    gintConstraintMax = info.intConstraintMax;
    gstrPKList = info.strPKList;
    gstrPKColumns = info.strPKColumns;
}

namespace {

// QVariant turns a NULL field into "" here and into 0 in number.
QString text(AdoRecordset& rs, const char* field) { return rs.Field(QString::fromLatin1(field)).Value().toString(); }
qint32 number(AdoRecordset& rs, const char* field) { return rs.Field(QString::fromLatin1(field)).Value().toInt(); }

// Rows of one query sorted out by the id they belong to, in the order read.
template <class Row>
using RowsById = QHash<qint32, QList<Row>>;

struct ConstraintRow {
    qint32 id = 0;
    QString name;
    QString type;
};

struct ColumnFact {
    QString column;
    QString type;
    bool identity = false;
};

struct DefaultChunk {
    QVariant value;
    QString column;
};

struct KeyColumn {
    QString indexKey;  // the index name upper-cased by the server
    QString column;
};

// Everything the shared queries found, by table or constraint id.
struct SharedRows {
    RowsById<ConstraintRow> constraints;   // by table
    QHash<qint32, QString> checkTexts;     // by constraint
    RowsById<QString> fkColumns;           // by constraint
    RowsById<KeyColumn> keyColumns;        // by table
    // A std::map, so refs[id] default-constructs the entry that S_ReadReferenceRow fills.
    std::map<qint32, typConstraint> refs;  // by constraint: target and rules
    RowsById<ColumnFact> facts;            // by table
    RowsById<DefaultChunk> defaults;       // by table
};

// The references of the foreign keys, with =* unless the server refused it.
void readReferences(const QList<qint32>& ids, SharedRows& rows) {
    // Each reference row is read into the entry of its constraint id, which is created on first
    // use.
    const auto walk = [&](bool ansi) {
        S_WalkQuery(F_ReferencesListSQL(ids, ansi),
                    [&](AdoRecordset& rs) { S_ReadReferenceRow(rs, rows.refs[number(rs, "CONST_ID")]); });
    };
    // Once the server has refused =*, later batches go straight to LEFT OUTER JOIN. Any AdoError
    // other than that refusal propagates to the caller's F_TryCatalogue.
    if (F_ReferencesUseAnsiJoins()) return walk(true);
    try {
        walk(false);
    } catch (const AdoError& error) {
        if (!F_IsOuterJoinRefusal(error)) throw;
        S_UseAnsiJoins();
        // Rows read before the refusal are dropped, so the retry does not add to them.
        rows.refs.clear();
        walk(true);
    }
}

void readConstraintFacts(const QList<qint32>& tableIds, SharedRows& rows) {
    QList<qint32> checks;
    QList<qint32> foreignKeys;
    // Every constraint is filed under its table. Its kind from F_ConstraintOfType decides whether
    // a check text (C), or foreign key columns and references (R), must be fetched.
    S_WalkQuery(F_ConstraintsListSQL(tableIds), [&](AdoRecordset& rs) {
        const ConstraintRow row{number(rs, "CONST_ID"), text(rs, "CONST_NAME"), text(rs, "CONST_TYPE")};
        rows.constraints[number(rs, "TABLE_ID")] << row;
        const QString kind = F_ConstraintOfType(row.name, row.type).strKind;
        if (kind == QStringLiteral("C")) checks << row.id;
        if (kind == QStringLiteral("R")) foreignKeys << row.id;
    });
    // The extra queries run only when some constraint needs them. Check text chunks are
    // concatenated in the order read, with no separators.
    if (!checks.isEmpty())
        S_WalkQuery(F_CheckTextsSQL(checks),
                    [&](AdoRecordset& rs) { rows.checkTexts[number(rs, "CONST_ID")] += text(rs, "CHECK_TEXT"); });
    if (!foreignKeys.isEmpty()) {
        S_WalkQuery(F_FKColumnsListSQL(foreignKeys),
                    [&](AdoRecordset& rs) { rows.fkColumns[number(rs, "CONST_ID")] << text(rs, "COLUMN_NAME"); });
        readReferences(foreignKeys, rows);
    }
    // Key columns are read for every table, since buildModel matches them to the remaining
    // constraint kinds by upper-cased name.
    S_WalkQuery(F_KeyColumnsListSQL(tableIds), [&](AdoRecordset& rs) {
        rows.keyColumns[number(rs, "TABLE_ID")] << KeyColumn{text(rs, "INDEX_KEY"), text(rs, "COLUMN_NAME")};
    });
}

void readColumnFacts(const QList<qint32>& tableIds, SharedRows& rows) {
    // IS_IDENTITY must be exactly 1 to count; NULL reads as 0.
    S_WalkQuery(F_ColumnFactsSQL(tableIds), [&](AdoRecordset& rs) {
        rows.facts[number(rs, "TABLE_ID")]
            << ColumnFact{text(rs, "COLUMN_NAME"), text(rs, "TYPE_NAME"), number(rs, "IS_IDENTITY") == 1};
    });
    S_WalkQuery(F_DefaultsListSQL(tableIds), [&](AdoRecordset& rs) {
        rows.defaults[number(rs, "TABLE_ID")]
            << DefaultChunk{rs.Field(QStringLiteral("DEFAULT_VALUE")).Value(), text(rs, "COLUMN_NAME")};
    });
}

// The ids of the names, 0 where not found; the first row of a name wins.
QList<qint32> readIds(const QStringList& owners, const QStringList& tables) {
    QHash<QString, qint32> byKey;
    S_WalkQuery(F_ObjectIDsSQL(owners, tables), [&](AdoRecordset& rs) {
        const QString key = text(rs, "OWNER_KEY") + QChar(0) + text(rs, "NAME_KEY");
        // Duplicate keys keep the first id read.
        if (!byKey.contains(key)) byKey.insert(key, number(rs, "OBJ_ID"));
    });
    QList<qint32> ids;
    // The asked owner and table are upper-cased to form the lookup key, and a name no row matched
    // gets 0. For example, owner dbo and table Orders look up DBO, NUL, ORDERS.
    for (int i = 0; i < tables.size(); ++i) ids << byKey.value(owners[i].toUpper() + QChar(0) + tables[i].toUpper(), 0);
    return ids;
}

// Steps 2 to 9 of the table reader, from the shared rows, into the globals.
void buildModel(qint32 id, const std::vector<AdoFieldInfo>& fields, const SharedRows& rows) {
    // Each table starts from cleared globals.
    S_ClearTableInfo();
    for (const ConstraintRow& row : rows.constraints.value(id)) {
        typConstraint constraint = F_ConstraintOfType(row.name, row.type);
        // Constraints are added in the order read. A check takes its joined text; a foreign key
        // takes its columns and, when a reference row was found, its target and rules.
        if (constraint.strKind == QStringLiteral("C")) {
            constraint.strCheckText = rows.checkTexts.value(row.id);
        } else if (constraint.strKind == QStringLiteral("R")) {
            S_SetConstraintColumns(constraint, rows.fkColumns.value(row.id));
            if (const auto ref = rows.refs.find(row.id); ref != rows.refs.end()) {
                S_SetReferenceTarget(constraint, ref->second.strRefTable, ref->second.refColumns);
                constraint.strDeleteRule = ref->second.strDeleteRule;
                constraint.strUpdateRule = ref->second.strUpdateRule;
            }
        } else if (!constraint.strKind.isEmpty()) {
            QStringList columns;
            const QString key = constraint.strName.toUpper();
            for (const KeyColumn& keyColumn : rows.keyColumns.value(id))
                if (keyColumn.indexKey == key) columns << keyColumn.column;
            S_SetConstraintColumns(constraint, columns);
        }
        S_AddConstraint(constraint);
    }
    // The PK list is made before the columns, because each column is set from its field with the
    // upper-cased list in hand.
    S_MakePKList();
    // Example: three described fields give gintColumnMax 2 and three default columns. fields is
    // never empty here, because the caller skips empty descriptions.
    gintColumnMax = short(fields.size() - 1);
    gColumns.assign(fields.size(), typColumn{});
    const QString pkList = gstrPKList.toUpper();
    for (size_t i = 0; i < fields.size(); ++i) S_SetColumnFromField(gColumns[i], fields[i], pkList);
    const QList<ColumnFact> facts = rows.facts.value(id);
    // S_ApplyServerType addresses a column by name, so it runs only after gColumns is filled.
    for (const ColumnFact& fact : facts) S_ApplyServerType(fact.column, fact.type);
    S_MakePKColumns();
    S_ApplyConstraints();
    // lastColumn carries from one chunk to the next, so default chunks are applied in the order
    // read.
    int lastColumn = -1;
    for (const DefaultChunk& chunk : rows.defaults.value(id))
        S_ApplyDefaultChunk(chunk.value, chunk.column, lastColumn);
    for (const ColumnFact& fact : facts)
        if (fact.identity) S_ApplyIdentity(fact.column);
}

}  // namespace

std::vector<std::optional<typTableInfo>> F_ReadTablesInfo(const ObjectNames& lstNames) {
    // One slot per asked name. nullopt means the table is left to the one-table reader, which
    // reports what failed.
    std::vector<std::optional<typTableInfo>> result(size_t(lstNames.size()));
    if (lstNames.isEmpty()) return result;
    const AdoLinkReuseScope reuse;
    QStringList owners;
    QStringList tables;
    for (const ObjectName& name : lstNames) {
        owners << F_OwnerOrDefault(name);
        tables << name.name;
    }
    QList<qint32> ids;
    ObjectNames found;  // the names with an id, to describe their columns
    QList<qint32> foundIds;
    SharedRows rows;
    std::vector<std::vector<AdoFieldInfo>> columns;
    // Any failure leaves every table to the one-table reader, which says what failed.
    const MaybeFailure failure = F_TryCatalogue([&] {
        ids = readIds(owners, tables);
        for (int i = 0; i < ids.size(); ++i) {
            if (ids[i] == 0) continue;
            found << lstNames[i];
            foundIds << ids[i];
        }
        // When no id is found the lambda ends early. found and columns both stay empty, so every
        // slot stays nullopt.
        if (found.isEmpty()) return;
        readConstraintFacts(foundIds, rows);
        // Expects one field list per found name, in the order of found. The size check below
        // treats any other count as a failure.
        columns = F_DescribeBatchResults(F_ColumnProbesSQL(found), gstrConnect);
        readColumnFacts(foundIds, rows);
    });
    if (failure || columns.size() != size_t(found.size())) {
        // The globals are cleared on every exit, so whatever table they held before this call does
        // not survive it.
        S_ClearTableInfo();
        return result;
    }
    // k walks columns in step with the nonzero ids. A table whose description came back empty is
    // left nullopt.
    for (int i = 0, k = 0; i < ids.size(); ++i) {
        if (ids[i] == 0) continue;
        const std::vector<AdoFieldInfo>& fields = columns[size_t(k++)];
        if (fields.empty()) continue;
        buildModel(ids[i], fields, rows);
        result[size_t(i)] = F_SaveTableInfo();
    }
    S_ClearTableInfo();
    return result;
}

TableReadAhead::TableReadAhead(ObjectNames lstNames, int intSlice)
    : m_names(std::move(lstNames)), m_slice(qMax(1, intSlice)) {}

bool TableReadAhead::F_Load(int intIndex) {
    // Refills the way SourceReadAhead does: the new window starts at intIndex and mid clips it at
    // the list end. For example, with 120 names and slice 100, index 100 reads 100..119.
    if (m_first < 0 || intIndex < m_first || intIndex >= m_first + int(m_read.size())) {
        m_first = intIndex;
        const ObjectNames slice = m_names.mid(intIndex, m_slice);
        ObjectNames tables;
        // Empty names are not asked for, so their slots stay nullopt and fall to S_ReadTableInfo.
        for (const ObjectName& name : slice)
            if (!name.isEmpty()) tables << name;
        const std::vector<std::optional<typTableInfo>> read = F_ReadTablesInfo(tables);
        m_read.assign(size_t(slice.size()), std::nullopt);
        for (int i = 0, k = 0; i < slice.size(); ++i)
            if (!slice[i].isEmpty()) m_read[size_t(i)] = read[size_t(k++)];
    }
    // Returns true when the saved copy was loaded and then dropped, so each object is loaded once.
    // Returns false when S_ReadTableInfo read the table itself and showed any failure.
    if (const size_t at = size_t(intIndex - m_first); at < m_read.size() && m_read[at]) {
        S_LoadTableInfo(*m_read[at]);
        m_read[at].reset();  // each object is written once
        return true;
    }
    S_ReadTableInfo(m_names.value(intIndex));
    return false;
}
