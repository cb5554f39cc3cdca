// SQL Server re-renders DEFAULT and CHECK expressions before it stores them:
// names bracketed, numbers in parentheses, functions in lower case, no
// spaces around comparison operators.
#include "sql/Parser.h"
#include "types/TypeTraits.h"

#include <cctype>
#include "catalog/AsciiCase.h"

namespace standin::sql {

namespace {
std::string lower(std::string s) {
    s = lowerAscii(s);
    return s;
}

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string typeText(const Expr& e) {
    const ColumnType& c = e.castType;
    std::string t = "[" + typeName(c.type) + "]";
    switch (traitsOf(c.type).declared) {
        case Declared::Length:
            return t + "(" + (c.length < 0 ? std::string("max") : std::to_string(c.length)) + ")";
        case Declared::PrecisionScale:
            return t + "(" + std::to_string(c.precision) + "," + std::to_string(c.scale) + ")";
        case Declared::Nothing:
            break;
    }
    return t;
}

std::string render(const Expr& e, bool stored);

std::string renderChild(const Expr& e, bool stored, const std::string& parentOp) {
    std::string s = render(e, stored);
    if (e.kind == Expr::Binary && e.op == "OR" && parentOp == "AND") return "(" + s + ")";
    if (!stored && e.kind == Expr::Binary && (e.op == "+" || e.op == "-") && (parentOp == "*" || parentOp == "/"))
        return "(" + s + ")";
    return s;
}

std::string render(const Expr& e, bool stored) {
    switch (e.kind) {
        case Expr::Literal:
            switch (e.lit) {
                case LiteralKind::Null:
                    return "NULL";
                case LiteralKind::String:
                    return quote(e.text);
                case LiteralKind::NString:
                    return "N" + quote(e.text);
                case LiteralKind::Hex:
                    return "0x" + e.text;
                case LiteralKind::Money:
                    return stored ? "($" + e.text + ")" : "$" + e.text;
                default:
                    return stored ? "(" + e.text + ")" : e.text;
            }
        case Expr::Column: {
            std::string s;
            for (const auto& n : e.names) s += (s.empty() ? "" : ".") + ("[" + n + "]");
            return s;
        }
        case Expr::Variable:
            return e.text;
        case Expr::Star:
            return "*";
        case Expr::Unary:
            if (e.op == "NOT") return "NOT " + render(*e.args[0], stored);
            return e.op + render(*e.args[0], stored);
        case Expr::Binary: {
            const bool word = e.op == "AND" || e.op == "OR";
            const std::string sep = word || !stored ? " " + e.op + " " : e.op;
            return renderChild(*e.args[0], stored, e.op) + sep + renderChild(*e.args[1], stored, e.op);
        }
        case Expr::Func: {
            std::string s = stored ? lower(e.op) : e.op;
            s += "(";
            if (e.distinct) s += "DISTINCT ";
            for (size_t i = 0; i < e.args.size(); ++i) {
                if (i) s += ",";
                const bool part = i == 0 && (e.op == "DATEADD" || e.op == "DATEDIFF" || e.op == "DATEPART");
                s += part ? lower(e.args[i]->text) : render(*e.args[i], stored);
            }
            return s + ")";
        }
        case Expr::Convert:
            if (e.isCast) return "CONVERT(" + typeText(e) + "," + render(*e.args[0], stored) + ")";
            return "CONVERT(" + typeText(e) + "," + render(*e.args[0], stored) +
                   (e.args.size() > 1 ? "," + render(*e.args[1], stored) : std::string()) + ")";
        case Expr::Case: {
            std::string s = "case";
            if (e.args[0]) s += " " + render(*e.args[0], stored);
            for (size_t i = 1; i + 1 < e.args.size(); i += 2)
                s += " when " + render(*e.args[i], stored) + " then " + render(*e.args[i + 1], stored);
            if (e.args.back()) s += " else " + render(*e.args.back(), stored);
            return s + " end";
        }
        case Expr::In: {
            if (e.sub || !stored) {
                std::string s = render(*e.args[0], stored) + (e.negate ? " NOT IN (" : " IN (");
                for (size_t i = 1; i < e.args.size(); ++i) s += (i > 1 ? "," : "") + render(*e.args[i], stored);
                return s + ")";
            }
            std::string s;
            const std::string lhs = render(*e.args[0], stored);
            for (size_t i = 1; i < e.args.size(); ++i)
                s += (i > 1 ? (e.negate ? " AND " : " OR ") : "") + lhs + (e.negate ? "<>" : "=") +
                     render(*e.args[i], stored);
            return e.args.size() > 2 ? "(" + s + ")" : s;
        }
        case Expr::Between: {
            const std::string v = render(*e.args[0], stored);
            if (e.negate)
                return "(" + v + "<" + render(*e.args[1], stored) + " OR " + v + ">" + render(*e.args[2], stored) + ")";
            return v + ">=" + render(*e.args[1], stored) + " AND " + v + "<=" + render(*e.args[2], stored);
        }
        case Expr::Like:
            return render(*e.args[0], stored) + (e.negate ? " not like " : " like ") + render(*e.args[1], stored);
        case Expr::IsNull:
            return render(*e.args[0], stored) + (e.negate ? " IS NOT NULL" : " IS NULL");
        case Expr::Exists:
            return "exists (...)";
        case Expr::Subquery:
            return "(...)";
    }
    return {};
}
}  // namespace

std::string storedExpressionText(const Expr& e) {
    const std::string inner = render(e, true);
    return "(" + inner + ")";
}

std::string renderExpression(const Expr& e) { return render(e, false); }

}  // namespace standin::sql
