// Date functions.
#include "sql/BindFunc.h"
#include "sql/Functions.h"
#include "sql/Values.h"

namespace standin::sql {

namespace {
BExpr now(const FunctionCall& c) {
    c.need(0, 0);
    BExpr r = nullableResult();
    r.type = {SqlType::DateTime};
    r.nullable = false;
    r.sql = "tsql_getdate()";
    return r;
}

// One binder serves the DATEADD/DATEDIFF/DATEPART/DATENAME family and YEAR/MONTH/DAY. The datepart
// comes from the function name for the one-argument forms, and otherwise from the raw text of the
// first argument. For that reason it is passed as quoted text and is never bound as an expression.
BExpr datePart(const FunctionCall& c) {
    const std::string& f = c.name;
    const bool single = f == "YEAR" || f == "MONTH" || f == "DAY";
    if (single)
        c.need(1, 1);
    else if (f == "DATEADD" || f == "DATEDIFF")
        c.need(3, 3);
    else
        c.need(2, 2);
    const std::string part = single ? f : c.e.args[0]->text;
    auto dateOf = [&](size_t i) {
        BExpr d = c.arg(i);
        // Arguments outside the date/time family are coerced to DateTime before they reach the
        // tsql_ helpers.
        if (familyOf(d.type.type) != Family::DateTime) d = c.coerce(d, {SqlType::DateTime});
        return d;
    };
    BExpr r = nullableResult();
    if (f == "DATEADD") {
        const BExpr d = dateOf(2);
        r.type = d.type;
        r.sql = "tsql_dateadd(" + quoteText(part) + ", " + c.arg(1).sql + ", " + d.sql + ")";
        // For a SmallDateTime input, the DATEADD result is wrapped in a tsql_convert from DateTime
        // back to the input's encoded type, which matches the result type declared above.
        if (d.type.type == SqlType::SmallDateTime)
            r.sql = "tsql_convert(" + r.sql + ", " + std::to_string(encodeType({SqlType::DateTime})) + ", " +
                    std::to_string(encodeType(d.type)) + ")";
    } else if (f == "DATEDIFF") {
        r.type = {SqlType::Int};
        r.sql = "tsql_datediff(" + quoteText(part) + ", " + dateOf(1).sql + ", " + dateOf(2).sql + ")";
    } else {
        const BExpr d = dateOf(single ? 0 : 1);
        r.type = {SqlType::Int};
        // Part-style results are NULL only when the date is. DATEADD and DATEDIFF keep the
        // nullability that nullableResult gives them.
        r.nullable = d.nullable;
        r.sql = "tsql_datepart(" + quoteText(part) + ", " + d.sql + ")";
        // DATENAME reuses the numeric datepart and casts it to text, typed as NVarChar(30).
        if (f == "DATENAME") {
            r.type = {SqlType::NVarChar, 30};
            r.sql = "CAST(" + r.sql + " AS TEXT)";
        }
    }
    return r;
}
}  // namespace

FunctionTable dateFunctions() {
    return {
        {{"GETDATE", "GETUTCDATE", "SYSDATETIME"}, now},
        {{"DATEADD", "DATEDIFF", "DATEPART", "DATENAME", "YEAR", "MONTH", "DAY"}, datePart},
    };
}

}  // namespace standin::sql
