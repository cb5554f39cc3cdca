#pragma once
// Name resolution and typing of statements, and their translation into
// SQLite SQL over the physical tables.
#include "catalog/Catalog.h"
#include "sql/Ast.h"
#include "types/Reply.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace standin::sql {

struct Variable {
    ColumnType type;
    Value value;
};

// What binding needs from the session.
struct BindEnv {
    Server* server = nullptr;
    Database* db = nullptr;
    std::string user;
    std::string login;
    int compatLevel = 80;
    // Upper-cased names: @params, DECLAREd variables and the @@ values.
    std::unordered_map<std::string, Variable>* variables = nullptr;
};

struct BExpr {
    std::string sql;
    ColumnType type;
    bool nullable = true;
    std::optional<Value> constant;
    std::string columnName;  // a plain column reference: its name
    bool identity = false;
    bool aggregate = false;
    bool boolean = false;  // a predicate, not a value
    uint64_t sources = 0;  // bit per FROM source of the current scope
    // An integer literal meeting a decimal in arithmetic counts as numeric(digits, 0), not numeric(10, 0).
    int literalDigits = 0;
};

struct SourceColumn {
    std::string name;
    ColumnType type;
    bool nullable = true;
    bool identity = false;
    std::string sql;
};

struct Source {
    std::string exposed;  // alias, or the table's name
    std::string owner, table;
    bool aliased = false;
    std::vector<SourceColumn> columns;
    int item = 0;  // index of the FROM item holding it
};

struct Scope {
    std::vector<Source> sources;
    const Scope* parent = nullptr;
};

struct CompiledQuery {
    std::string sql;
    std::vector<ResultColumn> columns;
    std::vector<Value> params;  // ?1, ?2 ...
    std::string intoRaw;
    std::optional<ObjectName> into;
};

struct FunctionCall;

class Binder {
public:
    explicit Binder(BindEnv env) : env_(std::move(env)) {}

    CompiledQuery compileSelect(const SelectStmt& s);
    BExpr bind(const Expr& e, const Scope& scope);
    BExpr coerce(const BExpr& e, const ColumnType& to);
    // Expression over one table (UPDATE SET, CHECK): alias is the SQL name of the table.
    Scope tableScope(const TableInfo& t, const std::string& sqlAlias, const std::string& exposed);
    // FROM items for UPDATE/DELETE ... FROM: SQL text and the sources.
    std::string fromClause(const std::vector<TableRef>& from, Scope& scope);
    std::vector<Value>& params() { return params_; }
    std::string newAlias();
    const BindEnv& env() const { return env_; }
    TableInfo resolveTable(const ObjectName& n);

private:
    friend struct FunctionCall;
    BindEnv env_;
    std::vector<Value> params_;
    int aliasCounter_ = 0;

    struct Part {
        std::string sql;
        std::vector<ResultColumn> columns;
        bool limited = false;
    };
    Part compileSpec(const QuerySpec& q, const Scope* parent, std::vector<BExpr>* items, Scope* outScope);
    std::string compileSelectSql(const SelectStmt& s, const Scope* parent, std::vector<ResultColumn>& cols);
    std::string tableRef(const TableRef& r, Scope& scope, int item, bool nullableSide);
    // sysdatabases, which every database shows with the server's list: its
    // FROM text, or nullopt when r names something else.
    std::optional<std::string> databaseList(const TableRef& r, Scope& scope, int item, const std::string& alias);
    void addSource(Scope& scope, Source src);
    BExpr column(const Expr& e, const Scope& scope);
    BExpr literal(const Expr& e);
    BExpr variable(const Expr& e);
    BExpr binary(const Expr& e, const Scope& scope);
    BExpr unary(const Expr& e, const Scope& scope);
    BExpr between(const Expr& e, const Scope& scope);
    BExpr like(const Expr& e, const Scope& scope);
    BExpr in(const Expr& e, const Scope& scope);
    BExpr dateArithmetic(const std::string& op, const BExpr& a, const BExpr& b, BExpr r);
    BExpr numberArithmetic(const std::string& op, BExpr a, BExpr b, BExpr r);
    BExpr function(const Expr& e, const Scope& scope);
    BExpr convert(const Expr& e, const Scope& scope);
    BExpr caseExpr(const Expr& e, const Scope& scope);
    BExpr subquery(const Expr& e, const Scope& scope);
    BExpr constantExpr(const Value& v, const ColumnType& t);
    std::string param(const Value& v);
    std::pair<BExpr, BExpr> comparable(BExpr a, BExpr b);
};

ColumnType higherType(const ColumnType& a, const ColumnType& b);
// " COLLATE ..." that makes SQLite compare texts of these types as SQL Server
// does: a column's declared collation wins over the database's. Empty unless
// every type given is a text type.
std::string collateClause(const ColumnType& a);
// Arithmetic typed int or float, refused with 8115 when the result does not fit.
std::string checkedArithmetic(const std::string& sql, const ColumnType& t);
std::string collateClause(const ColumnType& a, const ColumnType& b);
bool sameName(const std::string& a, const std::string& b);
std::string quoteIdent(const std::string& s);
bool isAggregateName(const std::string& upperName);

}  // namespace standin::sql
