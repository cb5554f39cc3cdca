/*
 * Opens or creates a SQLite file that holds a T-SQL style catalog, with sysobjects, syscolumns,
 * sysindexes and related tables plus helper tables named standin_*. It answers lookups of owners
 * and objects by name or id, and builds TableInfo values from the columns, constraints and index
 * keys those tables describe. It also hands out object ids and identity values, and keeps a 'gen'
 * counter: touched() bumps it and table() reads it to throw away cached results. Other methods
 * turn SQLite unique-constraint messages back into catalog names, and ProcArgs maps positional and
 * named procedure arguments onto parameter names.
 */
#include "catalog/CatalogDatabase.h"

#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/StoredValue.h"
#include "catalog/SystemTables.h"
#include "catalog/TsqlCollation.h"
#include "types/TypeTraits.h"

#include <sqlite3.h>

#include <chrono>

namespace standin {

// Builds x<tableId>_<indid>, so table 123 with indid 2 gives "x123_2". uniqueViolation parses this
// same shape out of SQLite messages, so the two must change together.
std::string physicalIndexName(int32_t tableId, int16_t indid) {
    return "x" + std::to_string(tableId) + "_" + std::to_string(indid);
}

CatalogDatabase::CatalogDatabase(const std::filesystem::path& file, std::string name, LoginLookup logins)
    : name_(std::move(name)), db_(openSqlite(file)), logins_(std::move(logins)) {
    // An existing sysobjects table marks the file as an existing catalog, which only needs the
    // exact-value migration. Otherwise the whole catalog is built, and the savepoint is committed
    // only after every step has succeeded.
    SqliteStatement probe(db_.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sysobjects'");
    if (probe.step()) {
        storeExactValuesAsKeys();
        return;
    }
    SqliteSavepoint sp(db_.get());
    // New files are marked 'exactkeys' at once so the migration never runs on them, and 'idstate'
    // is the starting state for newObjectId.
    execSql(db_.get(),
            "CREATE TABLE standin_meta (key TEXT PRIMARY KEY, value INTEGER);"
            "CREATE TABLE standin_identity (id INTEGER PRIMARY KEY, seed INTEGER, incr INTEGER, last INTEGER);"
            "CREATE TABLE standin_desc (id INTEGER, indid INTEGER, colid INTEGER);"
            "INSERT INTO standin_meta VALUES ('idstate', 5575058);"
            "INSERT INTO standin_meta VALUES ('exactkeys', 1);");
    createSystemTables(db_.get(), nowDatetime());
    // These indexes back the lookups below: name and uid for objectNamed, id for objectById,
    // parent_obj for loadConstraints, and (id, colid) or (id, indid) for column, comment and key
    // reads.
    execSql(db_.get(),
            "CREATE INDEX standin_objname ON sysobjects (name, uid);"
            "CREATE UNIQUE INDEX standin_objid ON sysobjects (id);"
            "CREATE INDEX standin_objparent ON sysobjects (parent_obj);"
            "CREATE INDEX standin_colid ON syscolumns (id, colid);"
            "CREATE INDEX standin_cmtid ON syscomments (id, colid);"
            "CREATE INDEX standin_idxid ON sysindexes (id, indid);"
            "CREATE INDEX standin_keyid ON sysindexkeys (id, indid);");
    sp.commit();
}

// Runs at most once per file: the 'exactkeys' row is inserted in the same savepoint as the
// rewrites. For money, smallmoney, decimal and numeric columns of user tables, each value still
// stored as an SQLite integer or real is rewritten through decimalKey. Money uses scale 4 and the
// others use their declared scale.
void CatalogDatabase::storeExactValuesAsKeys() {
    // Files written before exact values were stored as keys hold them as SQLite numbers.
    SqliteStatement done(db_.get(), "SELECT 1 FROM standin_meta WHERE key = 'exactkeys'");
    if (done.step()) return;
    SqliteSavepoint sp(db_.get());
    std::vector<int64_t> ids;
    // Ids are gathered first, so the sysobjects scan is finished before tableById runs its own
    // queries.
    for (SqliteStatement tables(db_.get(), "SELECT id FROM sysobjects WHERE type = 'U'"); tables.step();)
        ids.push_back(tables.integer(0));
    for (const int64_t id : ids) {
        const auto t = tableById(static_cast<int32_t>(id));
        if (!t) continue;
        for (const auto& c : t->columns) {
            const SqlType type = c.def.type.type;
            const bool money = type == SqlType::Money || type == SqlType::SmallMoney;
            if (!money && type != SqlType::Decimal && type != SqlType::Numeric) continue;
            SqliteStatement rows(db_.get(), "SELECT rowid, " + c.physical + " FROM " + t->physical + " WHERE typeof(" +
                                                c.physical + ") IN ('integer', 'real')");
            // Prepared once per column and reset after each row, so it can be bound again for the
            // next row.
            SqliteStatement set(db_.get(), "UPDATE " + t->physical + " SET " + c.physical + " = ? WHERE rowid = ?");
            while (rows.step()) {
                set.bind(1, decimalKey(decimalFromStored(rows.real(1), money ? 4 : c.def.type.scale)))
                    .bind(2, rows.integer(0))
                    .run();
                set.reset();
            }
        }
    }
    execSql(db_.get(), "INSERT INTO standin_meta VALUES ('exactkeys', 1)");
    sp.commit();
}

// Matches the user name under the TSQL collation. Returns empty when no user has that name.
std::optional<int16_t> CatalogDatabase::uidOf(const std::string& owner) {
    SqliteStatement st(db_.get(), "SELECT uid FROM sysusers WHERE name = ? COLLATE TSQL");
    st.bind(1, owner);
    if (!st.step()) return std::nullopt;
    return static_cast<int16_t>(st.integer(0));
}

// Returns an empty string when no user has the uid.
std::string CatalogDatabase::ownerName(int16_t uid) {
    SqliteStatement st(db_.get(), "SELECT name FROM sysusers WHERE uid = ?");
    st.bind(1, int64_t(uid));
    return st.step() ? st.text(0) : std::string();
}

// Steps the stored state by 16000057 modulo 2147483647, skipping results below 1000000 and ids
// already in sysobjects, then saves the new state. Each id is therefore between 1000000 and
// 2147483646 and fits int32_t. For example, state 5575058 becomes 21575115.
int32_t CatalogDatabase::newObjectId() {
    SqliteStatement get(db_.get(), "SELECT value FROM standin_meta WHERE key = 'idstate'");
    get.step();
    int64_t state = get.integer(0);
    SqliteStatement used(db_.get(), "SELECT 1 FROM sysobjects WHERE id = ?");
    for (;;) {
        // SQL Server steps its object ids by this amount, so creation order
        // mostly shows in id order.
        state = (state + 16000057) % 2147483647;
        if (state < 1000000) continue;
        used.bind(1, state);
        const bool taken = used.step();
        used.reset();
        if (!taken) break;
    }
    SqliteStatement put(db_.get(), "UPDATE standin_meta SET value = ? WHERE key = 'idstate'");
    put.bind(1, state).run();
    return static_cast<int32_t>(state);
}

namespace {
// Expects the column order of kRefColumns. Trailing spaces are trimmed from xtype, so the stored
// 'F ' compares equal to "F". The owner name costs one more sysusers query per row.
ObjectRef readRef(SqliteStatement& st, CatalogDatabase& db) {
    ObjectRef r;
    r.id = static_cast<int32_t>(st.integer(0));
    r.name = st.text(1);
    r.type = st.text(2);
    while (!r.type.empty() && r.type.back() == ' ') r.type.pop_back();
    r.parentId = static_cast<int32_t>(st.integer(4));
    r.owner = db.ownerName(static_cast<int16_t>(st.integer(3)));
    return r;
}
// Ends in a space so that a WHERE clause can be appended directly.
constexpr const char* kRefColumns = "SELECT id, name, xtype, uid, parent_obj FROM sysobjects ";
}  // namespace

std::optional<ObjectRef> CatalogDatabase::objectNamed(int16_t uid, const std::string& name) {
    SqliteStatement st(db_.get(), std::string(kRefColumns) + "WHERE name = ? COLLATE TSQL AND uid = ?");
    st.bind(1, name).bind(2, int64_t(uid));
    if (!st.step()) return std::nullopt;
    return readRef(st, *this);
}

std::optional<ObjectRef> CatalogDatabase::objectById(int32_t id) {
    SqliteStatement st(db_.get(), std::string(kRefColumns) + "WHERE id = ?");
    st.bind(1, int64_t(id));
    if (!st.step()) return std::nullopt;
    return readRef(st, *this);
}

// With an owner given, only that owner is searched, and an unknown owner gives nothing. Otherwise
// the caller's own user is tried first, then uid 1. For example, user bob asking for t gets bob's
// t if it exists, else uid 1's t.
std::optional<ObjectRef> CatalogDatabase::findObject(const std::string& owner, const std::string& name,
                                                     const std::string& user) {
    if (!owner.empty()) {
        const auto uid = uidOf(owner);
        return uid ? objectNamed(*uid, name) : std::nullopt;
    }
    if (const auto uid = uidOf(user)) {
        if (auto r = objectNamed(*uid, name)) return r;
    }
    return objectNamed(1, name);
}

// Returns 0 while no 'gen' row exists. The statement is prepared once, and it is reset both before
// and after stepping so no read stays open between calls.
int64_t CatalogDatabase::generation() {
    if (!generationQuery_)
        generationQuery_ =
            std::make_unique<SqliteStatement>(db_.get(), "SELECT value FROM standin_meta WHERE key = 'gen'");
    generationQuery_->reset();
    const int64_t g = generationQuery_->step() ? generationQuery_->integer(0) : 0;
    generationQuery_->reset();
    return g;
}

// The first call seeds the counter from the clock in microseconds, and every call then stores one
// more. Values from one object strictly increase, and the upsert creates the row if it is missing.
void CatalogDatabase::touched() {
    // Never reuse a value: a rolled-back change must not look current again.
    if (nextGeneration_ == 0)
        nextGeneration_ =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
    SqliteStatement(db_.get(),
                    "INSERT INTO standin_meta (key, value) VALUES ('gen', ?)"
                    " ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .bind(1, ++nextGeneration_)
        .run();
}

std::optional<TableInfo> CatalogDatabase::table(const std::string& owner, const std::string& name,
                                                const std::string& user) {
    // Any change in generation drops every cached entry, including cached misses.
    const int64_t gen = generation();
    if (gen != cachedGeneration_) {
        tableCache_.clear();
        cachedGeneration_ = gen;
    }
    // The 0x1f separator keeps parts from running together, so owner "ab" with name "c" differs
    // from owner "a" with name "bc". Folding makes the cache follow TSQL name matching.
    const std::string key = foldTsql(owner) + '\x1f' + foldTsql(name) + '\x1f' + foldTsql(user);
    if (auto it = tableCache_.find(key); it != tableCache_.end()) return it->second;
    std::optional<TableInfo> info;
    const auto ref = findObject(owner, name, user);
    // Only user tables, system tables and views resolve. Any other object, or no object, is cached
    // as empty.
    if (ref && (ref->type == "U" || ref->type == "S" || ref->type == "V")) info = tableById(ref->id);
    tableCache_[key] = info;
    return info;
}

// Joins the text chunks in colid order. Returns an empty string when the object has no syscomments
// rows.
std::string CatalogDatabase::commentText(int32_t id) {
    SqliteStatement st(db_.get(), "SELECT text FROM syscomments WHERE id = ? ORDER BY colid");
    st.bind(1, int64_t(id));
    std::string out;
    while (st.step()) out += st.text(0);
    return out;
}

namespace {
// An xtype with no matching traits falls back to Int.
SqlType typeOfXtype(int xtype) {
    for (const auto& traits : allTypeTraits())
        if (traits.xtype == xtype) return traits.type;
    return SqlType::Int;
}

// Returns an empty string when no loaded column has that colid.
std::string nameOfColid(const TableInfo& t, int64_t colid) {
    for (const auto& c : t.columns)
        if (c.colid == colid) return c.def.name;
    return {};
}
}  // namespace

std::optional<TableInfo> CatalogDatabase::tableById(int32_t id) {
    auto ref = objectById(id);
    if (!ref) return std::nullopt;
    TableInfo info;
    info.obj = *ref;
    const bool user = ref->type == "U";
    // User tables live in t<id>, system tables under their own name, and views have no physical
    // table.
    info.physical = user ? "t" + std::to_string(id) : ref->type == "S" ? ref->name : std::string();
    // Columns must load before constraints, because constraint loading resolves colids through
    // info.columns.
    loadColumns(info, user);
    if (ref->type == "V") info.viewText = commentText(id);
    loadConstraints(info);
    return info;
}

// One row per column in colid order. Both joins are LEFT so columns without a default object or an
// identity row still appear. The physical name of a user-table column is c<colid>.
void CatalogDatabase::loadColumns(TableInfo& info, bool user) {
    const int32_t id = info.obj.id;
    SqliteStatement cols(db_.get(),
                         "SELECT c.name, c.xtype, c.length, c.xprec, c.xscale, c.colid, c.isnullable, c.status,"
                         " c.cdefault, d.name, i.seed, i.incr, c.collation FROM syscolumns c"
                         " LEFT JOIN sysobjects d ON d.id = c.cdefault AND c.cdefault <> 0"
                         " LEFT JOIN standin_identity i ON i.id = c.id"
                         " WHERE c.id = ? ORDER BY c.colid");
    cols.bind(1, int64_t(id));
    while (cols.step()) {
        ColumnInfo c;
        c.def.name = cols.text(0);
        ColumnType& t = c.def.type;
        t.type = typeOfXtype(static_cast<int>(cols.integer(1)));
        const int32_t length = static_cast<int32_t>(cols.integer(2));
        const TypeTraits& traits = traitsOf(t.type);
        // Unicode length types store bytes, so a stored length of 20 gives 10 characters.
        if (traits.declared == Declared::Length) t.length = traits.unicode ? length / 2 : length;
        if (traits.declared == Declared::PrecisionScale) {
            t.precision = static_cast<uint8_t>(cols.integer(3));
            t.scale = static_cast<uint8_t>(cols.integer(4));
        }
        c.colid = static_cast<int16_t>(cols.integer(5));
        c.def.nullable = cols.integer(6) != 0;
        // Status bit 0x80 marks identity. Seed and increment are set only when the table has a
        // standin_identity row.
        c.def.identity = (cols.integer(7) & 0x80) != 0;
        if (c.def.identity && !cols.isNull(10)) {
            c.def.identitySeed = cols.integer(10);
            c.def.identityIncrement = cols.integer(11);
        }
        if (cols.integer(8) != 0) {
            c.def.defaultText = commentText(static_cast<int32_t>(cols.integer(8)));
            c.def.defaultName = cols.text(9);
        }
        // A null collation, or one equal under TSQL comparison to Japanese_CI_AS, leaves the
        // collation unset, so only other collations are carried.
        if (!cols.isNull(12) && !equalTsql(cols.text(12), "Japanese_CI_AS")) t.collation = cols.text(12);
        c.physical = user ? "c" + std::to_string(c.colid) : c.def.name;
        info.columns.push_back(std::move(c));
    }
}

// Reads the table's child objects of kinds PK, UQ, F, C and D, which are stored padded to two
// characters, in id order. With no sysconstraints row the colid and status fall back to 0.
void CatalogDatabase::loadConstraints(TableInfo& info) {
    const int32_t id = info.obj.id;
    SqliteStatement cons(db_.get(),
                         "SELECT o.id, o.name, o.xtype, o.uid, o.parent_obj, o.status, k.colid, k.status"
                         " FROM sysobjects o LEFT JOIN sysconstraints k ON k.constid = o.id"
                         " WHERE o.parent_obj = ? AND o.xtype IN ('PK', 'UQ', 'F ', 'C ', 'D ') ORDER BY o.id");
    cons.bind(1, int64_t(id));
    while (cons.step()) {
        ConstraintInfo ci;
        ci.obj = readRef(cons, *this);
        const int64_t status = cons.integer(5);
        const int64_t colid = cons.optInteger(6).value_or(0);
        const int64_t kstatus = cons.optInteger(7).value_or(0);
        ConstraintDef& d = ci.def;
        d.name = ci.obj.name;
        // Bit 16 of the sysconstraints status ties the constraint to a single column.
        if (kstatus & 16) d.onColumn = nameOfColid(info, colid);
        const std::string& x = ci.obj.type;
        if (x == "PK" || x == "UQ") {
            d.kind = x == "PK" ? ConstraintKind::PrimaryKey : ConstraintKind::Unique;
            loadIndexKeys(info, d);
        } else if (x == "F") {
            d.kind = ConstraintKind::ForeignKey;
            d.cascadeDelete = (status & 0x1000) != 0;
            d.cascadeUpdate = (status & 0x2000) != 0;
            loadForeignKey(info, ci, d);
        } else if (x == "C") {
            d.kind = ConstraintKind::Check;
            d.checkText = commentText(ci.obj.id);
        } else {
            // Every remaining kind is 'D', since the query admits no others.
            d.kind = ConstraintKind::Default;
            d.defaultColumn = nameOfColid(info, colid);
            d.defaultText = commentText(ci.obj.id);
        }
        info.constraints.push_back(std::move(ci));
    }
}

// A key's columns in key order, descending ones marked.
void CatalogDatabase::loadIndexKeys(TableInfo& info, ConstraintDef& d) {
    const int32_t id = info.obj.id;
    SqliteStatement idx(db_.get(), "SELECT indid, status FROM sysindexes WHERE id = ? AND name = ? COLLATE TSQL");
    idx.bind(1, int64_t(id)).bind(2, d.name);
    if (!idx.step()) return;
    const int64_t indid = idx.integer(0);
    d.clustered = (idx.integer(1) & 16) != 0;
    SqliteStatement keys(db_.get(),
                         "SELECT k.colid, EXISTS (SELECT 1 FROM standin_desc s WHERE s.id = k.id AND"
                         " s.indid = k.indid AND s.colid = k.colid) FROM sysindexkeys k"
                         " WHERE k.id = ? AND k.indid = ? ORDER BY k.keyno");
    keys.bind(1, int64_t(id)).bind(2, indid);
    while (keys.step()) d.columns.push_back({nameOfColid(info, keys.integer(0)), keys.integer(1) != 0});
}

// The column pairs and the referenced table, which may be the table itself.
void CatalogDatabase::loadForeignKey(TableInfo& info, const ConstraintInfo& ci, ConstraintDef& d) {
    SqliteStatement fk(db_.get(),
                       "SELECT f.fkey, c.name, f.rkeyid FROM sysforeignkeys f LEFT JOIN syscolumns c"
                       " ON c.id = f.rkeyid AND c.colid = f.rkey WHERE f.constid = ? ORDER BY f.keyno");
    fk.bind(1, int64_t(ci.obj.id));
    int32_t rid = 0;
    while (fk.step()) {
        rid = static_cast<int32_t>(fk.integer(2));
        d.columns.push_back({nameOfColid(info, fk.integer(0)), false});
        d.refColumns.push_back(fk.text(1));
    }
    if (const auto target = rid == info.obj.id ? std::optional<ObjectRef>(info.obj) : objectById(rid)) {
        d.refOwner = target->owner;
        d.refTable = target->name;
    }
}

// An empty lookup callback or an unknown login gives nothing. Otherwise the login's sid is matched
// to a non-role user with database access. Failing that, the uid 2 user is used if it has access.
std::optional<std::string> CatalogDatabase::userOfLogin(const std::string& login) {
    const auto rec = logins_ ? logins_(login) : std::nullopt;
    if (!rec) return std::nullopt;
    // sa is sysadmin: dbo in every database.
    if (rec->sid == std::vector<uint8_t>{0x01}) return std::string("dbo");
    SqliteStatement st(db_.get(), "SELECT name FROM sysusers WHERE sid = ? AND hasdbaccess = 1 AND issqlrole = 0");
    st.bindBlob(1, rec->sid);
    if (st.step()) return st.text(0);
    SqliteStatement guest(db_.get(), "SELECT name FROM sysusers WHERE uid = 2 AND hasdbaccess = 1");
    if (guest.step()) return guest.text(0);
    return std::nullopt;
}

void CatalogDatabase::requireFreeName(int16_t uid, const std::string& name) {
    // Raises error 2714 when the owner already has an object with that name under TSQL comparison.
    if (objectNamed(uid, name)) throwError(2714, "There is already an object named '" + name + "' in the database.");
}

int16_t CatalogDatabase::requireOwner(const std::string& owner) {
    // An empty owner means dbo, while the error text still shows the owner as given.
    const auto uid = uidOf(owner.empty() ? std::string("dbo") : owner);
    if (!uid)
        throwError(2760, "The specified schema name \"" + owner +
                             "\" either does not exist or you do not have permission to use it.");
    return *uid;
}

TableInfo CatalogDatabase::requireTable(const std::string& owner, const std::string& name, int32_t notFoundNumber,
                                        const std::string& notFoundText, uint8_t severity) {
    const auto uid = uidOf(owner.empty() ? std::string("dbo") : owner);
    std::optional<ObjectRef> ref;
    if (uid) ref = objectNamed(*uid, name);
    // Only user tables pass. Views, system tables and missing names all raise the caller's error
    // number and text.
    if (!ref || ref->type != "U") throwError(notFoundNumber, notFoundText, severity);
    return *tableById(ref->id);
}

TableInfo CatalogDatabase::requireAlterTarget(const std::string& owner, const std::string& name, int32_t number) {
    return requireTable(
        owner, name, number,
        "Cannot find the object \"" + name + "\" because it does not exist or you do not have permissions.");
}

// Returns the first column whose name matches under TSQL comparison. The pointer lives only as
// long as table.columns is unchanged.
const ColumnInfo* findColumn(const TableInfo& table, const std::string& name) {
    for (const auto& c : table.columns)
        if (equalTsql(c.def.name, name)) return &c;
    return nullptr;
}

// A table with no identity row gets 1, and nothing is stored. The first value is the seed, and
// later values are last plus increment, so seed 100 and increment 5 give 100, 105, 110.
int64_t CatalogDatabase::nextIdentity(int32_t tableId) {
    SqliteStatement st(db_.get(), "SELECT seed, incr, last FROM standin_identity WHERE id = ?");
    st.bind(1, int64_t(tableId));
    if (!st.step()) return 1;
    const int64_t next = st.isNull(2) ? st.integer(0) : st.integer(2) + st.integer(1);
    SqliteStatement up(db_.get(), "UPDATE standin_identity SET last = ? WHERE id = ?");
    up.bind(1, next).bind(2, int64_t(tableId)).run();
    return next;
}

// With increment 1 and last 10, a value of 7 is ignored, while 15 sets last so nextIdentity
// returns 16. Any value is taken while last is null.
void CatalogDatabase::noteIdentityValue(int32_t tableId, int64_t value) {
    // Only a value beyond the current one moves the counter, as in SQL Server.
    SqliteStatement up(db_.get(),
                       "UPDATE standin_identity SET last = ? WHERE id = ? AND (last IS NULL OR"
                       " (incr > 0 AND ? > last) OR (incr < 0 AND ? < last))");
    up.bind(1, value).bind(2, int64_t(tableId)).bind(3, value).bind(4, value).run();
}

// Handles two message shapes. The index form yields the table and indid directly. The column form
// yields colids, and a matching index is then looked up. When no index matches, indid stays -1 and
// the result is empty.
std::optional<UniqueViolation> CatalogDatabase::uniqueViolation(const std::string& sqliteMessage) {
    int64_t tableId = 0, indid = -1;
    const auto idx = sqliteMessage.find("index '");
    if (idx != std::string::npos) {
        // "UNIQUE constraint failed: index 'x<table>_<indid>'"
        long long t = 0, i = 0;
        // Adding 7 skips past "index '".
        if (std::sscanf(sqliteMessage.c_str() + idx + 7, "x%lld_%lld", &t, &i) != 2) return std::nullopt;
        tableId = t;
        indid = i;
    } else {
        // "UNIQUE constraint failed: t<id>.c<colid>, t<id>.c<colid>"
        const auto colon = sqliteMessage.find(": t");
        if (colon == std::string::npos) return std::nullopt;
        std::vector<int64_t> colids;
        // Adding 2 skips ": ", leaving p on the first 't'.
        const char* p = sqliteMessage.c_str() + colon + 2;
        while (*p == 't') {
            long long t = 0, c = 0;
            int used = 0;
            // %n records how many characters were consumed, so p can move past this pair.
            if (std::sscanf(p, "t%lld.c%lld%n", &t, &c, &used) != 2) return std::nullopt;
            tableId = t;
            colids.push_back(c);
            p += used;
            while (*p == ',' || *p == ' ') ++p;
        }
        SqliteStatement cand(db_.get(),
                             "SELECT indid FROM sysindexes WHERE id = ? AND (status & 2) <> 0 ORDER BY indid");
        cand.bind(1, tableId);
        while (cand.step() && indid < 0) {
            SqliteStatement keys(db_.get(), "SELECT colid FROM sysindexkeys WHERE id = ? AND indid = ? ORDER BY keyno");
            keys.bind(1, tableId).bind(2, cand.integer(0));
            std::vector<int64_t> got;
            while (keys.step()) got.push_back(keys.integer(0));
            if (got == colids) indid = cand.integer(0);
        }
    }
    SqliteStatement st(db_.get(), "SELECT name, status FROM sysindexes WHERE id = ? AND indid = ?");
    st.bind(1, tableId).bind(2, indid);
    const auto table = objectById(static_cast<int32_t>(tableId));
    if (!st.step() || !table) return std::nullopt;
    UniqueViolation v;
    v.name = st.text(0);
    const int64_t status = st.integer(1);
    // Status bit 2048 means a primary key and bit 4096 a unique key. A plain unique index has no
    // kind.
    v.constraint = (status & (2048 | 4096)) != 0;
    if (v.constraint) v.kind = (status & 2048) ? "PRIMARY KEY" : "UNIQUE KEY";
    v.object = table->owner + "." + table->name;
    return v;
}

// Unnamed arguments take the names in order, and extra ones are dropped but still counted. Named
// arguments gain a leading '@' if they lack one. Keys are folded, so a later duplicate overwrites
// an earlier one. For example, with names {"@x","@y"}, the pair ("",1),("y",2) gives @x=1 and
// @y=2.
ProcArgs::ProcArgs(const std::vector<std::pair<std::string, Value>>& args, std::vector<std::string> names) {
    size_t position = 0;
    for (const auto& [name, value] : args) {
        if (name.empty()) {
            if (position < names.size()) values_[foldTsql(names[position])] = value;
            ++position;
        } else {
            values_[foldTsql(name[0] == '@' ? name : "@" + name)] = value;
        }
    }
}

// The name is looked up after folding, so it must include the '@'. Missing or null values give
// nothing, strings are returned as they are, int64 values become decimal text, and any other kind
// gives nothing.
std::optional<std::string> ProcArgs::text(const std::string& name) const {
    const auto it = values_.find(foldTsql(name));
    if (it == values_.end() || it->second.isNull()) return std::nullopt;
    const auto& v = it->second.v;
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return std::nullopt;
}

}  // namespace standin
