#pragma once
// Built-in functions: one binder per function name, grouped by family.
#include "catalog/AsciiCase.h"
#include "sql/Binder.h"

#include <string>
#include <utility>
#include <vector>

namespace standin::sql {

// One call being bound: its arguments and the binder's helpers.
struct FunctionCall {
    Binder& binder;
    const Expr& e;
    const Scope& scope;
    const std::string& name;  // upper case

    size_t argc() const { return e.args.size(); }
    BExpr arg(size_t i) const { return binder.bind(*e.args[i], scope); }
    // Error 174 unless the call has lo..hi arguments.
    void need(size_t lo, size_t hi) const;
    BExpr coerce(const BExpr& x, const ColumnType& to) const { return binder.coerce(x, to); }
    std::pair<BExpr, BExpr> comparable(BExpr a, BExpr b) const { return binder.comparable(std::move(a), std::move(b)); }
    BExpr constant(const Value& v, const ColumnType& t) const { return binder.constantExpr(v, t); }
    BExpr constText(const std::string& s, const ColumnType& t) const;
    BExpr constInt(int64_t n, SqlType t = SqlType::Int) const;
    BExpr variable(const Expr& v) const { return binder.variable(v); }
    const BindEnv& env() const { return binder.env(); }
};

using FunctionBinder = BExpr (*)(const FunctionCall& call);
using FunctionTable = std::vector<std::pair<std::vector<std::string>, FunctionBinder>>;

FunctionTable aggregateFunctions();
FunctionTable stringFunctions();
FunctionTable dateFunctions();
FunctionTable mathFunctions();
FunctionTable conversionFunctions();
FunctionTable systemFunctions();
FunctionTable propertyFunctions();

// Shared by the families.
std::string quoteText(const std::string& s);
ColumnType stringResult(const ColumnType& t);  // the argument's type, or varchar(30) for a non-string
BExpr nullableResult();

}  // namespace standin::sql
