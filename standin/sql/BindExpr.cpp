// Typing and translation of expressions.
#include "sql/Binder.h"

#include "catalog/AsciiCase.h"
#include "catalog/TsqlCollation.h"
#include "sql/CodePage.h"
#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/Lexer.h"
#include "sql/Values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace standin::sql {

bool sameName(const std::string& a, const std::string& b) { return equalsIgnoringAsciiCase(a, b); }

// Double quotes with inner quotes doubled: a"b becomes "a""b".
std::string quoteIdent(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Expects the name already in upper case; "count" does not match.
bool isAggregateName(const std::string& u) {
    return u == "COUNT" || u == "COUNT_BIG" || u == "SUM" || u == "AVG" || u == "MIN" || u == "MAX";
}

namespace {
// Integers and money meet decimals as the numeric that holds them all: int
// as numeric(10, 0), money as numeric(19, 4).
ColumnType asDecimal(const ColumnType& t) {
    // Families other than int and money come back unchanged, e.g. float stays float.
    const TypeTraits& traits = traitsOf(t.type);
    if (traits.family != Family::Int && traits.family != Family::Money) return t;
    return {SqlType::Numeric, 0, traits.precision, traits.scale};
}

// Over 38 digits the scale gives way but keeps at least min(s, 6): p 50, s 20 gives s = max(6, 8)
// = 8, p 38; p 40, s 4 keeps s 4.
ColumnType capDecimal(SqlType type, int p, int s) {
    if (p > 38) {
        s = std::max(std::min(s, 6), s - (p - 38));
        p = 38;
    }
    return {type, 0, static_cast<uint8_t>(p), static_cast<uint8_t>(std::max(s, 0))};
}

bool isInt(SqlType t) { return familyOf(t) == Family::Int; }

// Exact and money values are the ones stored as key texts, so they need tsql_convert or tsql_arith
// to meet other numbers.
bool isKeyStored(Family f) { return f == Family::Exact || f == Family::Money; }

std::string typeArg(const ColumnType& t) { return std::to_string(encodeType(t)); }

}  // namespace

std::string checkedArithmetic(const std::string& sql, const ColumnType& t) {
    return "tsql_checked(" + sql + ", " + typeArg(t) + ")";
}

namespace {
// Conditions are typed bit and flagged boolean; sources is the bitmask of the scope's sources they
// read.
BExpr boolExpr(std::string sql, uint64_t sources) {
    BExpr b;
    b.sql = std::move(sql);
    b.type = {SqlType::Bit};
    b.boolean = true;
    b.sources = sources;
    return b;
}

// An int literal counts only its own digits: 5 is numeric(1, 0) rather than numeric(10, 0), so 5 *
// decimal(10, 2) gives decimal(12, 2) where an int column gives decimal(21, 2).
ColumnType operandDecimal(const BExpr& e) {
    if (e.literalDigits > 0 && isInt(e.type.type))
        return {SqlType::Numeric, 0, static_cast<uint8_t>(e.literalDigits), 0};
    return asDecimal(e.type);
}

// The precision and scale of decimal arithmetic by SQL Server's rules, capped at 38.
ColumnType decimalResult(const std::string& op, const BExpr& a, const BExpr& b) {
    const ColumnType d1 = operandDecimal(a), d2 = operandDecimal(b);
    const int p1 = d1.precision, s1 = d1.scale, p2 = d2.precision, s2 = d2.scale;
    // The result keeps a's type when a is exact, else b's, so decimal and numeric stay apart.
    const SqlType t = familyOf(a.type.type) == Family::Exact ? a.type.type : b.type.type;
    if (op == "+" || op == "-") {
        const int s = std::max(s1, s2);
        return capDecimal(t, std::max(p1 - s1, p2 - s2) + s + 1, s);
    }
    if (op == "*") return capDecimal(t, p1 + p2 + 1, s1 + s2);
    if (op == "/") {
        // Division: decimal(10, 2) / 5 gives s = max(6, 2 + 1 + 1) = 6 and p = 8 + 0 + 6 = 14.
        const int s = std::max(6, s1 + p2 + 1);
        return capDecimal(t, p1 - s1 + s2 + s, s);
    }
    // Left for %: decimal(10, 2) % decimal(5, 1) gives s 2 and p min(8, 4) + 2 = 6.
    const int s = std::max(s1, s2);
    return capDecimal(t, std::min(p1 - s1, p2 - s2) + s, s);
}

// Gives the fallback unless the expression is a non-null integer constant.
int64_t constInt(const BExpr& e, int64_t fallback) {
    if (!e.constant || e.constant->isNull()) return fallback;
    if (auto p = std::get_if<int64_t>(&e.constant->v)) return *p;
    return fallback;
}
}  // namespace

ColumnType higherType(const ColumnType& a, const ColumnType& b) {
    if (isStringType(a.type) && isStringType(b.type)) {
        ColumnType r = precedence(a.type) >= precedence(b.type) ? a : b;
        // The longer length wins, and -1 (max) wins over any length: varchar(10) with nvarchar(20)
        // gives length 20.
        if (r.length >= 0) r.length = (a.length < 0 || b.length < 0) ? -1 : std::max(a.length, b.length);
        return r;
    }
    // Exact meets int, money or exact (not float): int with decimal(5, 2) is numeric(10, 0) with
    // (5, 2), so s 2 and p max(10, 3) + 2 = 12.
    if ((familyOf(a.type) == Family::Exact || familyOf(b.type) == Family::Exact) && isNumericType(a.type) &&
        isNumericType(b.type) && familyOf(a.type) != Family::Approx && familyOf(b.type) != Family::Approx) {
        const ColumnType da = asDecimal(a), db = asDecimal(b);
        const int s = std::max(da.scale, db.scale);
        const int p = std::max(da.precision - da.scale, db.precision - db.scale) + s;
        return capDecimal(familyOf(a.type) == Family::Exact ? a.type : b.type, p, s);
    }
    return precedence(a.type) >= precedence(b.type) ? a : b;
}

std::string collateClause(const ColumnType& a) {
    return isStringType(a.type) ? " COLLATE " + sqliteCollationOf(a.collation) : std::string();
}

std::string collateClause(const ColumnType& a, const ColumnType& b) {
    if (!isStringType(a.type) || !isStringType(b.type)) return {};
    // The first operand's collation wins; the second's is used only when the first has none.
    return " COLLATE " + sqliteCollationOf(a.collation.empty() ? b.collation : a.collation);
}

// Placeholders are numbered from 1 in order of binding, so params_ must be passed to SQLite in the
// same order.
std::string Binder::param(const Value& v) {
    params_.push_back(v);
    return "?" + std::to_string(params_.size());
}

// Gives s1, s2, … from a counter kept by this Binder.
std::string Binder::newAlias() { return "s" + std::to_string(++aliasCounter_); }

BExpr Binder::constantExpr(const Value& v, const ColumnType& t) {
    BExpr b;
    b.type = t;
    b.constant = v;
    b.nullable = v.isNull();
    // Strings over 200 characters and all binary values go as parameters; the rest are written
    // into the SQL as literals.
    if (auto s = std::get_if<std::string>(&v.v); s && s->size() > 200)
        b.sql = param(v);
    else if (std::holds_alternative<Bytes>(v.v))
        b.sql = param(v);
    else
        b.sql = storageLiteral(v, t);
    return b;
}

BExpr Binder::coerce(const BExpr& e, const ColumnType& to) {
    const Family ff = familyOf(e.type.type), tf = familyOf(to.type);
    // Constants are converted at bind time; a NULL constant only takes the new type.
    if (e.constant) {
        if (e.constant->isNull()) {
            BExpr r = e;
            r.type = to;
            return r;
        }
        BExpr r = constantExpr(convertValue(*e.constant, e.type, to), to);
        r.sources = e.sources;
        return r;
    }
    const bool numericBoth = isNumericType(e.type.type) && isNumericType(to.type);
    // Exact values are stored as key texts, which SQLite cannot mix with its numbers.
    const bool keyChange = numericBoth && ff != tf && (isKeyStored(ff) || isKeyStored(tf));
    if ((ff == tf || numericBoth || tf == Family::Variant) && !keyChange) {
        BExpr r = e;
        // Within one family (int to bigint, say) even the type stays as it was; across families
        // only the type changes.
        if (!numericBoth || ff == tf) return r;
        r.type = to;
        return r;
    }
    BExpr r = e;
    // Otherwise the conversion runs in SQLite, and the result is no longer a constant or a bare
    // column.
    r.sql = "tsql_convert(" + e.sql + ", " + typeArg(e.type) + ", " + typeArg(to) + ")";
    r.type = to;
    r.constant.reset();
    r.columnName.clear();
    return r;
}

std::pair<BExpr, BExpr> Binder::comparable(BExpr a, BExpr b) {
    const Family fa = familyOf(a.type.type), fb = familyOf(b.type.type);
    // Exact against int: the int becomes a decimal key; exact against float: the exact side
    // becomes float.
    if (isNumericType(a.type.type) && isNumericType(b.type.type) && isKeyStored(fa) != isKeyStored(fb)) {
        // An exact value meets an int (compared as a decimal key) or a float (compared as a float).
        const ColumnType fl{SqlType::Float};
        if (fa == Family::Approx) return {a, coerce(b, fl)};
        if (fb == Family::Approx) return {coerce(a, fl), b};
        if (isKeyStored(fa)) return {a, coerce(b, asDecimal(b.type))};
        return {coerce(a, asDecimal(a.type)), b};
    }
    if (fa == fb || (isNumericType(a.type.type) && isNumericType(b.type.type))) return {a, b};
    if (fa == Family::Variant || fb == Family::Variant) return {a, b};
    // Other mixes: the side with the lower precedence converts to the other's type.
    if (precedence(a.type.type) >= precedence(b.type.type)) return {a, coerce(b, a.type)};
    return {coerce(a, b.type), b};
}

BExpr Binder::literal(const Expr& e) {
    Value v;
    ColumnType t;
    int literalDigits = 0;
    switch (e.lit) {
        case LiteralKind::Null: {
            BExpr b;
            b.sql = "NULL";
            // NULL is typed int so it can meet any other type.
            b.type = {SqlType::Int};
            b.constant = Value{};
            return b;
        }
        case LiteralKind::Int: {
            const std::string digits = e.text[0] == '-' ? e.text.substr(1) : e.text;
            // Ten-digit values are compared as text: 2147483648 stays int only when written with a
            // minus.
            if (digits.size() < 10 ||
                (digits.size() == 10 && digits <= (e.text[0] == '-' ? "2147483648" : "2147483647"))) {
                v.v = static_cast<int64_t>(std::stoll(e.text));
                t = {SqlType::Int};
                const size_t first = digits.find_first_not_of('0');
                // Leading zeros do not count: "007" has 1 digit, and "0" counts as 1.
                literalDigits = first == std::string::npos ? 1 : static_cast<int>(digits.size() - first);
            } else {
                __int128 u = 0;
                for (char c : digits) u = u * 10 + (c - '0');
                // Past int range the literal becomes numeric(n, 0) with n its digit count, up to
                // 38.
                if (digits.size() > 38)
                    raise(1007, 15, 1,
                          "The number '" + e.text +
                              "' is out of the range for numeric representation (maximum precision 38).");
                v.v = Decimal{e.text[0] == '-' ? -u : u, 0};
                t = {SqlType::Numeric, 0, static_cast<uint8_t>(digits.size()), 0};
            }
            break;
        }
        case LiteralKind::Decimal: {
            std::string s = e.text[0] == '-' ? e.text.substr(1) : e.text;
            const size_t dot = s.find('.');
            std::string intPart = s.substr(0, dot), frac = s.substr(dot + 1);
            while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
            if (intPart == "0" || intPart.empty()) intPart.clear();
            if (intPart.size() + frac.size() > 38)
                raise(1007, 15, 1,
                      "The number '" + e.text +
                          "' is out of the range for numeric representation (maximum precision 38).");
            __int128 u = 0;
            for (char c : intPart + frac) u = u * 10 + (c - '0');
            const int scale = static_cast<int>(frac.size());
            // The precision is at least the scale and at least 1: ".5" gives numeric(1, 1).
            const int prec = std::max(static_cast<int>(intPart.size() + frac.size()), std::max(scale, 1));
            v.v = Decimal{e.text[0] == '-' ? -u : u, static_cast<uint8_t>(scale)};
            t = {SqlType::Numeric, 0, static_cast<uint8_t>(std::min(prec, 38)), static_cast<uint8_t>(scale)};
            break;
        }
        case LiteralKind::Float: {
            const double d = std::strtod(e.text.c_str(), nullptr);
            if (!std::isfinite(d))
                raise(168, 15, 1,
                      "The floating point value '" + e.text +
                          "' is out of the range of computer representation (8 bytes).");
            v.v = d;
            t = {SqlType::Float};
            break;
        }
        case LiteralKind::Money: {
            Value s;
            s.v = e.text;
            t = {SqlType::Money};
            // Money literals are parsed by converting their text from varchar(max).
            v = convertValue(s, {SqlType::VarChar, -1}, t);
            break;
        }
        case LiteralKind::String: {
            // A '...' literal is varchar: it holds only what the code page has.
            std::string text = throughCodePage(e.text);
            // The length counts the text after the code page, and is at least 1.
            t = {SqlType::VarChar, static_cast<int32_t>(std::max<size_t>(ansiLength(text), 1))};
            v.v = std::move(text);
            break;
        }
        case LiteralKind::NString:
            v.v = e.text;
            // N'...' keeps its text and counts characters.
            t = {SqlType::NVarChar, static_cast<int32_t>(std::max<size_t>(charLength(e.text), 1))};
            break;
        case LiteralKind::Hex: {
            Bytes b;
            std::string h = e.text;
            // An odd digit count gets a leading 0: "ABC" gives the bytes 0A and BC.
            if (h.size() % 2) h = "0" + h;
            for (size_t i = 0; i < h.size(); i += 2)
                b.data.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
            t = {SqlType::VarBinary, static_cast<int32_t>(std::max<size_t>(b.data.size(), 1))};
            v.v = std::move(b);
            break;
        }
    }
    BExpr b = constantExpr(v, t);
    b.literalDigits = literalDigits;
    return b;
}

BExpr Binder::variable(const Expr& e) {
    const std::string key = upperAscii(e.text);
    // Variables are keyed in upper case; an unknown @@ name reports as an unknown function.
    if (!env_.variables || !env_.variables->count(key)) {
        if (key.rfind("@@", 0) == 0) raise(195, 15, 10, "'" + e.text + "' is not a recognized built-in function name.");
        raise(137, 15, 2, "Must declare the scalar variable \"" + e.text + "\".");
    }
    const Variable& var = env_.variables->at(key);
    BExpr b;
    b.type = var.type;
    b.sql = param(var.value);
    b.nullable = true;
    // The value goes as a parameter but is also kept as a constant, so coerce and convert fold it
    // at bind time.
    b.constant = var.value;
    return b;
}

BExpr Binder::column(const Expr& e, const Scope& scope) {
    const std::string& colName = e.names.back();
    std::string full;
    for (size_t i = 0; i < e.names.size(); ++i) full += (i ? "." : "") + e.names[i];
    // Looks in the innermost scope first, then in each enclosing scope for correlated references.
    for (const Scope* s = &scope; s; s = s->parent) {
        const SourceColumn* found = nullptr;
        int foundIndex = -1;
        bool qualifierMatched = false;
        for (size_t i = 0; i < s->sources.size(); ++i) {
            const Source& src = s->sources[i];
            if (e.names.size() >= 2) {
                const std::string& q = e.names[e.names.size() - 2];
                bool match = sameName(src.exposed, q);
                // With three or more parts, an unaliased source must also match the owner, and an
                // aliased source never matches.
                if (!src.aliased && e.names.size() >= 3 && !sameName(src.owner, e.names[e.names.size() - 3]))
                    match = false;
                if (src.aliased && e.names.size() >= 3) match = false;
                if (!match) continue;
                qualifierMatched = true;
            }
            for (const auto& c : src.columns) {
                if (!sameName(c.name, colName)) continue;
                // Two matching columns in the same scope level raise the ambiguity error, even
                // from different sources.
                if (found) ambiguousColumn(colName);
                found = &c;
                foundIndex = static_cast<int>(i);
            }
        }
        if (found) {
            BExpr b;
            b.sql = found->sql;
            b.type = found->type;
            b.nullable = found->nullable;
            b.identity = found->identity;
            b.columnName = found->name;
            // Only columns of the innermost scope set a bit, and only for its first 64 sources.
            if (s == &scope && foundIndex < 64) b.sources = uint64_t{1} << foundIndex;
            return b;
        }
        // A qualifier that named a source here but lacks the column stops the search; outer scopes
        // are not tried.
        if (qualifierMatched) invalidColumn(colName);
    }
    // A qualified name nothing matched reports the whole name; a plain one reports just the
    // column.
    if (e.names.size() >= 2) raise(4104, 16, 1, "The multi-part identifier \"" + full + "\" could not be bound.");
    invalidColumn(colName);
}

BExpr Binder::binary(const Expr& e, const Scope& scope) {
    const std::string& op = e.op;
    if (op == "AND" || op == "OR") {
        BExpr a = bind(*e.args[0], scope), b = bind(*e.args[1], scope);
        // Both operands are used as bound, with no coercion.
        return boolExpr("(" + a.sql + " " + op + " " + b.sql + ")", a.sources | b.sources);
    }
    BExpr a = bind(*e.args[0], scope), b = bind(*e.args[1], scope);
    const uint64_t srcs = a.sources | b.sources;
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=" || op == "=*" || op == "*=") {
        // *= and =* are accepted only below compatibility level 90, and are then written as a
        // plain =.
        if ((op == "=*" || op == "*=") && env_.compatLevel >= 90)
            raise(4147, 16, 1,
                  "The query uses non-ANSI outer join operators (\"*=\" or \"=*\"). To run this query "
                  "without modification, please set the compatibility level for current database to 80, "
                  "using the SET COMPATIBILITY_LEVEL option of ALTER DATABASE. It is strongly recommended "
                  "to rewrite the query using ANSI outer join operators (LEFT OUTER JOIN, RIGHT OUTER JOIN).");
        auto [x, y] = comparable(a, b);
        const std::string sqlOp = (op == "=*" || op == "*=") ? "=" : op;
        // The collation comes from the operands as written: a column's own wins.
        const std::string coll = collateClause(a.type, b.type);
        return boolExpr("(" + x.sql + " " + sqlOp + " " + y.sql + coll + ")", srcs);
    }
    BExpr r;
    r.nullable = a.nullable || b.nullable;
    r.sources = srcs;
    const SqlType ta = a.type.type, tb = b.type.type;
    if (op == "+" && isStringType(ta) && isStringType(tb)) {
        const bool unicode = isUnicode(ta) || isUnicode(tb);
        const int limit = unicode ? 4000 : 8000;
        // Lengths add up to 4000 (Unicode) or 8000 characters; max on either side gives max:
        // varchar(6000) + varchar(5000) is varchar(8000).
        int len = (a.type.length < 0 || b.type.length < 0) ? -1 : std::min(a.type.length + b.type.length, limit);
        r.type = {unicode ? SqlType::NVarChar : SqlType::VarChar, len};
        // Only a text or ntext left operand keeps its own type.
        if (traitsOf(ta).lob) r.type = a.type;  // text and ntext stay what they are
        r.sql = "(" + a.sql + " || " + b.sql + ")";
        return r;
    }
    if (familyOf(ta) == Family::DateTime || familyOf(tb) == Family::DateTime) return dateArithmetic(op, a, b, r);
    return numberArithmetic(op, a, b, r);
}

// datetime plus or minus a number of days: both sides as float and back.
BExpr Binder::dateArithmetic(const std::string& op, const BExpr& a, const BExpr& b, BExpr r) {
    const SqlType ta = a.type.type;
    if (op != "+" && op != "-")
        raise(8117, 16, 1,
              "Operand data type datetime is invalid for " +
                  std::string(op == "*"   ? "multiply"
                              : op == "/" ? "divide"
                                          : "modulo") +
                  " operator.");
    // d is the datetime side and n the number, whichever way round they were written.
    const BExpr& d = familyOf(ta) == Family::DateTime ? a : b;
    const BExpr& n = familyOf(ta) == Family::DateTime ? b : a;
    const ColumnType fl{SqlType::Float};
    BExpr nd = coerce(n, fl);
    // coerce leaves one datetime unconverted when it meets another, so the second datetime is
    // converted to float here.
    if (familyOf(n.type.type) == Family::DateTime)
        nd.sql = "tsql_convert(" + n.sql + ", " + typeArg(n.type) + ", " + typeArg(fl) + ")";
    r.type = d.type;
    r.sql = "tsql_convert((tsql_convert(" + d.sql + ", " + typeArg(d.type) + ", " + typeArg(fl) + ") " + op + " " +
            nd.sql + "), " + typeArg(fl) + ", " + typeArg(d.type) + ")";
    return r;
}

// Numbers: the side with the lower precedence converts.
BExpr Binder::numberArithmetic(const std::string& op, BExpr a, BExpr b, BExpr r) {
    const SqlType ta = a.type.type, tb = b.type.type;
    // A non-numeric operand takes the other side's type, or int when neither is numeric.
    if (!isNumericType(ta)) a = coerce(a, isNumericType(tb) ? b.type : ColumnType{SqlType::Int});
    if (!isNumericType(b.type.type)) b = coerce(b, a.type);
    const ColumnType& x = a.type;
    const ColumnType& y = b.type;
    if (op == "&" || op == "|" || op == "^") {
        r.type = higherType(x, y);
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        // SQLite has no XOR operator, so a ^ b is written as (a | b) - (a & b).
        if (op == "^") r.sql = "((" + a.sql + " | " + b.sql + ") - (" + a.sql + " & " + b.sql + "))";
        return r;
    }
    if (isInt(x.type) && isInt(y.type)) {
        r.type = higherType(x, y);
        // bit with bit gives int.
        if (r.type.type == SqlType::Bit) r.type = {SqlType::Int};
        if (op == "/")
            r.sql = "tsql_div(" + a.sql + ", " + b.sql + ")";
        else if (op == "%")
            r.sql = "tsql_mod(" + a.sql + ", " + b.sql + ")";
        else
            r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        // The whole integer expression is passed to tsql_checked with its result type.
        r.sql = checkedArithmetic(r.sql, r.type);
        return r;
    }
    if (familyOf(x.type) == Family::Approx || familyOf(y.type) == Family::Approx) {
        r.type = {SqlType::Float};
        a = coerce(a, r.type);
        b = coerce(b, r.type);
    } else if (familyOf(x.type) == Family::Exact || familyOf(y.type) == Family::Exact) {
        r.type = decimalResult(op, a, b);
    } else {
        r.type = higherType(x, y);  // money
    }
    // Decimal and money results are computed by tsql_arith from the key texts, with the result
    // type.
    if (isKeyStored(familyOf(r.type.type))) {
        r.sql = "tsql_arith('" + op + "', " + a.sql + ", " + b.sql + ", " + typeArg(r.type) + ")";
        return r;
    }
    if (op == "/")
        r.sql = "tsql_div(" + a.sql + ", " + b.sql + ")";
    else if (op == "%")
        r.sql = "tsql_mod(" + a.sql + ", " + b.sql + ")";
    else
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
    // Float results go through tsql_checked; money results do not reach here.
    if (familyOf(r.type.type) == Family::Approx) r.sql = checkedArithmetic(r.sql, r.type);
    return r;
}

BExpr Binder::convert(const Expr& e, const Scope& scope) {
    BExpr a = bind(*e.args[0], scope);
    int style = 0;
    // The style is taken only from an integer constant; anything else counts as 0.
    if (e.args.size() > 1) {
        BExpr s = bind(*e.args[1], scope);
        style = static_cast<int>(constInt(s, 0));
    }
    ColumnType to = e.castType;
    if (a.constant) {
        BExpr r = constantExpr(convertValue(*a.constant, a.type, to, style), to);
        r.sources = a.sources;
        r.nullable = a.nullable;
        return r;
    }
    BExpr r;
    r.type = to;
    r.nullable = a.nullable;
    r.sources = a.sources;
    r.aggregate = a.aggregate;
    // Only int to int or float to float at equal or higher precedence keeps the SQL as it is;
    // every other conversion calls tsql_convert.
    const bool sameKind = familyOf(a.type.type) == familyOf(to.type) &&
                          (familyOf(to.type) == Family::Int || familyOf(to.type) == Family::Approx);
    if (sameKind && precedence(to.type) >= precedence(a.type.type))
        r.sql = a.sql;
    else
        r.sql =
            "tsql_convert(" + a.sql + ", " + typeArg(a.type) + ", " + typeArg(to) + ", " + std::to_string(style) + ")";
    return r;
}

BExpr Binder::caseExpr(const Expr& e, const Scope& scope) {
    std::string sql = "CASE";
    std::optional<BExpr> operand;
    // args[0] is the operand of a simple CASE, or null for a searched CASE.
    if (e.args[0]) operand = bind(*e.args[0], scope);
    std::vector<BExpr> results;
    std::vector<std::string> whens;
    uint64_t srcs = operand ? operand->sources : 0;
    for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
        BExpr w = bind(*e.args[i], scope);
        if (operand) {
            auto [x, y] = comparable(*operand, w);
            // A simple CASE compares the operand with each WHEN value, converted like an =
            // comparison.
            whens.push_back(x.sql + " = " + y.sql + collateClause(operand->type, w.type));
        } else {
            whens.push_back(w.sql);
        }
        srcs |= w.sources;
        results.push_back(bind(*e.args[i + 1], scope));
    }
    std::optional<BExpr> elseExpr;
    if (e.args.back()) elseExpr = bind(*e.args.back(), scope);
    ColumnType t{SqlType::Int};
    bool first = true;
    bool nullable = !elseExpr;
    // NULL constants do not shape the type; the first other result does, and each later one is
    // merged by higherType. With only NULL results the type stays int.
    auto consider = [&](const BExpr& b) {
        if (b.constant && b.constant->isNull()) {
            nullable = true;
            return;
        }
        t = first ? b.type : higherType(t, b.type);
        first = false;
        nullable = nullable || b.nullable;
    };
    for (const auto& r : results) consider(r);
    if (elseExpr) consider(*elseExpr);
    // Every result is converted to the common type so all branches agree.
    for (size_t i = 0; i < results.size(); ++i) sql += " WHEN " + whens[i] + " THEN " + coerce(results[i], t).sql;
    if (elseExpr) sql += " ELSE " + coerce(*elseExpr, t).sql;
    sql += " END";
    BExpr r;
    r.sql = sql;
    r.type = t;
    r.nullable = nullable;
    r.sources = srcs;
    return r;
}

BExpr Binder::subquery(const Expr& e, const Scope& scope) {
    std::vector<ResultColumn> cols;
    // The subquery is compiled with this scope as parent, so it may use outer columns.
    std::string sql = compileSelectSql(*e.sub, &scope, cols);
    if (cols.size() != 1)
        raise(
            116, 16, 1,
            "Only one expression can be specified in the select list when the subquery is not introduced with EXISTS.");
    BExpr r;
    r.sql = "(" + sql + ")";
    r.type = cols[0].type;
    // Always nullable, since the subquery may return no row.
    r.nullable = true;
    return r;
}

BExpr Binder::bind(const Expr& e, const Scope& scope) {
    switch (e.kind) {
        case Expr::Literal:
            return literal(e);
        case Expr::Column:
            return column(e, scope);
        case Expr::Variable:
            return variable(e);
        case Expr::Star:
            raise(102, 15, 1, "Incorrect syntax near '*'.");
        case Expr::Unary:
            return unary(e, scope);
        case Expr::Binary:
            return binary(e, scope);
        case Expr::Func:
            return function(e, scope);
        case Expr::Convert:
            return convert(e, scope);
        case Expr::Case:
            return caseExpr(e, scope);
        case Expr::Subquery:
            return subquery(e, scope);
        case Expr::Exists: {
            std::vector<ResultColumn> cols;
            std::string sql = compileSelectSql(*e.sub, &scope, cols);
            // Its sources mask is 0, so outer sources are not credited to EXISTS.
            return boolExpr("(EXISTS (" + sql + "))", 0);
        }
        case Expr::IsNull: {
            BExpr a = bind(*e.args[0], scope);
            return boolExpr("(" + a.sql + (e.negate ? " IS NOT NULL)" : " IS NULL)"), a.sources);
        }
        case Expr::Between:
            return between(e, scope);
        case Expr::Like:
            return like(e, scope);
        case Expr::In:
            return in(e, scope);
    }
    raise(102, 15, 1, "Incorrect syntax near '" + e.op + "'.");
}

// NOT, unary minus and ~; decimal and money are negated exactly, by tsql_arith.
BExpr Binder::unary(const Expr& e, const Scope& scope) {
    BExpr a = bind(*e.args[0], scope);
    if (e.op == "NOT") return boolExpr("(NOT " + a.sql + ")", a.sources);
    // The result keeps a's type but is no longer a constant, a bare column or identity.
    BExpr r = a;
    r.constant.reset();
    r.columnName.clear();
    r.identity = false;
    // Exact and money values are negated as 0 minus the value by tsql_arith; ~ and other minus
    // signs use SQLite's operators.
    if (e.op != "~" && isKeyStored(familyOf(a.type.type)))
        r.sql = "tsql_arith('-', 0, " + a.sql + ", " + typeArg(a.type) + ")";
    else
        r.sql = e.op == "~" ? "(~" + a.sql + ")" : "(-" + a.sql + ")";
    const Family f = familyOf(r.type.type);
    // Only minus on int or float is checked; ~ is not.
    if (e.op == "-" && (f == Family::Int || f == Family::Approx)) r.sql = checkedArithmetic(r.sql, r.type);
    return r;
}

// BETWEEN compares with the collation of the value and its lower bound.
BExpr Binder::between(const Expr& e, const Scope& scope) {
    BExpr v = bind(*e.args[0], scope);
    BExpr lo = bind(*e.args[1], scope), hi = bind(*e.args[2], scope);
    auto [v1, lo1] = comparable(v, lo);
    auto [v2, hi1] = comparable(v, hi);
    // One collation, from the value and the lower bound, applies to both bounds.
    const std::string coll = collateClause(v.type, lo.type);
    return boolExpr("(" + v1.sql + coll + (e.negate ? " NOT" : "") + " BETWEEN " + lo1.sql + " AND " + hi1.sql + ")",
                    v.sources | lo.sources | hi.sources);
}

// LIKE by T-SQL's patterns and the collation of the value (else the pattern).
BExpr Binder::like(const Expr& e, const Scope& scope) {
    BExpr v = bind(*e.args[0], scope);
    BExpr p = bind(*e.args[1], scope);
    // Non-string values and patterns are compared as varchar(max) text.
    if (!isStringType(v.type.type)) v = coerce(v, {SqlType::VarChar, -1});
    if (!isStringType(p.type.type)) p = coerce(p, {SqlType::VarChar, -1});
    std::string sql = "tsql_like(" + v.sql + ", " + p.sql;
    // The optional third argument is the ESCAPE character; without one, NULL is passed.
    sql += ", " + (e.args.size() > 2 ? bind(*e.args[2], scope).sql : std::string("NULL"));
    const std::string& declared = v.type.collation.empty() ? p.type.collation : v.type.collation;
    // Passes the collation's rules code, or the default rules' code when neither side names a
    // known collation.
    sql += ", " + std::to_string(rulesCode(collationRules(declared).value_or(CollationRules{}))) + ")";
    return boolExpr(e.negate ? "(NOT " + sql + ")" : sql, v.sources | p.sources);
}

// IN with a list or a subquery, and the quantified comparisons (= ANY, > ALL).
BExpr Binder::in(const Expr& e, const Scope& scope) {
    BExpr v = bind(*e.args[0], scope);
    if (!e.op.empty()) {
        // = ANY / > ALL (subquery)
        std::vector<ResultColumn> cols;
        const std::string sub = compileSelectSql(*e.sub, &scope, cols);
        // e.op is e.g. "= ANY" or "> ALL": the first word is the comparison, and the subquery's
        // value is read as q.r0.
        const std::string cmp = e.op.substr(0, e.op.find(' '));
        const bool all = e.op.find("ALL") != std::string::npos;
        const std::string cond = v.sql + " " + cmp + " q.r0";
        // ALL holds when no row fails the comparison, so an empty subquery gives true.
        if (all) return boolExpr("(NOT EXISTS (SELECT 1 FROM (" + sub + ") q WHERE NOT (" + cond + ")))", v.sources);
        return boolExpr("(EXISTS (SELECT 1 FROM (" + sub + ") q WHERE " + cond + "))", v.sources);
    }
    const std::string coll = collateClause(v.type);
    if (e.sub) {
        std::vector<ResultColumn> cols;
        const std::string sub = compileSelectSql(*e.sub, &scope, cols);
        if (cols.size() != 1)
            raise(116, 16, 1,
                  "Only one expression can be specified in the select list when the subquery is not introduced "
                  "with EXISTS.");
        BExpr lhs = v;
        // The value converts only when the subquery's column has a higher precedence and another
        // family, and only when they are not both numeric.
        if (familyOf(cols[0].type.type) != familyOf(v.type.type) &&
            precedence(cols[0].type.type) > precedence(v.type.type) &&
            !(isNumericType(v.type.type) && isNumericType(cols[0].type.type)))
            lhs = coerce(v, cols[0].type);
        return boolExpr("(" + lhs.sql + coll + (e.negate ? " NOT IN (" : " IN (") + sub + "))", v.sources);
    }
    std::string list;
    uint64_t srcs = v.sources;
    for (size_t i = 1; i < e.args.size(); ++i) {
        BExpr item = bind(*e.args[i], scope);
        auto [x, y] = comparable(v, item);
        (void)x;
        // Each list item is converted to the value's type; the value itself is left as bound.
        list += (i > 1 ? ", " : "") + y.sql;
        srcs |= item.sources;
    }
    return boolExpr("(" + v.sql + coll + (e.negate ? " NOT IN (" : " IN (") + list + "))", srcs);
}

}  // namespace standin::sql
