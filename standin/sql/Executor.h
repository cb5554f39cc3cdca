#pragma once
// Runs parsed batches for one session and streams the answers to a ReplySink.
#include "catalog/Catalog.h"
#include "sql/Ast.h"
#include "sql/Binder.h"
#include "types/Reply.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace standin::sql {

struct SessionState {
    Server* server = nullptr;
    std::string login;
    std::string user;
    std::string database;
    // Keeps `database` from being dropped while this session is in it.
    DatabaseUse databaseUse;
    int compatLevel = 80;
    int spid = 51;
    bool nocount = false;
    bool xactAbort = false;           // SET XACT_ABORT ON
    int32_t identityInsertTable = 0;  // table id with IDENTITY_INSERT ON, 0 for none
    std::string identityInsertName;
    std::optional<int64_t> lastIdentity;
    int64_t rowCount = 0;
    int tranCount = 0;
    std::string tranName;                 // the outermost BEGIN TRANSACTION's name
    std::vector<std::string> savepoints;  // SAVE TRANSACTION names, oldest first
    int32_t textSize = 2147483647;
    bool fmtOnly = false;  // SET FMTONLY ON: result shapes, no rows, nothing changed
    // INSERT BULK names the table and columns the next bulk-load message fills.
    struct PendingBulk {
        ObjectName target;
        std::vector<std::string> columns;
        bool keepIdentity = false;
        bool keepNulls = false;
    };
    std::optional<PendingBulk> pendingBulk;
    std::unordered_map<std::string, Variable> variables;  // cleared per batch
};

class Executor {
public:
    Executor(SessionState& state, ReplySink& sink) : st_(state), sink_(sink) {}

    void runBatch(std::string_view sql);
    // A batch parsed before (a prepared statement run again).
    void runStatements(const std::vector<StmtPtr>& stmts);
    void runProcedure(const std::string& name, const std::vector<Param>& params);
    // The rows of a bulk-load message, into the table its INSERT BULK named.
    void runBulkLoad(const BulkRows& rows);

private:
    SessionState& st_;
    ReplySink& sink_;
    Database* functionsReady_ = nullptr;

    Database& db();
    BindEnv env();
    void refreshGlobals();
    void runStatement(const Statement& s);
    void reportError(const SqlError& e, const Statement* s);
    bool abortsBatch(int32_t number) const;
    // Errors found while compiling a statement rather than while running it.
    static bool compileError(int32_t number);
    void rollbackOpenTransaction();
    void done(bool countValid, uint64_t rows);

    // Expressions without a FROM: a value and its type.
    std::pair<Value, ColumnType> evaluate(const Expr& e);
    const Variable* declared(const Expr& e) const;
    std::string ownerFor(const ObjectName& n);

    // Control of flow: an IF or WHILE condition, RAISERROR, DECLARE, SELECT @v = ...
    bool condition(const Statement& s);
    void raiserror(const Statement& s);
    void declare(const Statement& s);
    void selectAssign(const Statement& s);

    void select(const Statement& s);
    void selectInto(const CompiledQuery& q);
    void insert(const Statement& s);
    void insertBulk(const Statement& s);
    void bulkLoad(const BulkRows& rows);
    // An INSERT's rows, read before any is written: nullopt marks DEFAULT.
    using SourceRow = std::vector<std::optional<std::pair<Value, ColumnType>>>;
    std::vector<SourceRow> insertSourceRows(const Statement& s, size_t targetCount);
    void update(const Statement& s);
    void remove(const Statement& s);
    struct DmlTarget {
        TableInfo table;
        Scope scope;
        std::string fromSql;
        std::string alias;
    };
    // The table an UPDATE or DELETE writes and the FROM it reads.
    DmlTarget dmlTarget(const Statement& s, Binder& b);
    void createTable(const Statement& s);
    void alterTable(const Statement& s);
    void createIndex(const Statement& s);
    void createView(const Statement& s);
    void createModule(const Statement& s);
    void drop(const Statement& s);
    void dropIndex(const Statement& s);
    void truncate(const Statement& s);
    void exec(const Statement& s);
    void callProcedure(const std::string& name, const std::vector<std::pair<std::string, Value>>& args);
    void executeSql(const std::string& text, const std::string& paramDefs,
                    const std::vector<std::pair<std::string, Value>>& args);
    void use(const Statement& s);
    void createDatabase(const Statement& s);
    void dropDatabase(const Statement& s);
    void alterDatabase(const Statement& s);
    // 226 inside a transaction: the database statements run on their own.
    void requireNoTransaction(const std::string& statement);
    void set(const Statement& s);
    void transaction(const Statement& s);
};

}  // namespace standin::sql
