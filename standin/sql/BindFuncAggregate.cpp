// Aggregates: COUNT, COUNT_BIG, SUM, AVG, MIN, MAX.
#include "sql/BindFunc.h"
#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/Values.h"

#include <algorithm>

namespace standin::sql {

namespace {
// COUNT and COUNT_BIG share this binder and differ only in result type. The result is never null,
// even over no rows.
BExpr count(const FunctionCall& c) {
    c.need(1, 1);
    BExpr r = nullableResult();
    r.aggregate = true;
    r.type = {c.name == "COUNT_BIG" ? SqlType::BigInt : SqlType::Int};
    r.nullable = false;
    // A star argument is checked before any binding, so count(*) never binds its argument.
    if (c.e.args[0]->kind == Expr::Star) {
        r.sql = "count(*)";
    } else {
        const BExpr a = c.arg(0);
        r.sql = "count(" + std::string(c.e.distinct ? "DISTINCT " : "") + a.sql + ")";
    }
    // COUNT is an int: beyond 2,147,483,647 rows it overflows, as COUNT_BIG does not.
    if (r.type.type == SqlType::Int) r.sql = checkedArithmetic(r.sql, r.type);
    return r;
}

// The result has the argument's type. The collate clause makes string minimum and maximum follow
// the argument's collation.
BExpr minMax(const FunctionCall& c) {
    c.need(1, 1);
    BExpr r = nullableResult();
    r.aggregate = true;
    const BExpr a = c.arg(0);
    r.type = a.type;
    r.sql = (c.name == "MIN" ? "min(" : "max(") + std::string(c.e.distinct ? "DISTINCT " : "") + a.sql +
            collateClause(a.type) + ")";
    return r;
}

// Only numeric arguments are accepted. Integer types give int, or bigint for a bigint argument.
// Exact types give numeric with precision 38. SUM keeps the argument's scale, while AVG uses a
// scale of at least 6, so decimal(10,2) averages to numeric(38,6). Money stays money, and any
// other numeric type gives float.
BExpr sumAvg(const FunctionCall& c) {
    c.need(1, 1);
    BExpr r = nullableResult();
    r.aggregate = true;
    const BExpr a = c.arg(0);
    const bool sum = c.name == "SUM";
    const std::string dist = c.e.distinct ? "DISTINCT " : "";
    const Family fam = familyOf(a.type.type);
    if (!isNumericType(a.type.type))
        raise(8117, 16, 1,
              "Operand data type " + typeName(a.type.type) + " is invalid for " + (sum ? "sum" : "avg") + " operator.");
    if (fam == Family::Int)
        r.type = {a.type.type == SqlType::BigInt ? SqlType::BigInt : SqlType::Int};
    else if (fam == Family::Exact)
        r.type = {SqlType::Numeric, 0, 38, sum ? a.type.scale : static_cast<uint8_t>(std::max<int>(a.type.scale, 6))};
    else if (fam == Family::Money)
        r.type = {SqlType::Money};
    else
        r.type = {SqlType::Float};
    // Exact and money arguments go to tsql_sum or tsql_avg with the encoded argument type. Under
    // DISTINCT that type is left out.
    if (fam == Family::Exact || fam == Family::Money) {
        // Exact values are summed exactly; DISTINCT allows only one argument.
        const std::string type = c.e.distinct ? "" : ", " + std::to_string(encodeType(a.type));
        r.sql = (sum ? "tsql_sum(" : "tsql_avg(") + dist + a.sql + type + ")";
    } else if (sum)
        r.sql = checkedArithmetic("sum(" + dist + a.sql + ")", r.type);
    else if (fam == Family::Int)
        r.sql = "CAST(avg(" + dist + a.sql + ") AS INTEGER)";
    else
        r.sql = "avg(" + dist + a.sql + ")";
    return r;
}
}  // namespace

// Each name list shares one binder, which tells the names apart by c.name.
FunctionTable aggregateFunctions() {
    return {
        {{"COUNT", "COUNT_BIG"}, count},
        {{"MIN", "MAX"}, minMax},
        {{"SUM", "AVG"}, sumAvg},
    };
}

}  // namespace standin::sql
