/*
 * Parses expressions and type names. Precedence comes from the call chain orExpr, andExpr,
 * notExpr, predicate, addExpr, mulExpr, unaryExpr, primary, where each binary level loops so that
 * its operators associate to the left. Nodes are built with make and binary. primary dispatches on
 * the token kind: words go to wordExpr for keywords, niladic functions and calls, and otherwise to
 * columnRef. Nesting guards in orExpr, NOT and unary operators count depth, so deeply nested input
 * raises an error instead of exhausting the stack. dataType maps a type word through kTypes and
 * reads length, precision and scale, raising SQL Server's error numbers for bad sizes.
 */
#include "sql/Errors.h"
#include "sql/Parser.h"
#include "types/TypeTraits.h"

#include <charconv>
#include <optional>

namespace standin::sql {

namespace {
ExprPtr make(Expr::Kind k, std::string op = {}) {
    auto e = std::make_shared<Expr>();
    e->kind = k;
    e->op = std::move(op);
    return e;
}

// The left operand is args[0] and the right is args[1].
ExprPtr binary(std::string op, ExprPtr a, ExprPtr b) {
    auto e = make(Expr::Binary, std::move(op));
    e->args = {std::move(a), std::move(b)};
    return e;
}

struct TypeWord {
    const char* name;
    SqlType type;
};

// Synonyms map to the same SqlType, for example INTEGER to Int and ROWVERSION to Timestamp.
// SYSNAME maps to NVarChar, and dataType gives it length 128. Lookup is an exact match against the
// uppercased word.
const TypeWord kTypes[] = {
    {"BIT", SqlType::Bit},
    {"TINYINT", SqlType::TinyInt},
    {"SMALLINT", SqlType::SmallInt},
    {"INT", SqlType::Int},
    {"INTEGER", SqlType::Int},
    {"BIGINT", SqlType::BigInt},
    {"DECIMAL", SqlType::Decimal},
    {"DEC", SqlType::Decimal},
    {"NUMERIC", SqlType::Numeric},
    {"SMALLMONEY", SqlType::SmallMoney},
    {"MONEY", SqlType::Money},
    {"REAL", SqlType::Real},
    {"FLOAT", SqlType::Float},
    {"SMALLDATETIME", SqlType::SmallDateTime},
    {"DATETIME", SqlType::DateTime},
    {"CHAR", SqlType::Char},
    {"CHARACTER", SqlType::Char},
    {"VARCHAR", SqlType::VarChar},
    {"NCHAR", SqlType::NChar},
    {"NVARCHAR", SqlType::NVarChar},
    {"TEXT", SqlType::Text},
    {"NTEXT", SqlType::NText},
    {"BINARY", SqlType::Binary},
    {"VARBINARY", SqlType::VarBinary},
    {"IMAGE", SqlType::Image},
    {"UNIQUEIDENTIFIER", SqlType::UniqueIdentifier},
    {"SQL_VARIANT", SqlType::SqlVariant},
    {"TIMESTAMP", SqlType::Timestamp},
    {"ROWVERSION", SqlType::Timestamp},
    {"SYSNAME", SqlType::NVarChar},
};
// The digits of an integer token as an int, or nothing when they do not fit.
std::optional<int32_t> wholeInt(const std::string& digits) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole string must convert. "3000000000" is out of range and gives nothing, as does any
    // trailing character.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

// A length or precision as written: a whole number from 1 up that an int
// holds, or SQL Server's 1001 (never a wrapped or thrown conversion).
int32_t Parser::typeSize() {
    // Only an integer token is taken. A sign is a separate operator token, so (-1) fails as a
    // syntax error rather than as error 1001.
    if (peek().kind != Tok::Integer) fail();
    const Token& t = next();
    const std::optional<int32_t> value = wholeInt(t.text);
    if (!value || *value < 1)
        raise(1001, 15, 1,
              "Line " + std::to_string(t.line) + ": Length or precision specification " + t.text + " is invalid.");
    return *value;
}

ColumnType Parser::dataType(bool forCast, bool* hasLength) {
    const Token& t = peek();
    // A type name may be quoted as well as bare; either way it is matched uppercased.
    if (t.kind != Tok::Ident && t.kind != Tok::QuotedIdent) fail();
    const std::string word = upperAscii(t.text);
    const TypeWord* found = nullptr;
    // The loop has no break, but every name in kTypes is distinct, so at most one entry matches.
    for (const auto& tw : kTypes)
        if (word == tw.name) found = &tw;
    if (!found) {
        // The unknown word is consumed before raising. CAST and CONVERT report error 243, and
        // declarations report error 2715.
        next();
        if (forCast) raise(243, 16, 1, "Type " + t.text + " is not a defined system type.");
        raise(2715, 16, 6, "Column, parameter, or variable #1: Cannot find data type " + t.text + ".");
    }
    next();
    ColumnType ct;
    ct.type = found->type;
    // sysname takes no length suffix and is always nvarchar(128).
    if (word == "SYSNAME") {
        ct.length = 128;
        return ct;
    }
    // CHAR VARYING and CHARACTER VARYING become varchar, and NCHAR VARYING becomes nvarchar,
    // before any length is read.
    if ((word == "CHAR" || word == "CHARACTER" || word == "NCHAR") && accept("VARYING"))
        ct.type = word == "NCHAR" ? SqlType::NVarChar : SqlType::VarChar;
    bool len = false;
    if (ct.type == SqlType::Float) {
        // float(n) up to 24 bits of mantissa is real
        if (acceptOp("(")) {
            // float(24) becomes real and float(53) stays float. This size does not set hasLength.
            if (typeSize() <= 24) ct.type = SqlType::Real;
            expectOp(")");
        }
    }
    // The type's traits decide which suffix it takes: a length, a precision and scale, or none.
    switch (traitsOf(ct.type).declared) {
        case Declared::Length:
            // No length: 30 in CAST and CONVERT, 1 in a declaration.
            ct.length = forCast ? 30 : 1;
            if (acceptOp("(")) {
                if (accept("MAX"))
                    ct.length = -1;
                else
                    ct.length = typeSize();
                expectOp(")");
                len = true;
            }
            break;
        case Declared::PrecisionScale:
            // Without a suffix, decimal and numeric are (18,0).
            ct.precision = 18;
            ct.scale = 0;
            if (acceptOp("(")) {
                const int32_t precision = typeSize();
                // decimal(39) raises 2750. Values from 1 to 38 pass.
                if (precision > 38)
                    raise(2750, 16, 1,
                          "Column or parameter #1: Specified column precision " + std::to_string(precision) +
                              " is greater than the maximum precision of 38.");
                ct.precision = static_cast<uint8_t>(precision);
                if (acceptOp(",")) {
                    if (peek().kind != Tok::Integer) fail();
                    const std::string& text = next().text;
                    const std::optional<int32_t> scale = wholeInt(text);
                    // The scale may be 0, unlike typeSize, but it may not exceed the precision:
                    // decimal(5,6) raises 183, and so does a scale too large for an int.
                    if (!scale || *scale > precision)
                        raise(183, 15, 1,
                              "The scale (" + text + ") for column '' must be within the range 0 to " +
                                  std::to_string(precision) + ".");
                    ct.scale = static_cast<uint8_t>(*scale);
                }
                expectOp(")");
                len = true;
            }
            break;
        case Declared::Nothing:
            break;
    }
    // hasLength is true only when a length, precision or scale was written in parentheses.
    if (hasLength) *hasLength = len;
    return ct;
}

ExprPtr Parser::expression() { return orExpr(); }

ExprPtr Parser::orExpr() {
    // Every expression() call passes through here, so each parenthesised expression, CASE part and
    // function argument adds one level.
    const Nesting nesting(*this);
    auto e = andExpr();
    while (accept("OR")) e = binary("OR", e, andExpr());
    return e;
}

ExprPtr Parser::andExpr() {
    auto e = notExpr();
    while (accept("AND")) e = binary("AND", e, notExpr());
    return e;
}

ExprPtr Parser::notExpr() {
    if (accept("NOT")) {
        // Chained NOTs recurse without passing through orExpr, so this level needs its own guard.
        const Nesting nesting(*this);
        auto e = make(Expr::Unary, "NOT");
        e->args = {notExpr()};
        return e;
    }
    return predicate();
}

ExprPtr Parser::predicate() {
    if (accept("EXISTS")) {
        expectOp("(");
        auto e = make(Expr::Exists);
        e->sub = selectStatement();
        expectOp(")");
        return e;
    }
    auto left = addExpr();
    const Token& t = peek();
    static const char* const cmps[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>", "=*", "*="};
    for (const char* op : cmps) {
        if (t.isOp(op)) {
            next();
            std::string o = op;
            // Spellings are normalised so that later stages see fewer operators: != becomes <>, !<
            // becomes >=, and !> becomes <=. The outer-join forms =* and *= stay as written.
            if (o == "!=") o = "<>";
            if (o == "!<") o = ">=";
            if (o == "!>") o = "<=";
            // x > ALL (SELECT ...) becomes an In node with op "> ALL" and the subquery in sub;
            // SOME is stored as ANY.
            if (peek().is("ALL") || peek().is("ANY") || peek().is("SOME")) {
                std::string q = next().upper;
                if (q == "SOME") q = "ANY";
                expectOp("(");
                auto e = make(Expr::In, o + " " + q);
                e->args = {left};
                e->sub = selectStatement();
                expectOp(")");
                return e;
            }
            // The right side is an addExpr and the function returns at once, so a = b = c does not
            // chain, and the caller meets the second "=".
            return binary(o, left, addExpr());
        }
    }
    bool negate = false;
    // NOT is taken as negation here only when IN, LIKE or BETWEEN follows it; otherwise it belongs
    // to the caller.
    if (t.is("NOT") && (peek(1).is("IN") || peek(1).is("LIKE") || peek(1).is("BETWEEN"))) {
        next();
        negate = true;
    }
    if (accept("IN")) {
        auto e = make(Expr::In);
        e->negate = negate;
        e->args = {left};
        expectOp("(");
        // The list is either one subquery, kept in sub, or expressions appended after the tested
        // value in args.
        if (peek().is("SELECT")) {
            e->sub = selectStatement();
        } else {
            do e->args.push_back(expression());
            while (acceptOp(","));
        }
        expectOp(")");
        return e;
    }
    if (accept("LIKE")) {
        auto e = make(Expr::Like);
        e->negate = negate;
        e->args = {left, addExpr()};
        // With ESCAPE, args holds value, pattern and escape, in that order.
        if (accept("ESCAPE")) e->args.push_back(addExpr());
        return e;
    }
    if (accept("BETWEEN")) {
        auto e = make(Expr::Between);
        e->negate = negate;
        // The bounds are read as addExpr, so the AND between them is not taken as a logical AND.
        auto lo = addExpr();
        expect("AND");
        e->args = {left, lo, addExpr()};
        return e;
    }
    if (negate) fail();
    if (accept("IS")) {
        auto e = make(Expr::IsNull);
        // IS NOT NULL is the same node with negate set.
        e->negate = accept("NOT");
        expect("NULL");
        e->args = {left};
        return e;
    }
    return left;
}

ExprPtr Parser::addExpr() {
    auto e = mulExpr();
    while (true) {
        const Token& t = peek();
        // The bitwise operators &, | and ^ share the additive level, and 1-2+3 parses as (1-2)+3.
        if (t.isOp("+") || t.isOp("-") || t.isOp("&") || t.isOp("|") || t.isOp("^")) {
            std::string op = next().text;
            e = binary(op, e, mulExpr());
        } else {
            return e;
        }
    }
}

ExprPtr Parser::mulExpr() {
    auto e = unaryExpr();
    while (peek().isOp("*") || peek().isOp("/") || peek().isOp("%")) {
        std::string op = next().text;
        e = binary(op, e, unaryExpr());
    }
    return e;
}

ExprPtr Parser::unaryExpr() {
    if (peek().isOp("-") || peek().isOp("+") || peek().isOp("~")) {
        const Nesting nesting(*this);
        std::string op = next().text;
        auto inner = unaryExpr();
        // A unary plus leaves no node.
        if (op == "+") return inner;
        // A minus before a numeric literal is folded into its text, so -5 becomes the literal
        // "-5". In - -5 the inner text already begins with '-', so the result is Unary("-",
        // literal "-5"). The ~ operator always stays a Unary node.
        if (op == "-" && inner->kind == Expr::Literal &&
            (inner->lit == LiteralKind::Int || inner->lit == LiteralKind::Decimal || inner->lit == LiteralKind::Float ||
             inner->lit == LiteralKind::Money) &&
            inner->text[0] != '-') {
            inner->text = "-" + inner->text;
            return inner;
        }
        auto e = make(Expr::Unary, op);
        e->args = {inner};
        return e;
    }
    return primary();
}

ExprPtr Parser::caseExpr() {
    auto e = make(Expr::Case);
    // args[0] is the operand, or nullptr for a searched CASE. WHEN and THEN pairs follow, and the
    // last element is the ELSE value or nullptr. CASE x WHEN 1 THEN 'a' END gives [x, 1, 'a',
    // nullptr].
    if (peek().is("WHEN"))
        e->args.push_back(nullptr);
    else
        e->args.push_back(expression());
    if (!peek().is("WHEN")) fail();
    while (accept("WHEN")) {
        e->args.push_back(expression());
        expect("THEN");
        e->args.push_back(expression());
    }
    if (accept("ELSE"))
        e->args.push_back(expression());
    else
        e->args.push_back(nullptr);
    expect("END");
    return e;
}

ExprPtr Parser::functionCall(const std::string& fname) {
    auto e = make(Expr::Func, fname);
    expectOp("(");
    // A call with no arguments, such as GETDATE(), has an empty args.
    if (acceptOp(")")) return e;
    if (fname == "COUNT" || fname == "COUNT_BIG") {
        // COUNT(*) and COUNT_BIG(*) get a single Star argument.
        if (acceptOp("*")) {
            e->args.push_back(make(Expr::Star));
            expectOp(")");
            return e;
        }
    }
    // DISTINCT sets a flag on the call, and ALL is accepted and ignored.
    if (accept("DISTINCT"))
        e->distinct = true;
    else
        accept("ALL");
    if (fname == "DATEADD" || fname == "DATEDIFF" || fname == "DATEPART" || fname == "DATENAME") {
        // The first argument is a date part word, not a column.
        if (peek().kind != Tok::Ident && peek().kind != Tok::String) fail();
        // DATEADD(day, 1, d) gives args ['DAY', 1, d]: the part is uppercased and may be a bare
        // word or a string.
        auto part = make(Expr::Literal);
        part->lit = LiteralKind::String;
        part->text = upperAscii(next().text);
        e->args.push_back(part);
        if (!acceptOp(",")) fail();
    }
    do e->args.push_back(expression());
    while (acceptOp(","));
    expectOp(")");
    return e;
}

ExprPtr Parser::primary() {
    const Token& t = peek();
    switch (t.kind) {
        case Tok::Integer:
        case Tok::Decimal:
        case Tok::Float:
        case Tok::Money:
        case Tok::Hex:
        case Tok::String: {
            auto e = make(Expr::Literal);
            e->text = t.text;
            // The literal keeps its text as written. A string token with the national flag becomes
            // NString.
            e->lit = t.kind == Tok::Integer   ? LiteralKind::Int
                     : t.kind == Tok::Decimal ? LiteralKind::Decimal
                     : t.kind == Tok::Float   ? LiteralKind::Float
                     : t.kind == Tok::Money   ? LiteralKind::Money
                     : t.kind == Tok::Hex     ? LiteralKind::Hex
                     : t.national             ? LiteralKind::NString
                                              : LiteralKind::String;
            next();
            return e;
        }
        case Tok::Variable: {
            auto e = make(Expr::Variable);
            e->text = t.text;
            next();
            // Global names such as @@rowcount are uppercased to @@ROWCOUNT, while local variables
            // keep their spelling.
            if (upperAscii(e->text).rfind("@@", 0) == 0) e->text = upperAscii(e->text);
            return e;
        }
        case Tok::Op:
            if (t.isOp("(")) {
                next();
                // A parenthesised SELECT is a subquery. Any other parentheses only group and add
                // no node, so (a+b) gives the same tree as a+b.
                if (peek().is("SELECT")) {
                    auto e = make(Expr::Subquery);
                    e->sub = selectStatement();
                    expectOp(")");
                    return e;
                }
                auto e = expression();
                expectOp(")");
                return e;
            }
            fail();
        case Tok::QuotedIdent:
        case Tok::Ident:
            // Quoted identifiers skip wordExpr, so [count] or [NULL] is read as a column name.
            if (t.kind == Tok::Ident)
                if (auto e = wordExpr(t.upper)) return e;
            return columnRef();
        case Tok::End:
            fail();
    }
    fail();
}

// Words that make an expression of their own: NULL, CASE, CAST and CONVERT,
// the niladic functions and a function call. nullptr: a column name.
ExprPtr Parser::wordExpr(const std::string& u) {
    // NULL is a Literal node with no text set.
    if (u == "NULL") {
        next();
        return make(Expr::Literal);
    }
    if (u == "CASE") {
        next();
        return caseExpr();
    }
    if (u == "CAST" || u == "CONVERT") {
        next();
        return convertExpr(u == "CAST");
    }
    // The niladic words become function nodes with no arguments, so CURRENT_TIMESTAMP becomes
    // GETDATE.
    if (u == "USER" || u == "CURRENT_USER" || u == "SESSION_USER") {
        next();
        return make(Expr::Func, "USER_NAME");
    }
    if (u == "SYSTEM_USER") {
        next();
        return make(Expr::Func, "SUSER_SNAME");
    }
    if (u == "CURRENT_TIMESTAMP") {
        next();
        return make(Expr::Func, "GETDATE");
    }
    // LEFT and RIGHT are handled before the reserved-word check, and only when "(" follows, so
    // LEFT JOIN is not taken as a call.
    if ((u == "LEFT" || u == "RIGHT") && peek(1).isOp("(")) {
        next();
        return functionCall(u);
    }
    if (isReservedWord(u)) fail();
    // A non-reserved word followed by "(" is a call under its uppercased name. Anything else
    // returns nullptr, and primary reads it as a column.
    if (peek(1).isOp("(")) {
        next();
        return functionCall(u);
    }
    return nullptr;
}

// CAST(expr AS type) and CONVERT(type, expr [, style]).
ExprPtr Parser::convertExpr(bool cast) {
    expectOp("(");
    auto e = make(Expr::Convert);
    // dataType(true, ...) is used for both forms, so a type written without a length gets 30. In
    // CONVERT, args[0] is the value and args[1], when present, is the style.
    if (cast) {
        e->isCast = true;
        e->args.push_back(expression());
        expect("AS");
        e->castType = dataType(true, &e->castHasLength);
    } else {
        e->castType = dataType(true, &e->castHasLength);
        expectOp(",");
        e->args.push_back(expression());
        if (acceptOp(",")) e->args.push_back(expression());
    }
    expectOp(")");
    return e;
}

// A column name of up to four parts.
ExprPtr Parser::columnRef() {
    auto e = make(Expr::Column);
    e->names.push_back(next().text);
    // A "." joins another part only when a name token follows it, so a.b.c gives names {a, b, c}.
    while (peek().isOp(".") && (peek(1).kind == Tok::Ident || peek(1).kind == Tok::QuotedIdent)) {
        next();
        if (!isNameToken(peek())) fail();
        e->names.push_back(next().text);
    }
    // A dotted name followed by "(" is a qualified function call, which is refused.
    if (peek().isOp(".") && peek(1).isOp("(")) {
        // owner.function(...)
        next();
        fail();
    }
    return e;
}

}  // namespace standin::sql
