// Constraints: PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK and DEFAULT.
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/GeneratedNames.h"
#include "catalog/TsqlCollation.h"
#include "types/TypeTraits.h"

#include <algorithm>

namespace standin {

namespace {
// Low values are the kind codes written into sysconstraints.status. kColumnLevel and kTableLevel
// are ORed onto them.
enum ConstraintStatus { kPk = 1, kUq = 2, kFk = 3, kCk = 4, kDf = 5, kColumnLevel = 16, kTableLevel = 32 };

// Returns 0 for a table-level constraint, and also when the named column is not found.
int16_t levelColid(const TableInfo& t, const ConstraintDef& c) {
    if (c.onColumn.empty()) return 0;
    const auto* col = findColumn(t, c.onColumn);
    return col ? col->colid : 0;
}

// For example, a column-level CHECK gives 4 | 16 = 20, and a table-level PRIMARY KEY gives 1 | 32
// = 33.
int32_t levelStatus(const ConstraintDef& c, int kind) {
    return kind | (c.onColumn.empty() ? kTableLevel : kColumnLevel);
}

// LOB types trigger error 1919 when used as key columns.
bool isLob(SqlType t) { return traitsOf(t).lob; }
}  // namespace

// The savepoint is committed only after the constraint rows and touched() have succeeded.
void CatalogDatabase::addConstraint(const std::string& owner, const std::string& tableName, const ConstraintDef& c) {
    SqliteSavepoint sp(db_.get());
    const TableInfo t = requireAlterTarget(owner, tableName);
    addConstraintTo(t, c, false);
    touched();
    sp.commit();
}

// creating is passed only to key constraints, where it lifts the nullable-column rule.
void CatalogDatabase::addConstraintTo(const TableInfo& table, const ConstraintDef& c, bool creating) {
    switch (c.kind) {
        case ConstraintKind::PrimaryKey:
        case ConstraintKind::Unique:
            addKeyConstraint(table, c, creating);
            break;
        case ConstraintKind::ForeignKey:
            addForeignKey(table, c);
            break;
        case ConstraintKind::Check:
            addCheck(table, c);
            break;
        case ConstraintKind::Default: {
            // The column named by ALTER TABLE ... ADD CONSTRAINT ... DEFAULT ... FOR is used when
            // given. Otherwise the column the constraint was written on is used.
            const std::string column = c.defaultColumn.empty() ? c.onColumn : c.defaultColumn;
            addDefault(table, column, c.defaultText, c.name);
            break;
        }
    }
}

void CatalogDatabase::addKeyConstraint(const TableInfo& table, const ConstraintDef& c, bool creating) {
    const bool pk = c.kind == ConstraintKind::PrimaryKey;
    // The id is taken before validation because a generated name is built from it.
    const int32_t id = newObjectId();
    const std::string name =
        c.name.empty() ? generatedConstraintName(pk ? "PK" : "UQ", table.obj.name, "", id) : c.name;
    // Only a second PRIMARY KEY is refused here; any number of UNIQUE constraints may be added.
    if (pk) {
        for (const auto& k : table.constraints)
            if (k.def.kind == ConstraintKind::PrimaryKey)
                throwConstraintError(1779, "Table '" + table.obj.name + "' already has a primary key defined on it.");
    }
    std::vector<KeyColumn> keys;
    for (const auto& k : c.columns) {
        const auto* col = findColumn(table, k.name);
        if (!col)
            throwConstraintError(1911, "Column name '" + k.name + "' does not exist in the target table or view.");
        if (isLob(col->def.type.type))
            throwConstraintError(1919, "Column '" + col->def.name + "' in table '" + table.obj.name +
                                           "' is of a type that is invalid for use as a key column in an index.");
        // The nullable check applies only when altering an existing table (creating false).
        if (pk && col->def.nullable && !creating)
            throwConstraintError(
                8111, "Cannot define PRIMARY KEY constraint on nullable column in table '" + table.obj.name + "'.");
        keys.push_back({col->def.name, k.descending});
    }
    // The name is checked within the table owner's uid before any row is written.
    requireFreeName(static_cast<int16_t>(*uidOf(table.obj.owner)), name);

    bool clustered = c.clustered;
    std::optional<std::string> existing;
    {
        // indid 1 is the clustered slot, and a row there means the table already has a clustered
        // index.
        SqliteStatement cl(db_.get(), "SELECT name FROM sysindexes WHERE id = ? AND indid = 1");
        cl.bind(1, int64_t(table.obj.id));
        if (cl.step()) existing = cl.text(0);
    }
    if (clustered && existing) {
        // A primary key falls back to nonclustered when a clustered index exists already.
        if (!pk)
            throwConstraintError(1902, "Cannot create more than one clustered index on table '" + table.obj.name +
                                           "'. Drop the existing clustered index '" + *existing +
                                           "' before creating another.");
        // Only a PRIMARY KEY reaches this line: it silently becomes nonclustered, while a UNIQUE
        // constraint has already failed with 1902.
        clustered = false;
    }
    insertSysobject(db_.get(), ObjectRow{name, id, pk ? "PK" : "UQ", static_cast<int16_t>(*uidOf(table.obj.owner)), 0,
                                         table.obj.id, nowDatetime()});
    insertConstraintRow(db_.get(), id, table.obj.id, levelColid(table, c), levelStatus(c, pk ? kPk : kUq));
    int16_t indid;
    if (clustered) {
        // The new clustered key takes indid 1 and removes the indid 0 row. dropConstraint puts
        // that row back with restoreHeapRow when indid 1 is dropped.
        dropIndexRows(table.obj.id, 0);
        indid = 1;
    } else {
        indid = freeIndid(table.obj.id);
    }
    // Bit 2 marks the index unique, which is the bit uniqueIndexOn searches for. 2048 is set for a
    // primary key and 4096 for UNIQUE, and 16 is added when clustered.
    const int32_t status = 2 | (pk ? 2048 : 4096) | (clustered ? 16 : 0);
    IndexRow row{table.obj.id, indid, name, status, {}};
    for (const auto& k : keys) row.keys.push_back({findColumn(table, k.name)->colid, k.descending});
    insertIndexRow(db_.get(), row);
    buildIndex(table, indid, name, true, keys);
}

namespace {
using Columns = std::vector<const ColumnInfo*>;

// The unique index (or key) whose columns are exactly the referenced ones;
// -1 when there is none.
int64_t uniqueIndexOn(sqlite3* db, int32_t targetId, const Columns& to) {
    // The colid lists are compared after sorting, so a key on (3, 1) matches referenced columns
    // (1, 3). The lowest matching indid wins because of ORDER BY indid.
    std::vector<int64_t> wanted;
    for (const auto* col : to) wanted.push_back(col->colid);
    std::sort(wanted.begin(), wanted.end());
    SqliteStatement cand(db, "SELECT indid FROM sysindexes WHERE id = ? AND (status & 2) <> 0 ORDER BY indid");
    cand.bind(1, int64_t(targetId));
    while (cand.step()) {
        SqliteStatement keys(db, "SELECT colid FROM sysindexkeys WHERE id = ? AND indid = ?");
        keys.bind(1, int64_t(targetId)).bind(2, cand.integer(0));
        std::vector<int64_t> got;
        while (keys.step()) got.push_back(keys.integer(0));
        std::sort(got.begin(), got.end());
        if (got == wanted) return cand.integer(0);
    }
    return -1;
}

// A row whose key is filled in but found nowhere in the referenced table.
bool hasOrphans(sqlite3* db, const TableInfo& table, const TableInfo& target, const Columns& from, const Columns& to) {
    // For key columns a and b, the query reads "... WHERE f.A IS NOT NULL AND f.B IS NOT NULL AND
    // NOT EXISTS (SELECT 1 FROM target r WHERE r.X = f.A AND r.Y = f.B) LIMIT 1", using physical
    // names. A row with any null key column is never an orphan.
    std::string cond;
    std::string notNull;
    for (size_t i = 0; i < from.size(); ++i) {
        if (i) {
            cond += " AND ";
            notNull += " AND ";
        }
        cond += "r." + to[i]->physical + " = f." + from[i]->physical;
        notNull += "f." + from[i]->physical + " IS NOT NULL";
    }
    SqliteStatement orphan(db, "SELECT 1 FROM " + table.physical + " f WHERE " + notNull +
                                   " AND NOT EXISTS (SELECT 1 FROM " + target.physical + " r WHERE " + cond +
                                   ") LIMIT 1");
    return orphan.step();
}

// sysforeignkeys has a row per column pair; sysreferences one per key, with
// the first 16 pairs spelled out.
void insertKeyRows(sqlite3* db, int32_t id, int32_t tableId, int32_t targetId, int64_t rkeyindid, const Columns& from,
                   const Columns& to) {
    SqliteStatement fk(db,
                       "INSERT INTO sysforeignkeys (constid, fkeyid, rkeyid, fkey, rkey, keyno) VALUES (?,?,?,?,?,?)");
    // Each blob holds 16 two-byte colids, low byte first. For example, colid 300 is stored as
    // bytes 44 and 1.
    std::vector<uint8_t> forkeys(32, 0), refkeys(32, 0);
    for (size_t i = 0; i < from.size(); ++i) {
        fk.bind(1, int64_t(id)).bind(2, int64_t(tableId)).bind(3, int64_t(targetId));
        fk.bind(4, int64_t(from[i]->colid)).bind(5, int64_t(to[i]->colid)).bind(6, int64_t(i + 1));
        fk.run();
        // The statement is reused for each column pair, so it is reset after each run.
        fk.reset();
        if (i < 16) {
            forkeys[2 * i] = static_cast<uint8_t>(from[i]->colid & 0xFF);
            forkeys[2 * i + 1] = static_cast<uint8_t>(from[i]->colid >> 8);
            refkeys[2 * i] = static_cast<uint8_t>(to[i]->colid & 0xFF);
            refkeys[2 * i + 1] = static_cast<uint8_t>(to[i]->colid >> 8);
        }
    }
    std::string sql =
        "INSERT INTO sysreferences (constid, fkeyid, rkeyid, rkeyindid, keycnt, forkeys, refkeys,"
        " fkeydbid, rkeydbid";
    for (int i = 1; i <= 16; ++i) sql += ", fkey" + std::to_string(i);
    for (int i = 1; i <= 16; ++i) sql += ", rkey" + std::to_string(i);
    sql += ") VALUES (?,?,?,?,?,?,?,0,0";
    // There are 7 bound values, then the literal 0,0, then 32 placeholders. fkey1 to fkey16 bind
    // at 8 to 23 and rkey1 to rkey16 at 24 to 39, and columns past the key's count get 0.
    for (int i = 0; i < 32; ++i) sql += ",?";
    SqliteStatement ref(db, sql + ")");
    ref.bind(1, int64_t(id)).bind(2, int64_t(tableId)).bind(3, int64_t(targetId)).bind(4, rkeyindid);
    ref.bind(5, int64_t(from.size())).bindBlob(6, forkeys).bindBlob(7, refkeys);
    for (size_t i = 0; i < 16; ++i) {
        ref.bind(8 + static_cast<int>(i), int64_t(i < from.size() ? from[i]->colid : 0));
        ref.bind(24 + static_cast<int>(i), int64_t(i < to.size() ? to[i]->colid : 0));
    }
    ref.run();
}
}  // namespace

void CatalogDatabase::addForeignKey(const TableInfo& table, const ConstraintDef& c) {
    const int32_t id = newObjectId();
    // The first referencing column names a table-level key. A column-level key uses its own column
    // instead.
    const std::string firstColumn = c.columns.empty() ? std::string() : c.columns.front().name;
    const std::string name = c.name.empty() ? generatedConstraintName("FK", table.obj.name,
                                                                      c.onColumn.empty() ? firstColumn : c.onColumn, id)
                                            : c.name;
    // The referenced table: as written, else the table's own owner, else dbo.
    std::optional<TableInfo> target;
    // A self-reference resolves to the table itself by id, so a table that refers to itself is
    // found without a name lookup.
    if (equalTsql(c.refTable, table.obj.name) && (c.refOwner.empty() || equalTsql(c.refOwner, table.obj.owner))) {
        target = tableById(table.obj.id);
    } else {
        auto ref = findObject(c.refOwner, c.refTable, table.obj.owner);
        // Names are looked up from the referencing table owner's point of view, and only user
        // tables are accepted. A view or other object gives 1767.
        if (ref && ref->type == "U") target = tableById(ref->id);
    }
    if (!target)
        throwConstraintError(1767, "Foreign key '" + name + "' references invalid table '" + c.refTable + "'.");

    std::vector<std::string> refColumns = c.refColumns;
    // With no referenced columns written, the target's primary key columns are used in their
    // declared order.
    if (refColumns.empty()) {
        for (const auto& k : target->constraints)
            if (k.def.kind == ConstraintKind::PrimaryKey)
                for (const auto& col : k.def.columns) refColumns.push_back(col.name);
        if (refColumns.empty())
            throwConstraintError(1773, "Foreign key '" + name + "' has implicit reference to object '" +
                                           target->obj.name + "' which does not have a primary key defined on it.");
    }
    if (refColumns.size() != c.columns.size())
        throwConstraintError(8139,
                             "Number of referencing columns in foreign key differs from number of referenced "
                             "columns, table '" +
                                 table.obj.name + "'.");
    std::vector<const ColumnInfo*> from, to;
    for (const auto& k : c.columns) {
        const auto* col = findColumn(table, k.name);
        if (!col)
            throwConstraintError(1769, "Foreign key '" + name + "' references invalid column '" + k.name +
                                           "' in referencing table '" + table.obj.name + "'.");
        from.push_back(col);
    }
    for (const auto& r : refColumns) {
        const auto* col = findColumn(*target, r);
        if (!col)
            throwConstraintError(1770, "Foreign key '" + name + "' references invalid column '" + r +
                                           "' in referenced table '" + target->obj.name + "'.");
        to.push_back(col);
    }
    // The referenced columns must exactly match a unique index or key, otherwise 1776 is raised.
    const int64_t rkeyindid = uniqueIndexOn(db_.get(), target->obj.id, to);
    if (rkeyindid < 0)
        throwConstraintError(1776, "There are no primary or candidate keys in the referenced table '" +
                                       target->obj.name +
                                       "' that match the referencing column list in the foreign key '" + name + "'.");
    for (size_t i = 0; i < from.size(); ++i) {
        const auto& a = from[i]->def.type;
        const auto& b = to[i]->def.type;
        // For exact numeric types, precision and scale must also agree. For example, decimal(10,2)
        // against decimal(12,2) gives 1778.
        const bool numericMismatch =
            familyOf(a.type) == Family::Exact && (a.precision != b.precision || a.scale != b.scale);
        if (a.type != b.type || numericMismatch)
            throwConstraintError(1778, "Column '" + target->obj.name + "." + to[i]->def.name +
                                           "' is not the same data type as referencing column '" + table.obj.name +
                                           "." + from[i]->def.name + "' in foreign key '" + name + "'.");
    }
    const int16_t uid = static_cast<int16_t>(*uidOf(table.obj.owner));
    // The name check comes before the data check, so a name clash is reported ahead of any 547
    // error.
    requireFreeName(uid, name);

    // Existing rows must already satisfy the new key.
    if (hasOrphans(db_.get(), table, *target, from, to))
        throwError(547, "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"" + name +
                            "\". The conflict occurred in database \"" + name_ + "\", table \"" + target->obj.owner +
                            "." + target->obj.name + "\", column '" + to[0]->def.name + "'.");

    // 0x1000 marks ON DELETE CASCADE and 0x2000 marks ON UPDATE CASCADE in sysobjects.status.
    const int32_t status = (c.cascadeDelete ? 0x1000 : 0) | (c.cascadeUpdate ? 0x2000 : 0);
    insertSysobject(db_.get(), ObjectRow{name, id, "F", uid, status, table.obj.id, nowDatetime()});
    insertConstraintRow(db_.get(), id, table.obj.id, levelColid(table, c), levelStatus(c, kFk));
    insertKeyRows(db_.get(), id, table.obj.id, target->obj.id, rkeyindid, from, to);
}

void CatalogDatabase::addCheck(const TableInfo& table, const ConstraintDef& c) {
    const int32_t id = newObjectId();
    const std::string name = c.name.empty() ? generatedConstraintName("CK", table.obj.name, c.onColumn, id) : c.name;
    const int16_t uid = static_cast<int16_t>(*uidOf(table.obj.owner));
    requireFreeName(uid, name);
    insertSysobject(db_.get(), ObjectRow{name, id, "C", uid, 0, table.obj.id, nowDatetime()});
    const int16_t colid = levelColid(table, c);
    insertConstraintRow(db_.get(), id, table.obj.id, colid, levelStatus(c, kCk));
    // The CHECK text is kept in syscomments as written, such as "([price] >= 0)".
    insertComments(db_.get(), id, c.checkText);
    // Only a column-level CHECK is tied to its column through syscolumns.domain. dropConstraint
    // clears that link.
    if (colid)
        SqliteStatement(db_.get(), "UPDATE syscolumns SET domain = ? WHERE id = ? AND colid = ?")
            .bind(1, int64_t(id))
            .bind(2, int64_t(table.obj.id))
            .bind(3, int64_t(colid))
            .run();
}

int32_t CatalogDatabase::addDefault(const TableInfo& table, const std::string& column, const std::string& text,
                                    const std::string& givenName) {
    const auto* col = findColumn(table, column);
    // The checks run in order: missing column (1752), identity (1754), timestamp (1755), then an
    // existing default (1781).
    if (!col)
        throwConstraintError(1752, "Column '" + column + "' in table '" + table.obj.name +
                                       "' is invalid for creating a default constraint.");
    if (col->def.identity)
        throwConstraintError(1754, "Defaults cannot be created on columns with an IDENTITY attribute. Table '" +
                                       table.obj.name + "', column '" + col->def.name + "'.");
    if (col->def.type.type == SqlType::Timestamp)
        throwConstraintError(1755, "Defaults cannot be created on columns of data type timestamp. Table '" +
                                       table.obj.name + "', column '" + col->def.name + "'.");
    if (col->def.defaultText) throwConstraintError(1781, "Column already has a DEFAULT bound to it.");
    const int32_t id = newObjectId();
    const std::string name =
        givenName.empty() ? generatedConstraintName("DF", table.obj.name, col->def.name, id) : givenName;
    const int16_t uid = static_cast<int16_t>(*uidOf(table.obj.owner));
    requireFreeName(uid, name);
    insertSysobject(db_.get(), ObjectRow{name, id, "D", uid, 0, table.obj.id, nowDatetime()});
    // A DEFAULT is always recorded as column-level (5 | 16 = 21), even when added by ALTER TABLE.
    insertConstraintRow(db_.get(), id, table.obj.id, col->colid, kDf | kColumnLevel);
    insertComments(db_.get(), id, text);
    SqliteStatement(db_.get(), "UPDATE syscolumns SET cdefault = ? WHERE id = ? AND colid = ?")
        .bind(1, int64_t(id))
        .bind(2, int64_t(table.obj.id))
        .bind(3, int64_t(col->colid))
        .run();
    // The new object id is returned to the caller.
    return id;
}

void CatalogDatabase::dropConstraint(const std::string& owner, const std::string& tableName, const std::string& name) {
    SqliteSavepoint sp(db_.get());
    const TableInfo t = requireAlterTarget(owner, tableName);
    const ConstraintInfo* target = nullptr;
    // No break is used, so if two constraints matched the name, the last one found would be
    // dropped.
    for (const auto& k : t.constraints)
        if (equalTsql(k.obj.name, name)) target = &k;
    if (!target)
        throw SqlError(serverMessage(3728, "'" + name + "' is not a constraint."),
                       {serverMessage(3727, "Could not drop constraint. See previous errors.", 16, 0)});
    const int32_t id = target->obj.id;
    switch (target->def.kind) {
        case ConstraintKind::PrimaryKey:
        case ConstraintKind::Unique: {
            std::optional<int16_t> found;
            {
                // A key constraint's index row shares the constraint's name.
                SqliteStatement idx(db_.get(), "SELECT indid FROM sysindexes WHERE id = ? AND name = ? COLLATE TSQL");
                idx.bind(1, int64_t(t.obj.id)).bind(2, target->obj.name);
                if (idx.step()) found = static_cast<int16_t>(idx.integer(0));
            }
            if (found) {
                const int16_t indid = *found;
                {
                    // A key that any foreign key references through sysreferences (rkeyid plus
                    // rkeyindid) cannot be dropped. The first referencing table and constraint
                    // found are named in 3725.
                    SqliteStatement users(
                        db_.get(),
                        "SELECT o.name, t.name FROM sysreferences r JOIN sysobjects o ON o.id = r.constid"
                        " JOIN sysobjects t ON t.id = r.fkeyid WHERE r.rkeyid = ? AND r.rkeyindid = ?");
                    users.bind(1, int64_t(t.obj.id)).bind(2, int64_t(indid));
                    if (users.step())
                        throw SqlError(serverMessage(3725, "The constraint '" + target->obj.name +
                                                               "' is being referenced by table '" + users.text(1) +
                                                               "', foreign key constraint '" + users.text(0) + "'."),
                                       {serverMessage(3727, "Could not drop constraint. See previous errors.", 16, 0)});
                }
                dropIndexRows(t.obj.id, indid);
                // Dropping a clustered key restores the indid 0 row that addKeyConstraint removed.
                if (indid == 1) restoreHeapRow(t);
            }
            break;
        }
        case ConstraintKind::Check:
            // Only the column whose domain points at this constraint is cleared.
            SqliteStatement(db_.get(), "UPDATE syscolumns SET domain = 0 WHERE id = ? AND domain = ?")
                .bind(1, int64_t(t.obj.id))
                .bind(2, int64_t(id))
                .run();
            break;
        case ConstraintKind::Default:
            SqliteStatement(db_.get(), "UPDATE syscolumns SET cdefault = 0 WHERE id = ? AND cdefault = ?")
                .bind(1, int64_t(t.obj.id))
                .bind(2, int64_t(id))
                .run();
            break;
        case ConstraintKind::ForeignKey:
            // A foreign key needs no column link cleared before its object rows go.
            break;
    }
    // Runs after the kind-specific clean-up for every kind, and is committed with it.
    deleteObjectRows(db_.get(), id);
    touched();
    sp.commit();
}

}  // namespace standin
