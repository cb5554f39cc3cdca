// CREATE INDEX, DROP INDEX and the physical SQLite indexes behind keys.
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/TsqlCollation.h"
#include "types/TypeTraits.h"

namespace standin {

// Returns the lowest indid from 2 upward that has no sysindexes row for the table, stepping over
// 255; indid 0 is the heap row and 1 the clustered index. Example: rows at 0, 2 and 3 give 4.
int16_t CatalogDatabase::freeIndid(int32_t tableId) {
    SqliteStatement st(db_.get(), "SELECT 1 FROM sysindexes WHERE id = ? AND indid = ?");
    for (int16_t indid = 2;; ++indid) {
        if (indid == 255) continue;
        st.bind(1, int64_t(tableId)).bind(2, int64_t(indid));
        const bool used = st.step();
        // Reset before the next bind so the same statement can run again for the following indid.
        st.reset();
        if (!used) return indid;
    }
}

void CatalogDatabase::dropIndexRows(int32_t tableId, int16_t indid) {
    const int64_t id = tableId, ind = indid;
    SqliteStatement(db_.get(), "DELETE FROM sysindexes WHERE id = ? AND indid = ?").bind(1, id).bind(2, ind).run();
    SqliteStatement(db_.get(), "DELETE FROM sysindexkeys WHERE id = ? AND indid = ?").bind(1, id).bind(2, ind).run();
    SqliteStatement(db_.get(), "DELETE FROM standin_desc WHERE id = ? AND indid = ?").bind(1, id).bind(2, ind).run();
    if (indid > 0) execSql(db_.get(), "DROP INDEX IF EXISTS " + physicalIndexName(tableId, indid));
}

// Re-creates the indid 0 row with the table's name, status 0 and no keys, since createIndex
// removed it when a clustered index took indid 1.
void CatalogDatabase::restoreHeapRow(const TableInfo& table) {
    insertIndexRow(db_.get(), IndexRow{table.obj.id, 0, table.obj.name, 0, {}});
}

void CatalogDatabase::buildIndex(const TableInfo& table, int16_t indid, const std::string& name, bool unique,
                                 const std::vector<KeyColumn>& keys) {
    // cols is the key list for CREATE INDEX, with the NULL mapping and DESC; plain holds only the
    // bare physical columns, used to search for a duplicate.
    std::string cols, plain;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto* col = findColumn(table, keys[i].name);
        if (i) {
            cols += ", ";
            plain += ", ";
        }
        // SQL Server lets a unique key hold NULL once; SQLite would let it repeat.
        if (unique && col->def.nullable)
            cols += "ifnull(" + col->physical + ", X'00') COLLATE " + sqliteCollationOf(col->def.type.collation);
        else
            cols += col->physical;
        if (keys[i].descending) cols += " DESC";
        plain += col->physical;
    }
    // Any SQLite failure here is reported as 1505, and the GROUP BY on the bare columns finds one
    // duplicate group to quote. Example: keys (a, b) with two rows (1, NULL) give the value "1,
    // <NULL>". If no group is found, the value stays empty and the message ends in "()".
    try {
        execSql(db_.get(), std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                               physicalIndexName(table.obj.id, indid) + " ON " + table.physical + " (" + cols + ")");
    } catch (const SqliteFailure&) {
        std::string value;
        SqliteStatement dup(db_.get(), "SELECT " + plain + " FROM " + table.physical + " GROUP BY " + plain +
                                           " HAVING COUNT(*) > 1 LIMIT 1");
        if (dup.step())
            for (size_t i = 0; i < keys.size(); ++i)
                value += (i ? ", " : "") +
                         (dup.isNull(static_cast<int>(i)) ? std::string("<NULL>") : dup.text(static_cast<int>(i)));
        // Followed by 1750 and then 3621, in that order, which createIndex relies on when it
        // erases the first.
        throw SqlError(serverMessage(1505,
                                     "The CREATE UNIQUE INDEX statement terminated because a duplicate key "
                                     "was found for the object name '" +
                                         table.obj.owner + "." + table.obj.name + "' and the index name '" + name +
                                         "'. The duplicate key value is (" + value + ")."),
                       {serverMessage(1750, "Could not create constraint. See previous errors.", 16, 0),
                        serverMessage(3621, "The statement has been terminated.", 0, 0)});
    }
}

// Checks the target, the name and every key column before writing anything. It then inserts the
// sysindexes and sysindexkeys rows, builds the SQLite index and marks the catalogue changed;
// sp.commit() is reached only when every step succeeded. An empty owner means dbo.
void CatalogDatabase::createIndex(const std::string& owner, const std::string& tableName, const IndexDef& idx) {
    SqliteSavepoint sp(db_.get());
    const std::string missing =
        "Cannot find the object \"" + tableName + "\" because it does not exist or you do not have permissions.";
    const auto uid = uidOf(owner.empty() ? std::string("dbo") : owner);
    const auto ref = uid ? objectNamed(*uid, tableName) : std::nullopt;
    // A missing name and an object that is neither table nor view both give 1088; a view gives
    // 1939.
    if (!ref || (ref->type != "U" && ref->type != "V")) throwError(1088, missing);
    if (ref->type == "V")
        throwError(1939, "Cannot create index on view '" + ref->name + "' because the view is not schema bound.");
    const TableInfo t = *tableById(ref->id);
    const std::string object = t.obj.owner + "." + t.obj.name;
    // Only indid above 0 is compared, so the heap row, which carries the table's own name, never
    // counts as a clash.
    SqliteStatement same(db_.get(), "SELECT 1 FROM sysindexes WHERE id = ? AND name = ? COLLATE TSQL AND indid > 0");
    same.bind(1, int64_t(t.obj.id)).bind(2, idx.name);
    if (same.step())
        throwError(1913, "The operation failed because an index or statistics with name '" + idx.name +
                             "' already exists on table '" + object + "'.");
    std::vector<KeyColumn> keys;
    for (const auto& k : idx.columns) {
        const auto* col = findColumn(t, k.name);
        if (!col) throwError(1911, "Column name '" + k.name + "' does not exist in the target table or view.");
        if (traitsOf(col->def.type.type).lob)
            throwError(1919, "Column '" + col->def.name + "' in table '" + object +
                                 "' is of a type that is invalid for use as a key column in an index.");
        // The name is stored as the catalogue spells it, since findColumn matched it by the
        // collation's comparison.
        keys.push_back({col->def.name, k.descending});
    }
    int16_t indid;
    // A clustered index always takes indid 1, replacing the heap row 0, which dropIndex puts back.
    if (idx.clustered) {
        SqliteStatement cl(db_.get(), "SELECT name FROM sysindexes WHERE id = ? AND indid = 1");
        cl.bind(1, int64_t(t.obj.id));
        if (cl.step())
            throwError(1902, "Cannot create more than one clustered index on object '" + object +
                                 "'. Drop the existing clustered index '" + cl.text(0) + "' before creating another.");
        dropIndexRows(t.obj.id, 0);
        indid = 1;
    } else {
        indid = freeIndid(t.obj.id);
    }
    // Status bits are 2 for unique and 16 for clustered; a unique clustered index gets 18.
    IndexRow row{t.obj.id, indid, idx.name, (idx.unique ? 2 : 0) | (idx.clustered ? 16 : 0), {}};
    for (const auto& k : keys) row.keys.push_back({findColumn(t, k.name)->colid, k.descending});
    insertIndexRow(db_.get(), row);
    try {
        buildIndex(t, indid, idx.name, idx.unique, keys);
    } catch (SqlError& e) {
        // A plain index has no constraint to report.
        e.more.erase(e.more.begin());
        throw;
    }
    touched();
    sp.commit();
}

// The table and the index must both exist; either missing gives 3701 at severity 11, and only user
// tables qualify.
void CatalogDatabase::dropIndex(const std::string& owner, const std::string& tableName, const std::string& index) {
    SqliteSavepoint sp(db_.get());
    const std::string missing = "Cannot drop the index '" + tableName + "." + index +
                                "', because it does not exist or you do not have permission.";
    const auto uid = uidOf(owner.empty() ? std::string("dbo") : owner);
    const auto ref = uid ? objectNamed(*uid, tableName) : std::nullopt;
    if (!ref || ref->type != "U") throwError(3701, missing, 11);
    SqliteStatement st(db_.get(),
                       "SELECT indid, status FROM sysindexes WHERE id = ? AND name = ? COLLATE TSQL AND indid > 0"
                       " AND indid < 255");
    st.bind(1, int64_t(ref->id)).bind(2, index);
    if (!st.step()) throwError(3701, missing, 11);
    const auto indid = static_cast<int16_t>(st.integer(0));
    const int64_t status = st.integer(1);
    st.reset();  // a pending read would lock the index against DROP INDEX
    // Status 2048 marks a primary key's index and 4096 a unique constraint's; such indexes are
    // refused here.
    if (status & (2048 | 4096))
        throwError(3723, "An explicit DROP INDEX is not allowed on index '" + ref->name + "." + index +
                             "'. It is being used for " + ((status & 2048) ? "PRIMARY KEY" : "UNIQUE KEY") +
                             " constraint enforcement.");
    const TableInfo t = *tableById(ref->id);
    dropIndexRows(t.obj.id, indid);
    // Dropping the clustered index brings back the heap row removed when it was created.
    if (indid == 1) restoreHeapRow(t);
    touched();
    sp.commit();
}

}  // namespace standin
