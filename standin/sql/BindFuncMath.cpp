// Mathematical functions.
#include "sql/BindFunc.h"
#include "sql/Functions.h"
#include "sql/Values.h"

namespace standin::sql {

namespace {
BExpr math(const FunctionCall& c) {
    const std::string& f = c.name;
    // ROUND takes 2 or 3 arguments; ABS, FLOOR, CEILING and SIGN take exactly 1.
    c.need(f == "ROUND" ? 2 : 1, f == "ROUND" ? 3 : 1);
    const BExpr a = c.arg(0);
    BExpr r = nullableResult();
    r.type = a.type;
    r.nullable = a.nullable;
    const Family family = familyOf(a.type.type);
    // Exact and money values go to helpers that receive the encoded result type, so they work at
    // the declared precision and scale. FLOOR and CEILING drop the scale to 0 only for exact
    // types: DECIMAL(10,2) becomes DECIMAL(10,0), while money keeps its scale.
    if (family == Family::Exact || family == Family::Money) {
        if (f == "FLOOR" || f == "CEILING")
            if (family == Family::Exact) r.type.scale = 0;
        const std::string type = std::to_string(encodeType(r.type));
        if (f == "ROUND")
            r.sql = "tsql_round_exact(" + a.sql + ", " + c.arg(1).sql + ", " +
                    (c.argc() > 2 ? c.arg(2).sql : std::string("0")) + ", " + type + ")";
        else
            r.sql = "tsql_exact('" + f + "', " + a.sql + ", " + type + ")";
        return r;
    }
    if (f == "ABS") {
        r.sql = "abs(" + a.sql + ")";
    } else if (f == "ROUND") {
        r.sql =
            "tsql_round(" + a.sql + ", " + c.arg(1).sql + (c.argc() > 2 ? ", " + c.arg(2).sql : std::string()) + ")";
    } else if (f == "SIGN") {
        r.sql = "(CASE WHEN " + a.sql + " > 0 THEN 1 WHEN " + a.sql + " < 0 THEN -1 ELSE 0 END)";
    } else {
        // For other types, FLOOR and CEILING compare the value with its INTEGER cast, which
        // truncates toward zero. For -2.5 the cast is -2, and -2.5 < -2, so FLOOR gives -3. For
        // 2.5 the cast is 2, and 2.5 > 2, so CEILING gives 3.
        if (familyOf(r.type.type) == Family::Exact) r.type.scale = 0;
        const std::string t = "CAST(" + a.sql + " AS INTEGER)";
        r.sql = f == "FLOOR" ? "(CASE WHEN " + a.sql + " < " + t + " THEN " + t + " - 1 ELSE " + t + " END)"
                             : "(CASE WHEN " + a.sql + " > " + t + " THEN " + t + " + 1 ELSE " + t + " END)";
    }
    return r;
}
}  // namespace

FunctionTable mathFunctions() {
    return {
        {{"ABS", "ROUND", "FLOOR", "CEILING", "SIGN"}, math},
    };
}

}  // namespace standin::sql
