#pragma once
// The SQL Server-style catalogue of the stand-in and the physical storage
// behind it. A Server owns the data folder: one SQLite file per database, with
// "master" holding the logins. Each Database keeps real, queryable system
// tables (sysobjects, syscolumns, sysindexes, sysindexkeys, sysforeignkeys,
// sysreferences, sysconstraints, syscomments, sysusers) that every DDL
// operation below keeps up to date, and one physical SQLite table per user
// table.
//
// Storage encoding (the executor reads and writes physical rows this way):
//  - physical table of a user table: "t<id>", columns "c<colid>"; system
//    tables keep their own names and column names (ColumnInfo::physical).
//  - bit, tinyint, smallint, int, bigint: INTEGER
//  - real, float, decimal, numeric, money, smallmoney: REAL
//  - datetime, smalldatetime: TEXT "YYYY-MM-DD HH:MM:SS.mmm"
//  - char, varchar, nchar, nvarchar, text, ntext, uniqueidentifier: TEXT
//    (UTF-8, uniqueidentifier upper case); char/nchar already padded
//  - binary, varbinary, image, timestamp: BLOB
//  - sql_variant: the SQLite value of its base type
// Text columns use the collation "TSQL" (case-insensitive, trailing spaces
// ignored), registered on every connection, as a Japanese_CI_AS server compares.
//
// Every failing operation throws SqlError carrying SQL Server's number,
// severity, state and message text.
#include "types/Types.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct SqlError : std::runtime_error {
    Message msg;
    // Messages SQL Server sends right after the first one (1750 after 1776...).
    std::vector<Message> more;
    explicit SqlError(Message m) : std::runtime_error(m.text), msg(std::move(m)) {}
    SqlError(Message m, std::vector<Message> then)
        : std::runtime_error(m.text), msg(std::move(m)), more(std::move(then)) {}
};

struct ColumnDef {
    std::string name;
    ColumnType type;
    bool nullable = true;
    bool identity = false;
    int64_t identitySeed = 1;
    int64_t identityIncrement = 1;
    // DEFAULT as SQL Server stores it in syscomments: "(0)", "(getdate())", "('x')".
    std::optional<std::string> defaultText;
    std::string defaultName;  // empty: generated DF__table__col__XXXXXXXX
};

enum class ConstraintKind { PrimaryKey, Unique, ForeignKey, Check, Default };

struct KeyColumn {
    std::string name;
    bool descending = false;
};

struct ConstraintDef {
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    std::string name;                     // empty: SQL Server-style generated name
    bool clustered = false;               // PK defaults to clustered, UNIQUE to nonclustered
    std::vector<KeyColumn> columns;       // PK, UNIQUE, FOREIGN KEY (referencing side)
    std::string refOwner, refTable;       // FOREIGN KEY
    std::vector<std::string> refColumns;  // empty: the referenced table's primary key
    bool cascadeDelete = false, cascadeUpdate = false;
    std::string checkText;                   // CHECK as stored: "([price] >= 0)"
    std::string defaultColumn, defaultText;  // DEFAULT added by ALTER TABLE ... ADD CONSTRAINT
    // Written as part of a column definition: that column's name. Empty for a
    // table-level constraint. Decides sysconstraints.colid and the generated name.
    std::string onColumn;
};

struct IndexDef {
    std::string name;
    bool unique = false;
    bool clustered = false;
    std::vector<KeyColumn> columns;
};

struct TableDef {
    std::string owner, name;
    std::vector<ColumnDef> columns;
    std::vector<ConstraintDef> constraints;  // table-level and column-level ones alike
};

struct ObjectRef {
    int32_t id = 0;
    std::string owner;
    std::string name;
    std::string type;  // sysobjects.xtype trimmed: "U", "S", "V", "P", "FN", "TR", "PK", "UQ", "F", "C", "D"
    int32_t parentId = 0;
};

struct ColumnInfo {
    ColumnDef def;
    int16_t colid = 0;
    std::string physical;  // physical SQLite column name
};

struct ConstraintInfo {
    ObjectRef obj;
    ConstraintDef def;  // columns and references resolved to names
};

struct TableInfo {
    ObjectRef obj;
    std::string physical;  // physical SQLite table name
    std::vector<ColumnInfo> columns;
    std::vector<ConstraintInfo> constraints;
    std::string viewText;  // views: the whole CREATE VIEW text
    bool isView() const { return obj.type == "V"; }
};

// A result of a system procedure, as a table the executor sends on.
struct ProcResultSet {
    struct Column {
        std::string name;
        ColumnType type;
        bool nullable = true;
    };
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

struct ProcResult {
    std::vector<ProcResultSet> sets;
    std::vector<Message> infos;
    int32_t returnStatus = 0;
};

// The constraint or unique index behind a failed SQLite uniqueness check.
struct UniqueViolation {
    std::string name;         // constraint or index name
    bool constraint = false;  // PRIMARY KEY / UNIQUE constraint (2627); false: unique index (2601)
    std::string kind;         // "PRIMARY KEY" or "UNIQUE KEY" for constraints
    std::string object;       // "owner.table"
};

class Database {
public:
    virtual ~Database() = default;
    virtual const std::string& name() const = 0;
    // The SQLite connection; the caller holds the server lock.
    virtual sqlite3* handle() = 0;

    // Name resolution as SQL Server does it: an empty owner tries the user's
    // own objects first, then dbo's.
    virtual std::optional<ObjectRef> findObject(const std::string& owner, const std::string& name,
                                                const std::string& user) = 0;
    virtual std::optional<TableInfo> table(const std::string& owner, const std::string& name,
                                           const std::string& user) = 0;
    virtual std::optional<std::string> userOfLogin(const std::string& login) = 0;

    // DDL. owner is already resolved (the session's user when none was written).
    virtual void createTable(const TableDef& def) = 0;
    virtual void dropTable(const std::string& owner, const std::string& name) = 0;
    // evaluate gives the value rows that exist already take from a NOT NULL column's DEFAULT;
    // without one, the DEFAULT text is read as a plain literal.
    using DefaultEvaluator = std::function<std::optional<Value>(const std::string& text, const ColumnType& type)>;
    virtual void addColumn(const std::string& owner, const std::string& table, const ColumnDef& col,
                           const DefaultEvaluator& evaluate = {}) = 0;
    virtual void dropColumn(const std::string& owner, const std::string& table, const std::string& column) = 0;
    virtual void addConstraint(const std::string& owner, const std::string& table, const ConstraintDef& c) = 0;
    virtual void dropConstraint(const std::string& owner, const std::string& table, const std::string& name) = 0;
    virtual void createIndex(const std::string& owner, const std::string& table, const IndexDef& idx) = 0;
    virtual void dropIndex(const std::string& owner, const std::string& table, const std::string& index) = 0;
    // View columns come from the executor, which types the SELECT.
    virtual void createView(const std::string& owner, const std::string& name, const std::string& text,
                            const std::vector<ColumnDef>& columns) = 0;
    // kind "P", "FN" or "TR"; parentTable only for triggers.
    virtual void createModule(const std::string& kind, const std::string& owner, const std::string& name,
                              const std::string& text, const std::string& parentOwner,
                              const std::string& parentTable) = 0;
    // kind "V", "P", "FN", "TR": DROP VIEW / PROCEDURE / FUNCTION / TRIGGER.
    virtual void dropModule(const std::string& kind, const std::string& owner, const std::string& name) = 0;
    virtual void truncate(const std::string& owner, const std::string& table) = 0;

    // Identity: the next value to assign, and a value inserted explicitly.
    virtual int64_t nextIdentity(int32_t tableId) = 0;
    virtual void noteIdentityValue(int32_t tableId, int64_t value) = 0;

    // Maps SQLite's "UNIQUE constraint failed: ..." message back to the
    // constraint or index, so the executor can answer 2627 or 2601.
    virtual std::optional<UniqueViolation> uniqueViolation(const std::string& sqliteMessage) {
        (void)sqliteMessage;
        return std::nullopt;
    }

    // System procedures run in this database: sp_columns, sp_rename,
    // sp_grantdbaccess, sp_helpindex ... Args by position, named ones mapped by
    // their parameter name ("@table_name").
    virtual ProcResult callProcedure(const std::string& name, const std::vector<std::pair<std::string, Value>>& args,
                                     const std::string& user) = 0;
};

// A database as sysdatabases lists it.
struct DatabaseEntry {
    std::string name;
    int16_t dbid = 0;
    std::string crdate;  // "YYYY-MM-DD HH:MM:SS.mmm"
};

// Held by each session for the database it is in, so that a database in use
// is not dropped; the last holder letting go frees it, on any thread.
using DatabaseUse = std::shared_ptr<const void>;

class Server {
public:
    virtual ~Server() = default;
    // Serialises all engine work: one request at a time across connections.
    virtual std::mutex& lock() = 0;
    virtual Database* database(const std::string& name) = 0;  // nullptr: no such database
    // 1801 for a name in use, 5133 and 1802 for one no file can carry.
    virtual Database& createDatabase(const std::string& name) = 0;
    // 3701 when missing, 3708 for a system database, 3702 while in use.
    virtual void dropDatabase(const std::string& name) = 0;
    virtual DatabaseUse useDatabase(const std::string& name) = 0;
    virtual std::vector<std::string> databaseNames() = 0;
    // Every database in dbid order.
    virtual std::vector<DatabaseEntry> databases() = 0;
    // Login check: SQL Server authentication only.
    virtual bool checkLogin(const std::string& login, const std::string& password) = 0;
    virtual std::string defaultDatabase(const std::string& login) = 0;
    // Server-wide procedures: sp_helplogins, sp_databases, sp_addlogin.
    virtual ProcResult callServerProcedure(const std::string& name,
                                           const std::vector<std::pair<std::string, Value>>& args) = 0;
    virtual bool isServerProcedure(const std::string& name) = 0;
};

// Opens the data folder, creating master (with the login sa) when missing.
std::unique_ptr<Server> openServer(const std::filesystem::path& dataDir, const std::string& saPassword);

}  // namespace standin
