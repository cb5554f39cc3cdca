// CREATE TABLE, DROP TABLE, ALTER TABLE ADD / DROP COLUMN and TRUNCATE TABLE.
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/DefaultValue.h"
#include "catalog/SystemTables.h"
#include "catalog/TsqlCollation.h"
#include "types/TypeTraits.h"

#include <set>

namespace standin {

namespace {
constexpr int32_t kUserObjectStatus = 0x60000000;  // created with ANSI_NULLS and QUOTED_IDENTIFIER on

// Identity needs a whole number: int, bigint, smallint, tinyint, or decimal
// and numeric with no scale; bit is an integer type but not a counter.
bool identityCapable(const ColumnType& t) {
    // Integer types pass, except bit; exact numerics pass only with scale 0. For example,
    // decimal(10,0) qualifies but decimal(10,2) does not.
    const Family family = familyOf(t.type);
    if (family == Family::Int) return t.type != SqlType::Bit;
    return family == Family::Exact && t.scale == 0;
}

void checkColumn(const ColumnDef& c) {
    const auto& t = c.type;
    const TypeTraits& traits = traitsOf(t.type);
    // Only types whose traits declare a length get the size check.
    const bool sized = traits.declared == Declared::Length;
    // For unicode types typeLength is halved, so the limit is in characters; for example, a
    // typeLength of 8000 allows 4000 characters.
    const int32_t max = traits.typeLength / (traits.unicode ? 2 : 1);  // characters or bytes
    if (sized && t.length > max)
        throwError(131,
                   "The size (" + std::to_string(t.length) + ") given to the column '" + c.name +
                       "' exceeds the maximum allowed for any data type (" + std::to_string(max) + ").",
                   15);
    // An identity column needs both a type that can count and NOT NULL; failing either gives 2749.
    if (c.identity && (!identityCapable(t) || c.nullable))
        throwError(2749, "Identity column '" + c.name +
                             "' must be of data type int, bigint, smallint, tinyint, or decimal or numeric with a "
                             "scale of 0, and constrained to be nonnullable.");
}

std::string columnSql(const ColumnDef& c, int16_t colid) {
    // Physical column names depend only on colid; for example, colid 3 becomes "c3 <physical
    // type>".
    return "c" + std::to_string(colid) + " " + physicalDeclaration(c.type);
}
}  // namespace

void CatalogDatabase::createTable(const TableDef& def) {
    // All catalog rows and the physical table are written inside this savepoint, and each check
    // below throws before sp.commit() is reached.
    SqliteSavepoint sp(db_.get());
    const int16_t uid = requireOwner(def.owner);
    requireFreeName(uid, def.name);

    std::set<std::string> seen;
    int identities = 0, primaryKeys = 0;
    for (const auto& c : def.columns) {
        // Duplicates are found on folded names, so two names that fold alike count as the same
        // column.
        if (!seen.insert(foldTsql(c.name)).second)
            throwError(2705, "Column names in each table must be unique. Column name '" + c.name + "' in table '" +
                                 def.name + "' is specified more than once.");
        // The counter only rises for identity columns, so a second identity column fails on its
        // own definition.
        if (c.identity && ++identities > 1)
            throwError(2744, "Multiple identity columns specified for table '" + def.name +
                                 "'. Only one identity column is allowed per table.");
        checkColumn(c);
    }
    // Works on a copy, so making primary key columns NOT NULL does not change the caller's def.
    std::vector<ColumnDef> columns = def.columns;
    for (const auto& k : def.constraints) {
        if (k.kind != ConstraintKind::PrimaryKey) continue;
        // The key columns are made NOT NULL before any syscolumns row is written, so the stored
        // metadata already shows them as NOT NULL.
        if (++primaryKeys > 1)
            throwConstraintError(8110, "Cannot add multiple PRIMARY KEY constraints to table '" + def.name + "'.");
        // Key columns not declared NULL become NOT NULL, as in SQL Server.
        for (const auto& key : k.columns)
            for (auto& c : columns)
                if (equalTsql(c.name, key.name)) c.nullable = false;
    }

    // The same id names the sysobjects row and the physical table t<id>.
    const int32_t id = newObjectId();
    const std::string crdate = nowDatetime();
    insertSysobject(db_.get(), ObjectRow{def.name, id, "U", uid, kUserObjectStatus, 0, crdate});
    std::string physical = "CREATE TABLE t" + std::to_string(id) + " (";
    int16_t colid = 0;
    // colid counts from 1 in declaration order and is used both for the syscolumns row and for the
    // physical column name.
    for (const auto& c : columns) {
        insertSyscolumn(db_.get(), id, ++colid, c, 0, 0);
        physical += (colid > 1 ? ", " : "") + columnSql(c, colid);
        if (c.identity) {
            // Identity state is kept per table id, and last starts out NULL.
            SqliteStatement st(db_.get(), "INSERT INTO standin_identity (id, seed, incr, last) VALUES (?,?,?,NULL)");
            st.bind(1, int64_t(id)).bind(2, c.identitySeed).bind(3, c.identityIncrement).run();
        }
    }
    execSql(db_.get(), physical + ")");
    // Every table gets an index row with indid 0 and no keys.
    insertIndexRow(db_.get(), IndexRow{id, 0, def.name, 0, {}});

    // Defaults and constraints are added only after the physical table and its rows exist, because
    // they look the table up again with tableById(id).
    for (const auto& c : columns)
        if (c.defaultText) addDefault(*tableById(id), c.name, *c.defaultText, c.defaultName);
    for (const auto& k : def.constraints) addConstraintTo(*tableById(id), k, true);
    touched();
    sp.commit();
}

void CatalogDatabase::requireNotReferenced(const TableInfo& table, int32_t number, const std::string& text) {
    // Only foreign keys from other tables count; a table that references itself does not block a
    // drop or truncate.
    SqliteStatement st(db_.get(), "SELECT 1 FROM sysreferences WHERE rkeyid = ? AND fkeyid <> ?");
    st.bind(1, int64_t(table.obj.id)).bind(2, int64_t(table.obj.id));
    if (st.step()) throwError(number, text);
}

void CatalogDatabase::dropTable(const std::string& owner, const std::string& name) {
    SqliteSavepoint sp(db_.get());
    const TableInfo t = requireTable(
        owner, name, 3701,
        "Cannot drop the table '" + name + "', because it does not exist or you do not have permission.", 11);
    requireNotReferenced(t, 3726,
                         "Could not drop object '" + t.obj.owner + "." + t.obj.name +
                             "' because it is referenced by a FOREIGN KEY constraint.");
    // The child ids are collected first and deleted afterwards, so no rows are deleted while this
    // query is still stepping.
    SqliteStatement children(db_.get(), "SELECT id FROM sysobjects WHERE parent_obj = ?");
    children.bind(1, int64_t(t.obj.id));
    std::vector<int32_t> ids;
    while (children.step()) ids.push_back(static_cast<int32_t>(children.integer(0)));
    // Child objects whose parent_obj is this table are removed before the table's own rows.
    for (int32_t child : ids) deleteObjectRows(db_.get(), child);
    deleteObjectRows(db_.get(), t.obj.id);
    execSql(db_.get(), "DROP TABLE " + t.physical);
    touched();
    sp.commit();
}

void CatalogDatabase::addColumn(const std::string& owner, const std::string& tableName, const ColumnDef& col,
                                const DefaultEvaluator& evaluate) {
    SqliteSavepoint sp(db_.get());
    const TableInfo t = requireAlterTarget(owner, tableName);
    if (findColumn(t, col.name))
        throwError(2705, "Column names in each table must be unique. Column name '" + col.name + "' in table '" +
                             t.obj.name + "' is specified more than once.");
    checkColumn(col);
    if (col.identity) {
        for (const auto& c : t.columns)
            if (c.def.identity)
                throwError(2744, "Multiple identity columns specified for table '" + t.obj.name +
                                     "'. Only one identity column is allowed per table.");
    }
    // The row count decides two things: whether a NOT NULL column without a default may be added,
    // and whether existing rows take the default.
    SqliteStatement count(db_.get(), "SELECT COUNT(*) FROM " + t.physical);
    count.step();
    const bool empty = count.integer(0) == 0;
    // Identity and timestamp columns fill themselves, so they are allowed on a table that has
    // rows.
    if (!col.nullable && !col.defaultText && !col.identity && col.type.type != SqlType::Timestamp && !empty)
        throwError(4901,
                   "ALTER TABLE only allows columns to be added that can contain nulls, or have a DEFAULT "
                   "definition specified, or the column being added is an identity or timestamp column, or "
                   "alternatively if none of the previous conditions are satisfied the table must be empty to "
                   "allow addition of this column. Column '" +
                       col.name + "' cannot be added to non-empty table '" + t.obj.name +
                       "' because it does not satisfy these conditions.");
    int16_t colid = 0;
    // The new colid is the highest existing one plus one, so a dropped column's id is never
    // reused. For example, with columns 1, 2 and 4 the new one gets 5.
    for (const auto& c : t.columns) colid = std::max(colid, c.colid);
    ++colid;
    insertSyscolumn(db_.get(), t.obj.id, colid, col, 0, 0);
    execSql(db_.get(), "ALTER TABLE " + t.physical + " ADD COLUMN " + columnSql(col, colid));
    const std::string c = "c" + std::to_string(colid);
    if (col.identity) {
        SqliteStatement st(db_.get(), "INSERT INTO standin_identity (id, seed, incr, last) VALUES (?,?,?,NULL)");
        st.bind(1, int64_t(t.obj.id)).bind(2, col.identitySeed).bind(3, col.identityIncrement).run();
        // Existing rows take identity values in rowid order, one nextIdentity call each.
        SqliteStatement rows(db_.get(), "SELECT rowid FROM " + t.physical + " ORDER BY rowid");
        SqliteStatement set(db_.get(), "UPDATE " + t.physical + " SET " + c + " = ? WHERE rowid = ?");
        while (rows.step()) {
            set.bind(1, nextIdentity(t.obj.id)).bind(2, rows.integer(0));
            set.run();
            // The reset lets the same UPDATE be bound again for the next row.
            set.reset();
        }
    }
    if (col.defaultText) {
        addDefault(*tableById(t.obj.id), col.name, *col.defaultText, col.defaultName);
        // Existing rows take the default only where the column cannot hold NULL.
        if (!col.nullable && !empty) {
            const auto v =
                evaluate ? evaluate(*col.defaultText, col.type) : evaluateDefault(*col.defaultText, col.type);
            if (v) {
                SqliteStatement set(db_.get(), "UPDATE " + t.physical + " SET " + c + " = ?");
                set.bindValue(1, *v).run();
            }
        }
    }
    touched();
    sp.commit();
}

void CatalogDatabase::dropColumn(const std::string& owner, const std::string& tableName, const std::string& column) {
    SqliteSavepoint sp(db_.get());
    const TableInfo t = requireAlterTarget(owner, tableName);
    const ColumnInfo* target = findColumn(t, column);
    if (!target)
        throwError(4924, "ALTER TABLE DROP COLUMN failed because column '" + column + "' does not exist in table '" +
                             t.obj.name + "'.");
    const std::string objectText =
        "ALTER TABLE DROP COLUMN " + target->def.name + " failed because one or more objects access this column.";
    // Finds the table's child objects that use the column: constraint rows on its colid, foreign
    // keys from it, or an index that has the object's name and a key on the column.
    SqliteStatement used(db_.get(),
                         "SELECT o.name FROM sysobjects o WHERE o.parent_obj = ?1 AND ("
                         " EXISTS (SELECT 1 FROM sysconstraints k WHERE k.constid = o.id AND k.colid = ?2) OR"
                         " EXISTS (SELECT 1 FROM sysforeignkeys f WHERE f.constid = o.id AND f.fkey = ?2) OR"
                         " EXISTS (SELECT 1 FROM sysindexes i JOIN sysindexkeys k ON k.id = i.id AND k.indid = i.indid"
                         "  WHERE i.id = ?3 AND i.name = o.name AND k.colid = ?2)) ORDER BY o.id");
    used.bind(1, int64_t(t.obj.id)).bind(2, int64_t(target->colid)).bind(3, int64_t(t.obj.id));
    std::vector<Message> blockers;
    while (used.step()) {
        blockers.push_back(serverMessage(
            5074, "The object '" + used.text(0) + "' is dependent on column '" + target->def.name + "'."));
    }
    SqliteStatement idx(db_.get(),
                        "SELECT i.name FROM sysindexes i JOIN sysindexkeys k ON k.id = i.id AND k.indid = i.indid"
                        " WHERE i.id = ? AND k.colid = ? AND (i.status & 6144) = 0");
    idx.bind(1, int64_t(t.obj.id)).bind(2, int64_t(target->colid));
    while (idx.step())
        blockers.push_back(
            serverMessage(5074, "The index '" + idx.text(0) + "' is dependent on column '" + target->def.name + "'."));
    // Table-level checks name their columns in brackets in the stored text.
    for (const auto& k : t.constraints)
        if (k.def.kind == ConstraintKind::Check && k.def.onColumn.empty() &&
            foldTsql(k.def.checkText).find("[" + foldTsql(target->def.name) + "]") != std::string::npos)
            blockers.push_back(serverMessage(
                5074, "The object '" + k.obj.name + "' is dependent on column '" + target->def.name + "'."));
    // Foreign keys in any table that point at this column also block the drop.
    SqliteStatement ref(db_.get(),
                        "SELECT o.name FROM sysforeignkeys f JOIN sysobjects o ON o.id = f.constid"
                        " WHERE f.rkeyid = ? AND f.rkey = ?");
    ref.bind(1, int64_t(t.obj.id)).bind(2, int64_t(target->colid));
    while (ref.step())
        blockers.push_back(
            serverMessage(5074, "The object '" + ref.text(0) + "' is dependent on column '" + target->def.name + "'."));
    // The first blocker becomes the primary error, the others follow it, and 4922 ends the list.
    if (!blockers.empty()) {
        Message first = blockers.front();
        blockers.erase(blockers.begin());
        blockers.push_back(serverMessage(4922, objectText));
        throw SqlError(first, blockers);
    }
    const int64_t colid = target->colid;
    // Only this column's row is removed; the other columns keep their colids.
    SqliteStatement(db_.get(), "DELETE FROM syscolumns WHERE id = ? AND colid = ?")
        .bind(1, int64_t(t.obj.id))
        .bind(2, colid)
        .run();
    // A table has at most one identity column, so its identity row goes along with that column.
    if (target->def.identity)
        SqliteStatement(db_.get(), "DELETE FROM standin_identity WHERE id = ?").bind(1, int64_t(t.obj.id)).run();
    execSql(db_.get(), "ALTER TABLE " + t.physical + " DROP COLUMN c" + std::to_string(colid));
    touched();
    sp.commit();
}

void CatalogDatabase::truncate(const std::string& owner, const std::string& tableName) {
    SqliteSavepoint sp(db_.get());
    // TRUNCATE reports a missing or unusable table with error number 4701 instead of the default.
    const TableInfo t = requireAlterTarget(owner, tableName, 4701);
    requireNotReferenced(t, 4712,
                         "Cannot truncate table '" + t.obj.owner + "." + t.obj.name +
                             "' because it is being referenced by a FOREIGN KEY constraint.");
    execSql(db_.get(), "DELETE FROM " + t.physical);
    // Clearing last puts the identity counter back into the state that createTable gives a new
    // table.
    SqliteStatement(db_.get(), "UPDATE standin_identity SET last = NULL WHERE id = ?").bind(1, int64_t(t.obj.id)).run();
    touched();
    sp.commit();
}

}  // namespace standin
