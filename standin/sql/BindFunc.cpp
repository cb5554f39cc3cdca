// Built-in functions: the table from name to binder.
#include "sql/BindFunc.h"

#include "sql/Errors.h"
#include "sql/Values.h"

#include <map>

namespace standin::sql {

// Doubles every single quote inside the text and wraps the result in single quotes, so O'Brien
// becomes 'O''Brien'.
std::string quoteText(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// A string argument keeps its own type and length; any other type becomes varchar(30).
ColumnType stringResult(const ColumnType& t) {
    if (isStringType(t.type)) return t;
    return {SqlType::VarChar, 30};
}

// A default-built BExpr with only nullable set, which each function binder then fills in.
BExpr nullableResult() {
    BExpr r;
    r.nullable = true;
    return r;
}

void FunctionCall::need(size_t lo, size_t hi) const {
    if (argc() < lo || argc() > hi)
        raise(174, 15, 1, "The " + lowerAscii(name) + " function requires " + std::to_string(lo) + " argument(s).");
}

BExpr FunctionCall::constText(const std::string& s, const ColumnType& t) const {
    Value v;
    v.v = s;
    return constant(v, t);
}

BExpr FunctionCall::constInt(int64_t n, SqlType t) const {
    Value v;
    v.v = n;
    return constant(v, ColumnType{t});
}

namespace {
// The map is built once, on the first call, from every family's name lists. Each name maps to its
// binder, and emplace keeps the first binder met, so on a duplicate name the earlier family in the
// list wins.
const std::map<std::string, FunctionBinder>& functionTable() {
    static const std::map<std::string, FunctionBinder> table = [] {
        std::map<std::string, FunctionBinder> m;
        for (auto family : {aggregateFunctions, stringFunctions, dateFunctions, mathFunctions, conversionFunctions,
                            systemFunctions, propertyFunctions})
            for (const auto& [names, binder] : family())
                for (const auto& n : names) m.emplace(n, binder);
        return m;
    }();
    return table;
}
}  // namespace

// Names are looked up exactly as stored in e.op. DEFAULT is rejected first as a syntax error. An
// unknown name raises error 195 with the name in lower case.
BExpr Binder::function(const Expr& e, const Scope& scope) {
    const std::string& f = e.op;
    if (f == "DEFAULT") raise(156, 15, 1, "Incorrect syntax near the keyword 'DEFAULT'.");
    const auto& table = functionTable();
    const auto it = table.find(f);
    if (it == table.end()) raise(195, 15, 10, "'" + lowerAscii(f) + "' is not a recognized built-in function name.");
    return it->second(FunctionCall{*this, e, scope, f});
}

}  // namespace standin::sql
