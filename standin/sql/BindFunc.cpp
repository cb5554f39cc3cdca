// Built-in functions: their types and their SQLite forms.
#include "sql/Binder.h"
#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/Lexer.h"
#include "sql/Values.h"

#include <algorithm>

namespace standin::sql {

namespace {
std::string quoteText(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

ColumnType stringResult(const ColumnType& t) {
    if (isStringType(t.type)) return t;
    return {SqlType::VarChar, 30};
}
}  // namespace

BExpr Binder::function(const Expr& e, const Scope& scope) {
    const std::string& f = e.op;
    const size_t argc = e.args.size();
    auto arg = [&](size_t i) { return bind(*e.args[i], scope); };
    auto need = [&](size_t lo, size_t hi) {
        if (argc < lo || argc > hi)
            raise(
                174, 15, 1,
                "The " +
                    [&] {
                        std::string l = f;
                        for (auto& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        return l;
                    }() +
                    " function requires " + std::to_string(lo) + " argument(s).");
    };
    auto constText = [&](const std::string& s, const ColumnType& t) {
        Value v;
        v.v = s;
        return constantExpr(v, t);
    };
    auto constInt = [&](int64_t n, SqlType t = SqlType::Int) {
        Value v;
        v.v = n;
        return constantExpr(v, ColumnType{t});
    };
    BExpr r;
    r.nullable = true;

    if (isAggregateName(f)) {
        need(1, 1);
        r.aggregate = true;
        if (e.args[0]->kind == Expr::Star) {
            r.sql = "count(*)";
            r.type = {f == "COUNT_BIG" ? SqlType::BigInt : SqlType::Int};
            r.nullable = false;
            return r;
        }
        BExpr a = arg(0);
        const std::string dist = e.distinct ? "DISTINCT " : "";
        if (f == "COUNT" || f == "COUNT_BIG") {
            r.sql = "count(" + dist + a.sql + ")";
            r.type = {f == "COUNT_BIG" ? SqlType::BigInt : SqlType::Int};
            r.nullable = false;
            return r;
        }
        const Family fam = familyOf(a.type.type);
        if (f == "MIN" || f == "MAX") {
            r.type = a.type;
            r.sql = (f == "MIN" ? "min(" : "max(") + dist + a.sql + (isStringType(a.type.type) ? " COLLATE TSQL" : "") +
                    ")";
            return r;
        }
        if (!isNumericType(a.type.type))
            raise(8117, 16, 1,
                  "Operand data type " + typeName(a.type.type) + " is invalid for " +
                      (f == "SUM" ? std::string("sum") : std::string("avg")) + " operator.");
        if (fam == Family::Int)
            r.type = {a.type.type == SqlType::BigInt ? SqlType::BigInt : SqlType::Int};
        else if (fam == Family::Exact)
            r.type = {SqlType::Numeric, 0, 38,
                      f == "AVG" ? static_cast<uint8_t>(std::max<int>(a.type.scale, 6)) : a.type.scale};
        else if (fam == Family::Money)
            r.type = {SqlType::Money};
        else
            r.type = {SqlType::Float};
        if (f == "SUM")
            r.sql = "sum(" + dist + a.sql + ")";
        else if (fam == Family::Int)
            r.sql = "CAST(avg(" + dist + a.sql + ") AS INTEGER)";
        else
            r.sql = "avg(" + dist + a.sql + ")";
        return r;
    }
    if (f == "DEFAULT") raise(156, 15, 1, "Incorrect syntax near the keyword 'DEFAULT'.");
    if (f == "ISNULL") {
        need(2, 2);
        BExpr a = arg(0), b = arg(1);
        BExpr b2 = coerce(b, a.type);
        if (a.constant && a.constant->isNull()) return b;
        r.type = a.type;
        r.nullable = a.nullable && b.nullable;
        r.sql = "ifnull(" + a.sql + ", " + b2.sql + ")";
        r.sources = a.sources | b.sources;
        r.aggregate = a.aggregate || b.aggregate;
        return r;
    }
    if (f == "COALESCE") {
        if (argc < 2) raise(189, 15, 1, "The coalesce function requires 2 to 2147483647 arguments.");
        std::vector<BExpr> xs;
        for (size_t i = 0; i < argc; ++i) xs.push_back(arg(i));
        ColumnType t = xs[0].type;
        for (size_t i = 1; i < xs.size(); ++i)
            if (!(xs[i].constant && xs[i].constant->isNull())) t = higherType(t, xs[i].type);
        r.type = t;
        r.nullable = true;
        r.sql = "coalesce(";
        for (size_t i = 0; i < xs.size(); ++i) {
            r.sql += (i ? ", " : "") + coerce(xs[i], t).sql;
            if (!xs[i].nullable) r.nullable = false;
        }
        r.sql += ")";
        return r;
    }
    if (f == "NULLIF") {
        need(2, 2);
        BExpr a = arg(0), b = arg(1);
        auto [x, y] = comparable(a, b);
        r.type = a.type;
        r.sql = "nullif(" + a.sql + ", " + y.sql + ")";
        (void)x;
        return r;
    }
    if (f == "UPPER" || f == "LOWER" || f == "LTRIM" || f == "RTRIM") {
        need(1, 1);
        BExpr a = arg(0);
        BExpr s = coerce(a, stringResult(a.type));
        r.type = s.type;
        r.nullable = a.nullable;
        r.sources = a.sources;
        r.aggregate = a.aggregate;
        if (f == "UPPER")
            r.sql = "upper(" + s.sql + ")";
        else if (f == "LOWER")
            r.sql = "lower(" + s.sql + ")";
        else if (f == "LTRIM")
            r.sql = "ltrim(" + s.sql + ", ' ')";
        else
            r.sql = "rtrim(" + s.sql + ", ' ')";
        if (a.constant) {
            Value v = *s.constant;
            if (auto p = std::get_if<std::string>(&v.v)) {
                std::string x = *p;
                if (f == "UPPER")
                    x = upperAscii(x);
                else if (f == "LOWER")
                    for (auto& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                else if (f == "LTRIM")
                    x.erase(0, x.find_first_not_of(' ') == std::string::npos ? x.size() : x.find_first_not_of(' '));
                else
                    while (!x.empty() && x.back() == ' ') x.pop_back();
                v.v = x;
                return constantExpr(v, r.type);
            }
        }
        return r;
    }
    if (f == "LEN" || f == "DATALENGTH") {
        need(1, 1);
        BExpr a = arg(0);
        r.type = {SqlType::Int};
        r.nullable = a.nullable;
        if (f == "LEN")
            r.sql = "tsql_len(" + coerce(a, stringResult(a.type)).sql + ")";
        else
            r.sql = "length(CAST(" + a.sql + " AS BLOB))";
        return r;
    }
    if (f == "SUBSTRING" || f == "LEFT" || f == "RIGHT") {
        need(f == "SUBSTRING" ? 3 : 2, f == "SUBSTRING" ? 3 : 2);
        BExpr a = arg(0);
        BExpr s = coerce(a, stringResult(a.type));
        r.type = s.type;
        if (r.type.type == SqlType::Char) r.type.type = SqlType::VarChar;
        if (r.type.type == SqlType::NChar) r.type.type = SqlType::NVarChar;
        if (r.type.type == SqlType::Text) r.type = {SqlType::VarChar, 8000};
        if (r.type.type == SqlType::NText) r.type = {SqlType::NVarChar, 4000};
        r.nullable = a.nullable;
        if (f == "SUBSTRING") {
            BExpr st = arg(1), ln = arg(2);
            r.sql = "substr(" + s.sql + ", " + st.sql + ", " + ln.sql + ")";
            if (ln.constant && !ln.constant->isNull())
                if (auto p = std::get_if<int64_t>(&ln.constant->v); p && r.type.length > 0)
                    r.type.length = static_cast<int32_t>(std::min<int64_t>(*p, r.type.length));
        } else if (f == "LEFT") {
            BExpr n = arg(1);
            r.sql = "substr(" + s.sql + ", 1, " + n.sql + ")";
        } else {
            BExpr n = arg(1);
            r.sql = "tsql_right(" + s.sql + ", " + n.sql + ")";
        }
        return r;
    }
    if (f == "REPLACE") {
        need(3, 3);
        BExpr a = arg(0), b = arg(1), c = arg(2);
        const bool uni = isUnicode(a.type.type) || isUnicode(b.type.type) || isUnicode(c.type.type);
        r.type = {uni ? SqlType::NVarChar : SqlType::VarChar, uni ? 4000 : 8000};
        r.sql = "tsql_replace(" + coerce(a, stringResult(a.type)).sql + ", " + coerce(b, stringResult(b.type)).sql +
                ", " + coerce(c, stringResult(c.type)).sql + ")";
        return r;
    }
    if (f == "CHARINDEX" || f == "PATINDEX") {
        need(2, 3);
        BExpr a = arg(0), b = arg(1);
        r.type = {SqlType::Int};
        r.sql = "tsql_charindex(" + a.sql + ", " + b.sql + (argc > 2 ? ", " + arg(2).sql : std::string()) + ")";
        return r;
    }
    if (f == "SPACE" || f == "REPLICATE") {
        BExpr n = arg(f == "SPACE" ? 0 : 1);
        r.type = {SqlType::VarChar, 8000};
        if (f == "SPACE") {
            need(1, 1);
            r.sql = "tsql_space(" + n.sql + ")";
        } else {
            need(2, 2);
            BExpr s = arg(0);
            r.type = isUnicode(s.type.type) ? ColumnType{SqlType::NVarChar, 4000} : ColumnType{SqlType::VarChar, 8000};
            r.sql = "replace(tsql_space(" + n.sql + "), ' ', " + coerce(s, stringResult(s.type)).sql + ")";
        }
        return r;
    }
    if (f == "STR") {
        need(1, 3);
        BExpr a = arg(0);
        int len = 10;
        std::string sql = "tsql_str(" + a.sql;
        if (argc > 1) {
            BExpr l = arg(1);
            if (l.constant)
                if (auto p = std::get_if<int64_t>(&l.constant->v)) len = static_cast<int>(*p);
            sql += ", " + l.sql;
        }
        if (argc > 2) sql += ", " + arg(2).sql;
        r.type = {SqlType::Char, len};
        r.sql = sql + ")";
        return r;
    }
    if (f == "ABS" || f == "ROUND" || f == "FLOOR" || f == "CEILING" || f == "SIGN") {
        BExpr a = arg(0);
        r.type = a.type;
        r.nullable = a.nullable;
        if (f == "ABS") {
            need(1, 1);
            r.sql = "abs(" + a.sql + ")";
        } else if (f == "ROUND") {
            need(2, 3);
            r.sql = "tsql_round(" + a.sql + ", " + arg(1).sql + (argc > 2 ? ", " + arg(2).sql : std::string()) + ")";
        } else if (f == "SIGN") {
            need(1, 1);
            r.sql = "(CASE WHEN " + a.sql + " > 0 THEN 1 WHEN " + a.sql + " < 0 THEN -1 ELSE 0 END)";
        } else {
            need(1, 1);
            if (r.type.type == SqlType::Decimal || r.type.type == SqlType::Numeric) r.type.scale = 0;
            const std::string t = "CAST(" + a.sql + " AS INTEGER)";
            r.sql = f == "FLOOR" ? "(CASE WHEN " + a.sql + " < " + t + " THEN " + t + " - 1 ELSE " + t + " END)"
                                 : "(CASE WHEN " + a.sql + " > " + t + " THEN " + t + " + 1 ELSE " + t + " END)";
        }
        return r;
    }
    if (f == "GETDATE" || f == "GETUTCDATE" || f == "SYSDATETIME") {
        need(0, 0);
        r.type = {SqlType::DateTime};
        r.nullable = false;
        r.sql = "tsql_getdate()";
        return r;
    }
    if (f == "DATEADD" || f == "DATEDIFF" || f == "DATEPART" || f == "DATENAME" || f == "YEAR" || f == "MONTH" ||
        f == "DAY") {
        const bool single = f == "YEAR" || f == "MONTH" || f == "DAY";
        if (single)
            need(1, 1);
        else if (f == "DATEADD" || f == "DATEDIFF")
            need(3, 3);
        else
            need(2, 2);
        const std::string part = single ? f : e.args[0]->text;
        auto dateOf = [&](size_t i) {
            BExpr d = arg(i);
            if (familyOf(d.type.type) != Family::DateTime) d = coerce(d, {SqlType::DateTime});
            return d;
        };
        if (f == "DATEADD") {
            BExpr d = dateOf(2);
            r.type = d.type;
            r.sql = "tsql_dateadd(" + quoteText(part) + ", " + arg(1).sql + ", " + d.sql + ")";
            if (d.type.type == SqlType::SmallDateTime)
                r.sql = "tsql_convert(" + r.sql + ", " + std::to_string(encodeType({SqlType::DateTime})) + ", " +
                        std::to_string(encodeType(d.type)) + ")";
        } else if (f == "DATEDIFF") {
            r.type = {SqlType::Int};
            r.sql = "tsql_datediff(" + quoteText(part) + ", " + dateOf(1).sql + ", " + dateOf(2).sql + ")";
        } else {
            BExpr d = dateOf(single ? 0 : 1);
            r.type = {SqlType::Int};
            r.nullable = d.nullable;
            r.sql = "tsql_datepart(" + quoteText(part) + ", " + d.sql + ")";
            if (f == "DATENAME") {
                r.type = {SqlType::NVarChar, 30};
                r.sql = "CAST(" + r.sql + " AS TEXT)";
            }
        }
        return r;
    }
    if (f == "NEWID") {
        need(0, 0);
        r.type = {SqlType::UniqueIdentifier};
        r.nullable = false;
        r.sql = "tsql_newid()";
        return r;
    }
    if (f == "USER_NAME" || f == "SUSER_SNAME" || f == "SUSER_NAME" || f == "CURRENT_USER" || f == "DB_NAME" ||
        f == "HOST_NAME" || f == "APP_NAME" || f == "ORIGINAL_LOGIN" || f == "SCHEMA_NAME") {
        const ColumnType t{SqlType::NVarChar, 128};
        if (argc == 0) {
            std::string v;
            if (f == "USER_NAME" || f == "CURRENT_USER" || f == "SCHEMA_NAME")
                v = env_.user;
            else if (f == "SUSER_SNAME" || f == "SUSER_NAME" || f == "ORIGINAL_LOGIN")
                v = env_.login;
            else if (f == "DB_NAME")
                v = env_.db ? env_.db->name() : "master";
            BExpr c = constText(v, t);
            c.nullable = f == "USER_NAME" || f == "DB_NAME";
            return c;
        }
        need(1, 1);
        BExpr a = arg(0);
        r.type = t;
        if (f == "USER_NAME")
            r.sql = "(SELECT name FROM sysusers WHERE uid = " + a.sql + ")";
        else if (f == "DB_NAME")
            r.sql = constText(env_.db ? env_.db->name() : "master", t).sql;
        else
            r.sql = a.sql;
        return r;
    }
    if (f == "USER_ID" || f == "DB_ID" || f == "SUSER_ID" || f == "SUSER_SID") {
        r.type = {SqlType::Int};
        if (f == "USER_ID") {
            r.sql = argc == 0 ? "(SELECT uid FROM sysusers WHERE name = " + quoteText(env_.user) + " COLLATE TSQL)"
                              : "(SELECT uid FROM sysusers WHERE name = " + arg(0).sql + " COLLATE TSQL)";
            r.type = {SqlType::SmallInt};
        } else {
            r.sql = "1";
        }
        return r;
    }
    if (f == "OBJECT_ID") {
        need(1, 2);
        BExpr a = arg(0);
        r.type = {SqlType::Int};
        if (a.constant && !a.constant->isNull() && env_.db) {
            const std::string name = valueText(*a.constant, a.type);
            // 'owner.name', '[owner].[name]' or 'db.owner.name'
            ObjectName on;
            try {
                auto toks = tokenize(name);
                std::vector<std::string> parts;
                for (const auto& t : toks)
                    if (t.kind == Tok::Ident || t.kind == Tok::QuotedIdent) parts.push_back(t.text);
                if (!parts.empty()) on.name = parts.back();
                if (parts.size() >= 2) on.owner = parts[parts.size() - 2];
            } catch (const SqlError&) { return constantExpr(Value{}, r.type); }
            auto obj = env_.db->findObject(on.owner, on.name, env_.user);
            if (!obj) return constantExpr(Value{}, r.type);
            return constInt(obj->id);
        }
        r.sql = "(SELECT id FROM sysobjects WHERE name = " + a.sql + " COLLATE TSQL)";
        return r;
    }
    if (f == "OBJECT_NAME") {
        need(1, 2);
        r.type = {SqlType::NVarChar, 128};
        r.sql = "(SELECT name FROM sysobjects WHERE id = " + arg(0).sql + ")";
        return r;
    }
    if (f == "SCOPE_IDENTITY" || f == "IDENT_CURRENT") {
        Expr v;
        v.kind = Expr::Variable;
        v.text = "@@IDENTITY";
        return variable(v);
    }
    if (f == "SERVERPROPERTY" || f == "DATABASEPROPERTYEX" || f == "DATABASEPROPERTY" || f == "COLLATIONPROPERTY") {
        BExpr p = arg(argc - 1);
        const std::string prop = p.constant ? upperAscii(valueText(*p.constant, p.type)) : std::string();
        const ColumnType variant{SqlType::SqlVariant};
        auto text = [&](const std::string& s) {
            BExpr c = constText(s, variant);
            c.nullable = true;
            return c;
        };
        if (prop == "PRODUCTVERSION") return text("10.50.1600.1");
        if (prop == "PRODUCTLEVEL") return text("RTM");
        if (prop == "EDITION") return text("Developer Edition (64-bit)");
        if (prop == "ENGINEEDITION")
            return constantExpr(
                [] {
                    Value v;
                    v.v = int64_t{3};
                    return v;
                }(),
                variant);
        if (prop == "MACHINENAME" || prop == "SERVERNAME" || prop == "INSTANCENAME") return text("localhost");
        if (prop == "COLLATION") return text("Japanese_CI_AS");
        if (prop == "ISINTEGRATEDSECURITYONLY" || prop == "ISCLUSTERED" || prop == "ISFULLTEXTINSTALLED")
            return constantExpr(
                [] {
                    Value v;
                    v.v = int64_t{0};
                    return v;
                }(),
                variant);
        if (prop == "STATUS") return text("ONLINE");
        if (prop == "UPDATEABILITY") return text("READ_WRITE");
        if (prop == "USERACCESS") return text("MULTI_USER");
        if (prop == "VERSION")
            return constantExpr(
                [] {
                    Value v;
                    v.v = int64_t{661};
                    return v;
                }(),
                variant);
        return constantExpr(Value{}, variant);
    }
    if (f == "IS_SRVROLEMEMBER" || f == "IS_MEMBER" || f == "HAS_DBACCESS" || f == "HAS_PERMS_BY_NAME") {
        return constInt(1);
    }
    if (f == "ISNUMERIC" || f == "ISDATE") {
        need(1, 1);
        BExpr a = arg(0);
        r.type = {SqlType::Int};
        r.nullable = false;
        if (f == "ISDATE")
            r.sql = "(CASE WHEN " + a.sql + " IS NULL THEN 0 ELSE 1 END)";
        else
            r.sql = "(CASE WHEN typeof(" + a.sql + ") IN ('integer','real') OR (trim(" + a.sql +
                    ") GLOB '*[0-9]*' AND trim(" + a.sql + ") NOT GLOB '*[^0-9.+-]*') THEN 1 ELSE 0 END)";
        return r;
    }
    raise(
        195, 15, 10, "'" + [&] {
            std::string l = f;
            for (auto& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return l;
        }() + "' is not a recognized built-in function name.");
}

}  // namespace standin::sql
