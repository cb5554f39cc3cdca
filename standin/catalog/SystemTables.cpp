/*
 * Defines the column layout of each SQL Server 2000 system table, creates them as SQLite tables,
 * and then fills sysobjects, syscolumns and sysindexes with rows that describe those same tables.
 * build runs once behind systemTables. physicalDeclaration maps each logical type to its SQLite
 * declaration. createSystemTables creates every table before its describing pass inserts any row,
 * and adds systypes and the shipped users last through their own helpers.
 */
#include "catalog/SystemTables.h"

#include "catalog/CatalogRows.h"
#include "catalog/SqliteHandle.h"
#include "catalog/SystemTypes.h"
#include "catalog/TsqlCollation.h"

namespace standin {

namespace {
// Shorthand for a ColumnType; length, precision and scale default to 0 for types that declare
// none.
ColumnType t(SqlType type, int32_t length = 0, uint8_t prec = 0, uint8_t scale = 0) {
    return ColumnType{type, length, prec, scale};
}
// sysname columns are nvarchar(128), matching the sysname row that insertSystemTypes writes with
// 256 bytes of Unicode.
const ColumnType kSysname = t(SqlType::NVarChar, 128);
const ColumnType kInt = t(SqlType::Int);
const ColumnType kSmall = t(SqlType::SmallInt);
const ColumnType kTiny = t(SqlType::TinyInt);
const ColumnType kBig = t(SqlType::BigInt);
const ColumnType kDate = t(SqlType::DateTime);
const ColumnType kBit = t(SqlType::Bit);
ColumnType chr(int n) { return t(SqlType::Char, n); }
ColumnType vchr(int n) { return t(SqlType::VarChar, n); }
ColumnType bin(int n) { return t(SqlType::Binary, n); }
ColumnType vbin(int n) { return t(SqlType::VarBinary, n); }

// Each entry holds the table name, its fixed object id and its columns in order; a true third
// member marks a column nullable. The order matters because createSystemTables numbers colid by
// position.
std::vector<SystemTable> build() {
    std::vector<SystemTable> all;
    all.push_back({"sysobjects", 1, {{"name", kSysname},         {"id", kInt},
                                     {"xtype", chr(2)},          {"uid", kSmall},
                                     {"info", kSmall},           {"status", kInt},
                                     {"base_schema_ver", kInt},  {"replinfo", kInt},
                                     {"parent_obj", kInt},       {"crdate", kDate},
                                     {"ftcatid", kSmall},        {"schema_ver", kInt},
                                     {"stats_schema_ver", kInt}, {"type", chr(2), true},
                                     {"userstat", kSmall, true}, {"sysstat", kSmall, true},
                                     {"indexdel", kSmall, true}, {"refdate", kDate},
                                     {"version", kInt, true},    {"deltrig", kInt, true},
                                     {"instrig", kInt, true},    {"updtrig", kInt, true},
                                     {"seltrig", kInt, true},    {"category", kInt, true},
                                     {"cache", kSmall, true}}});
    all.push_back({"sysindexes",
                   2,
                   {{"id", kInt},
                    {"status", kInt},
                    {"first", bin(6), true},
                    {"indid", kSmall},
                    {"root", bin(6), true},
                    {"minlen", kSmall},
                    {"keycnt", kSmall},
                    {"groupid", kSmall},
                    {"dpages", kInt},
                    {"reserved", kInt},
                    {"used", kInt},
                    {"rowcnt", kBig},
                    {"rowmodctr", kInt},
                    {"reserved3", kTiny},
                    {"reserved4", kTiny},
                    {"xmaxlen", kSmall},
                    {"maxirow", kSmall},
                    {"OrigFillFactor", kTiny},
                    {"StatVersion", kTiny},
                    {"reserved2", kInt},
                    {"FirstIAM", bin(6), true},
                    {"impid", kSmall},
                    {"lockflags", kSmall},
                    {"pgmodctr", kInt},
                    {"keys", vbin(1088), true},
                    {"name", kSysname, true},
                    {"statblob", t(SqlType::Image), true},
                    {"maxlen", kInt, true},
                    {"rows", kInt, true}}});
    all.push_back({"syscolumns",
                   3,
                   {{"name", kSysname, true},
                    {"id", kInt},
                    {"xtype", kTiny},
                    {"typestat", kTiny},
                    {"xusertype", kSmall, true},
                    {"length", kSmall},
                    {"xprec", kTiny},
                    {"xscale", kTiny},
                    {"colid", kSmall},
                    {"xoffset", kSmall},
                    {"bitpos", kTiny},
                    {"reserved", kTiny},
                    {"colstat", kSmall},
                    {"cdefault", kInt},
                    {"domain", kInt},
                    {"number", kSmall},
                    {"colorder", kSmall, true},
                    {"autoval", vbin(255), true},
                    {"offset", kSmall, true},
                    {"collationid", kInt, true},
                    {"language", kInt, true},
                    {"status", kTiny, true},
                    {"type", kTiny, true},
                    {"usertype", kSmall, true},
                    {"printfmt", vchr(255), true},
                    {"prec", kSmall, true},
                    {"scale", kInt, true},
                    {"iscomputed", kInt, true},
                    {"isoutparam", kInt, true},
                    {"isnullable", kInt, true},
                    {"collation", kSysname, true},
                    {"tdscollation", bin(5), true}}});
    all.push_back({"systypes",
                   4,
                   {{"name", kSysname},
                    {"xtype", kTiny},
                    {"status", kTiny, true},
                    {"xusertype", kSmall, true},
                    {"length", kSmall},
                    {"xprec", kTiny},
                    {"xscale", kTiny},
                    {"tdefault", kInt},
                    {"domain", kInt},
                    {"uid", kSmall, true},
                    {"reserved", kSmall, true},
                    {"collationid", kInt, true},
                    {"usertype", kSmall, true},
                    {"variable", kBit},
                    {"allownulls", kBit, true},
                    {"type", kTiny},
                    {"printfmt", vchr(255), true},
                    {"prec", kSmall, true},
                    {"scale", kTiny, true},
                    {"collation", kSysname, true}}});
    all.push_back({"syscomments",
                   6,
                   {{"id", kInt},
                    {"number", kSmall},
                    {"colid", kSmall},
                    {"status", kSmall},
                    {"ctext", vbin(8000)},
                    {"texttype", kSmall, true},
                    {"language", kSmall, true},
                    {"encrypted", kBit},
                    {"compressed", kBit},
                    {"text", t(SqlType::NVarChar, 4000), true}}});
    all.push_back(
        {"sysusers", 10, {{"uid", kSmall, true},     {"status", kSmall, true},     {"name", kSysname},
                          {"sid", vbin(85), true},   {"roles", vbin(2048), true},  {"createdate", kDate},
                          {"updatedate", kDate},     {"altuid", kSmall, true},     {"password", vbin(256), true},
                          {"gid", kSmall, true},     {"environ", vchr(255), true}, {"hasdbaccess", kInt, true},
                          {"islogin", kInt, true},   {"isntname", kInt, true},     {"isntgroup", kInt, true},
                          {"isntuser", kInt, true},  {"issqluser", kInt, true},    {"isaliased", kInt, true},
                          {"issqlrole", kInt, true}, {"isapprole", kInt, true}}});
    // sysreferences has nine fixed columns followed by fkey1 to fkey16 and then rkey1 to rkey16,
    // 41 columns in all, so the repeated ones are generated.
    std::vector<SystemColumn> refs = {{"constid", kInt},           {"fkeyid", kInt},     {"rkeyid", kInt},
                                      {"rkeyindid", kSmall, true}, {"keycnt", kSmall},   {"forkeys", bin(32), true},
                                      {"refkeys", bin(32), true},  {"fkeydbid", kSmall}, {"rkeydbid", kSmall}};
    for (int i = 1; i <= 16; ++i) refs.push_back({"fkey" + std::to_string(i), kSmall, true});
    for (int i = 1; i <= 16; ++i) refs.push_back({"rkey" + std::to_string(i), kSmall, true});
    all.push_back({"sysreferences", 14, refs});
    all.push_back({"sysindexkeys", 25, {{"id", kInt}, {"indid", kSmall}, {"colid", kSmall}, {"keyno", kSmall}}});
    all.push_back({"sysforeignkeys",
                   26,
                   {{"constid", kInt},
                    {"fkeyid", kInt},
                    {"rkeyid", kInt},
                    {"fkey", kSmall},
                    {"rkey", kSmall},
                    {"keyno", kSmall}}});
    all.push_back({"sysconstraints",
                   30,
                   {{"constid", kInt},
                    {"id", kInt},
                    {"colid", kSmall, true},
                    {"spare1", kTiny, true},
                    {"status", kInt, true},
                    {"actions", kInt, true},
                    {"error", kInt, true}}});
    return all;
}
}  // namespace

// Built on the first call; the function-local static is initialised once, even if several threads
// make that first call together.
const std::vector<SystemTable>& systemTables() {
    static const std::vector<SystemTable> all = build();
    return all;
}

// SQLite's storage class per family: exact numbers are kept as REAL and
// read back through their declared scale; sql_variant keeps what it is given.
std::string physicalDeclaration(const ColumnType& type) {
    // For example, an int column gives INTEGER, a decimal gives REAL, and an nvarchar with an
    // empty collation gives TEXT COLLATE TSQL. No NOT NULL is ever emitted, so nullability lives
    // only in the catalogue rows.
    switch (familyOf(type.type)) {
        case Family::Int:
            return "INTEGER";
        case Family::Approx:
        case Family::Exact:
        case Family::Money:
            return "REAL";
        case Family::Binary:
            return "BLOB";
        case Family::Variant:
            // An empty declaration gives the column no type affinity, so SQLite keeps each value
            // in the storage class it was bound with.
            return "";
        case Family::String:
        case Family::DateTime:
        case Family::Guid:
            // These three share the text declaration below, which carries the column's collation.
            break;
    }
    return "TEXT COLLATE " + sqliteCollationOf(type.collation);
}

void createSystemTables(sqlite3* db, const std::string& crdate) {
    // First pass: one CREATE TABLE per system table, before any row is written, because the second
    // pass inserts into sysobjects, syscolumns and sysindexes themselves.
    for (const auto& table : systemTables()) {
        std::string sql = "CREATE TABLE " + table.name + " (";
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (i) sql += ", ";
            // Column names are double-quoted so that names such as first or rows are read as
            // identifiers; sysindexkeys becomes CREATE TABLE sysindexkeys ("id" INTEGER, "indid"
            // INTEGER, "colid" INTEGER, "keyno" INTEGER).
            sql += "\"" + table.columns[i].name + "\" " + physicalDeclaration(table.columns[i].type);
        }
        // This uses the throwing policy with no savepoint, so a failure stops the loop with the
        // earlier tables already created unless the caller has opened a transaction.
        execSql(db, sql + ")");
    }
    // Second pass: each table gets a sysobjects row, one syscolumns row per column and one
    // sysindexes row.
    for (const auto& table : systemTables()) {
        ObjectRow row;
        row.name = table.name;
        row.id = table.id;
        // System tables are marked with xtype S and owned by uid 1; crdate is stored as the text
        // passed in.
        row.xtype = "S";
        row.uid = 1;
        row.status = static_cast<int32_t>(0xC0000001u);
        row.crdate = crdate;
        insertSysobject(db, row);
        // The pre-increment numbers the first column 1, the second 2 and so on, following the
        // order in build.
        int16_t colid = 0;
        for (const auto& c : table.columns) {
            ColumnDef def;
            def.name = c.name;
            def.type = c.type;
            def.nullable = c.nullable;
            insertSyscolumn(db, table.id, ++colid, def, 0, 0);
        }
        // The index row carries the table's id and name.
        insertIndexRow(db, IndexRow{table.id, 0, table.name, 0, {}});
    }
    // Types and users are added only after every system table exists.
    insertSystemTypes(db);
    insertShippedUsers(db, crdate);
}

}  // namespace standin
