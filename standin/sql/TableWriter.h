#pragma once
// Row writes on one user table with SQL Server's checks: types, NULLs,
// identity, defaults, keys, foreign keys (with ON DELETE CASCADE) and CHECKs.
#include "catalog/Catalog.h"
#include "sql/Binder.h"

#include <functional>
#include <string>
#include <vector>

namespace standin::sql {

using EvaluateExpr = std::function<std::pair<Value, ColumnType>(const Expr&)>;

// The value a DEFAULT text gives a column of `type`, as an INSERT stores it.
Value defaultValueOf(const std::string& text, const ColumnType& type, const EvaluateExpr& eval);

class TableWriter {
public:
    using Evaluate = EvaluateExpr;
    TableWriter(Database& db, BindEnv env, TableInfo table, Evaluate eval);

    const TableInfo& table() const { return t_; }
    // A full row in column order; columns left unset (nullopt) get their default.
    int64_t insert(std::vector<std::optional<Value>> row, std::optional<int64_t>& identityOut);
    // New values (already converted) for the given column indexes.
    void update(int64_t rowid, const std::vector<std::pair<size_t, Value>>& values);
    void remove(const std::vector<int64_t>& rowids);
    // Parents of changed key columns must still be referenced correctly.
    void checkReferencesAfterUpdate(const std::vector<size_t>& changedColumns);
    Value defaultValue(size_t col);
    Value assign(const Value& v, const ColumnType& from, size_t col, const char* verb);

private:
    Database& db_;
    BindEnv env_;
    TableInfo t_;
    Evaluate eval_;
    struct Check {
        const ConstraintInfo* c;
        std::string sql;
        std::vector<Value> params;
    };
    std::vector<Check> checks_;
    bool checksReady_ = false;

    void prepareChecks();
    void checkRow(int64_t rowid, const char* verb);
    void checkForeignKeys(int64_t rowid, const char* verb, const std::vector<size_t>* onlyColumns);
    void checkNulls(const std::vector<std::optional<Value>>& row, const char* verb);
    [[noreturn]] void uniqueFailure(const std::string& sqliteMessage);
    std::string tableText() const;  // owner.name
};

// Foreign keys of other tables that point at this one.
std::vector<std::pair<TableInfo, ConstraintInfo>> referencingKeys(Database& db, const TableInfo& parent,
                                                                  const std::string& user);
[[noreturn]] void statementError(Message m);  // adds 3621 after the message

}  // namespace standin::sql
