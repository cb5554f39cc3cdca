// String functions.
#include "sql/BindFunc.h"
#include "sql/Values.h"

#include <algorithm>

namespace standin::sql {

namespace {
// The argument is first coerced to a string type. The result keeps the argument's source bits and
// aggregate flag, so the checks that read them see it as they see the argument.
BExpr caseAndTrim(const FunctionCall& c) {
    c.need(1, 1);
    const std::string& f = c.name;
    const BExpr a = c.arg(0);
    const BExpr s = c.coerce(a, stringResult(a.type));
    BExpr r = nullableResult();
    r.type = s.type;
    r.nullable = a.nullable;
    r.sources = a.sources;
    r.aggregate = a.aggregate;
    // Only the space character is stripped by LTRIM and RTRIM; other whitespace stays.
    if (f == "UPPER")
        r.sql = "upper(" + s.sql + ")";
    else if (f == "LOWER")
        r.sql = "lower(" + s.sql + ")";
    else if (f == "LTRIM")
        r.sql = "ltrim(" + s.sql + ", ' ')";
    else
        r.sql = "rtrim(" + s.sql + ", ' ')";
    // A constant argument is folded at bind time from the coerced constant in s, so this step
    // needs s to carry a constant whenever a does. The folding mirrors the SQL forms: ASCII case
    // mapping and space-only trimming. A constant that does not hold text falls through to the SQL
    // form.
    if (a.constant) {
        Value v = *s.constant;
        if (auto p = std::get_if<std::string>(&v.v)) {
            std::string x = *p;
            if (f == "UPPER")
                x = upperAscii(x);
            else if (f == "LOWER")
                x = lowerAscii(x);
            else if (f == "LTRIM")
                x.erase(0, x.find_first_not_of(' ') == std::string::npos ? x.size() : x.find_first_not_of(' '));
            else
                while (!x.empty() && x.back() == ' ') x.pop_back();
            v.v = x;
            return c.constant(v, r.type);
        }
    }
    return r;
}

// LEN goes through tsql_len on the string form. DATALENGTH depends on the family: strings use a
// byte count with a Unicode flag, binary and variant values use the blob length, and every other
// type reports its fixed storage length.
BExpr length(const FunctionCall& c) {
    c.need(1, 1);
    const BExpr a = c.arg(0);
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    r.nullable = a.nullable;
    const SqlType t = a.type.type;
    const Family f = familyOf(t);
    if (c.name == "LEN")
        r.sql = "tsql_len(" + c.coerce(a, stringResult(a.type)).sql + ")";
    else if (isStringType(t))
        // Two bytes a character for the Unicode types, code page bytes for the others.
        r.sql = "tsql_datalength(" + a.sql + ", " + (isUnicode(t) ? "1" : "0") + ")";
    else if (f == Family::Binary || f == Family::Variant)
        r.sql = "length(CAST(" + a.sql + " AS BLOB))";
    else
        r.sql = "CASE WHEN " + a.sql + " IS NULL THEN NULL ELSE " + std::to_string(storageLength(a.type)) + " END";
    return r;
}

BExpr part(const FunctionCall& c) {
    const std::string& f = c.name;
    // SUBSTRING needs 3 arguments; LEFT and RIGHT need 2.
    c.need(f == "SUBSTRING" ? 3 : 2, f == "SUBSTRING" ? 3 : 2);
    const BExpr a = c.arg(0);
    const BExpr s = c.coerce(a, stringResult(a.type));
    BExpr r = nullableResult();
    r.type = s.type;
    // Results are always variable-length. CHAR and NCHAR become VARCHAR and NVARCHAR, and TEXT and
    // NTEXT are narrowed to VARCHAR(8000) and NVARCHAR(4000).
    if (r.type.type == SqlType::Char) r.type.type = SqlType::VarChar;
    if (r.type.type == SqlType::NChar) r.type.type = SqlType::NVarChar;
    if (r.type.type == SqlType::Text) r.type = {SqlType::VarChar, 8000};
    if (r.type.type == SqlType::NText) r.type = {SqlType::NVarChar, 4000};
    r.nullable = a.nullable;
    if (f == "SUBSTRING") {
        const BExpr st = c.arg(1), ln = c.arg(2);
        r.sql = "substr(" + s.sql + ", " + st.sql + ", " + ln.sql + ")";
        // A constant integer length narrows the declared length: SUBSTRING of a VARCHAR(50) with
        // length 10 is VARCHAR(10). Declared lengths of 0 or less are left as they are.
        if (ln.constant && !ln.constant->isNull())
            if (auto p = std::get_if<int64_t>(&ln.constant->v); p && r.type.length > 0)
                r.type.length = static_cast<int32_t>(std::min<int64_t>(*p, r.type.length));
    } else if (f == "LEFT") {
        r.sql = "substr(" + s.sql + ", 1, " + c.arg(1).sql + ")";
    } else {
        r.sql = "tsql_right(" + s.sql + ", " + c.arg(1).sql + ")";
    }
    return r;
}

BExpr replaceText(const FunctionCall& c) {
    c.need(3, 3);
    const BExpr a = c.arg(0), b = c.arg(1), d = c.arg(2);
    const bool uni = isUnicode(a.type.type) || isUnicode(b.type.type) || isUnicode(d.type.type);
    BExpr r = nullableResult();
    // Any Unicode operand among the three makes the result NVARCHAR(4000); otherwise it is
    // VARCHAR(8000).
    r.type = {uni ? SqlType::NVarChar : SqlType::VarChar, uni ? 4000 : 8000};
    r.sql = "tsql_replace(" + c.coerce(a, stringResult(a.type)).sql + ", " + c.coerce(b, stringResult(b.type)).sql +
            ", " + c.coerce(d, stringResult(d.type)).sql + ")";
    return r;
}

BExpr position(const FunctionCall& c) {
    c.need(2, 3);
    const BExpr a = c.arg(0), b = c.arg(1);
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    // CHARINDEX and PATINDEX both bind to tsql_charindex. The optional third argument is appended
    // only when it is given.
    r.sql = "tsql_charindex(" + a.sql + ", " + b.sql + (c.argc() > 2 ? ", " + c.arg(2).sql : std::string()) + ")";
    return r;
}

// SPACE(n) builds n spaces. REPLICATE(s, n) builds the same n spaces and replaces each one with s,
// so REPLICATE('ab', 3) gives 'ababab'. The type follows s: NVARCHAR(4000) for Unicode,
// VARCHAR(8000) otherwise.
BExpr repeat(const FunctionCall& c) {
    const bool space = c.name == "SPACE";
    c.need(space ? 1 : 2, space ? 1 : 2);
    const BExpr n = c.arg(space ? 0 : 1);
    BExpr r = nullableResult();
    r.type = {SqlType::VarChar, 8000};
    if (space) {
        r.sql = "tsql_space(" + n.sql + ")";
    } else {
        const BExpr s = c.arg(0);
        r.type = isUnicode(s.type.type) ? ColumnType{SqlType::NVarChar, 4000} : ColumnType{SqlType::VarChar, 8000};
        r.sql = "replace(tsql_space(" + n.sql + "), ' ', " + c.coerce(s, stringResult(s.type)).sql + ")";
    }
    return r;
}

BExpr str(const FunctionCall& c) {
    c.need(1, 3);
    const BExpr a = c.arg(0);
    // STR's declared length defaults to 10 and follows a constant integer length argument, so
    // STR(x, 6) is CHAR(6). A non-constant length keeps 10 in the type, while the SQL still
    // receives the expression.
    int len = 10;
    std::string sql = "tsql_str(" + a.sql;
    if (c.argc() > 1) {
        const BExpr l = c.arg(1);
        if (l.constant)
            if (auto p = std::get_if<int64_t>(&l.constant->v)) len = static_cast<int>(*p);
        sql += ", " + l.sql;
    }
    if (c.argc() > 2) sql += ", " + c.arg(2).sql;
    BExpr r = nullableResult();
    r.type = {SqlType::Char, len};
    r.sql = sql + ")";
    return r;
}
}  // namespace

FunctionTable stringFunctions() {
    return {
        {{"UPPER", "LOWER", "LTRIM", "RTRIM"}, caseAndTrim},
        {{"LEN", "DATALENGTH"}, length},
        {{"SUBSTRING", "LEFT", "RIGHT"}, part},
        {{"REPLACE"}, replaceText},
        {{"CHARINDEX", "PATINDEX"}, position},
        {{"SPACE", "REPLICATE"}, repeat},
        {{"STR"}, str},
    };
}

}  // namespace standin::sql
