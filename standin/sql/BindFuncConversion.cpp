// NULL replacement and type tests: ISNULL, COALESCE, NULLIF, ISNUMERIC, ISDATE.
#include "sql/BindFunc.h"
#include "sql/Errors.h"

namespace standin::sql {

namespace {
// ISNULL(a, b) takes a's type, and b is coerced to that type so both branches of ifnull agree.
// When a is a NULL literal, the call folds to b itself, which keeps b's own type.
BExpr isNull(const FunctionCall& c) {
    c.need(2, 2);
    const BExpr a = c.arg(0), b = c.arg(1);
    const BExpr b2 = c.coerce(b, a.type);
    if (a.constant && a.constant->isNull()) return b;
    BExpr r = nullableResult();
    r.type = a.type;
    // The result can be NULL only when both sides can be NULL.
    r.nullable = a.nullable && b.nullable;
    r.sql = "ifnull(" + a.sql + ", " + b2.sql + ")";
    r.sources = a.sources | b.sources;
    r.aggregate = a.aggregate || b.aggregate;
    return r;
}

BExpr coalesce(const FunctionCall& c) {
    if (c.argc() < 2) raise(189, 15, 1, "The coalesce function requires 2 to 2147483647 arguments.");
    std::vector<BExpr> xs;
    for (size_t i = 0; i < c.argc(); ++i) xs.push_back(c.arg(i));
    ColumnType t = xs[0].type;
    // NULL literals are skipped so that they do not pull the result type down. The first
    // argument's type is always the starting point, even when that argument is a NULL literal.
    for (size_t i = 1; i < xs.size(); ++i)
        if (!(xs[i].constant && xs[i].constant->isNull())) t = higherType(t, xs[i].type);
    BExpr r = nullableResult();
    r.type = t;
    r.sql = "coalesce(";
    for (size_t i = 0; i < xs.size(); ++i) {
        r.sql += (i ? ", " : "") + c.coerce(xs[i], t).sql;
        // One non-nullable argument makes the whole coalesce non-nullable, because evaluation
        // stops there at the latest.
        if (!xs[i].nullable) r.nullable = false;
    }
    r.sql += ")";
    return r;
}

BExpr nullIf(const FunctionCall& c) {
    c.need(2, 2);
    const BExpr a = c.arg(0), b = c.arg(1);
    const auto [x, y] = c.comparable(a, b);
    BExpr r = nullableResult();
    r.type = a.type;
    r.sql = "nullif(" + a.sql + ", " + y.sql + ")";
    return r;
}

BExpr typeTest(const FunctionCall& c) {
    c.need(1, 1);
    const BExpr a = c.arg(0);
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    r.nullable = false;
    // ISDATE only tests for NULL here. ISNUMERIC counts native integer and real values, or trimmed
    // text that has at least one digit and nothing but digits, '.', '+' and '-'. For example, '
    // 12.5 ' gives 1 and '1e3' gives 0.
    if (c.name == "ISDATE")
        r.sql = "(CASE WHEN " + a.sql + " IS NULL THEN 0 ELSE 1 END)";
    else
        r.sql = "(CASE WHEN typeof(" + a.sql + ") IN ('integer','real') OR (trim(" + a.sql +
                ") GLOB '*[0-9]*' AND trim(" + a.sql + ") NOT GLOB '*[^0-9.+-]*') THEN 1 ELSE 0 END)";
    return r;
}
}  // namespace

FunctionTable conversionFunctions() {
    return {
        {{"ISNULL"}, isNull},
        {{"COALESCE"}, coalesce},
        {{"NULLIF"}, nullIf},
        {{"ISNUMERIC", "ISDATE"}, typeTest},
    };
}

}  // namespace standin::sql
