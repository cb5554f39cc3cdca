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

// Wraps s in single quotes and doubles each embedded quote, so O'Brien becomes 'O''Brien'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Writes a bracketed type name followed by the size its traits declare. A negative length prints
// as max, so length -1 gives (max); precision 10 with scale 2 gives (10,2).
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

// Declared ahead because render and renderAtLeast call each other down the tree.
std::string render(const Expr& e, bool stored);

// How tightly an expression binds as rendered, loosest first, so that a child
// is put in parentheses exactly where leaving them out would change what the
// stored text means (the parse tree no longer holds the user's parentheses).
enum Binding { OrLevel = 1, AndLevel, NotLevel, PredicateLevel, AddLevel, MulLevel, UnaryLevel, Primary };

// The stored flag matters because stored IN lists and BETWEEN are rewritten into comparisons that
// bind differently. Any binary operator not listed here, such as = or <>, counts as a predicate.
int bindingOf(const Expr& e, bool stored) {
    switch (e.kind) {
        case Expr::Binary:
            if (e.op == "OR") return OrLevel;
            if (e.op == "AND") return AndLevel;
            if (e.op == "*" || e.op == "/" || e.op == "%") return MulLevel;
            if (e.op == "+" || e.op == "-" || e.op == "&" || e.op == "|" || e.op == "^") return AddLevel;
            return PredicateLevel;
        case Expr::Unary:
            return e.op == "NOT" ? NotLevel : UnaryLevel;
        case Expr::In:
            // Stored, a list becomes a parenthesised chain of comparisons.
            if (stored && !e.sub && e.args.size() > 2) return Primary;
            return PredicateLevel;
        case Expr::Between:
            // Stored, it becomes two comparisons joined by AND (or, negated,
            // a parenthesised OR).
            if (stored) return e.negate ? Primary : AndLevel;
            return PredicateLevel;
        case Expr::Like:
        case Expr::IsNull:
        case Expr::Exists:
            return PredicateLevel;
        default:
            return Primary;
    }
}

// Wraps e when it binds more loosely than its position needs. For example, a+b as the left operand
// of * has AddLevel below MulLevel, so it comes out in parentheses.
std::string renderAtLeast(const Expr& e, bool stored, int level) {
    std::string s = render(e, stored);
    return bindingOf(e, stored) < level ? "(" + s + ")" : s;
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
                    // Stored numbers and money are parenthesised, so 5 becomes (5) and $1.50
                    // becomes ($1.50); strings, hex and NULL are not.
                    return stored ? "($" + e.text + ")" : "$" + e.text;
                default:
                    return stored ? "(" + e.text + ")" : e.text;
            }
        case Expr::Column: {
            std::string s;
            // Each name part is bracketed and the parts are joined with dots: dbo.t.c becomes
            // [dbo].[t].[c].
            for (const auto& n : e.names) s += (s.empty() ? "" : ".") + ("[" + n + "]");
            return s;
        }
        case Expr::Variable:
            return e.text;
        case Expr::Star:
            return "*";
        case Expr::Unary:
            if (e.op == "NOT") return "NOT " + renderAtLeast(*e.args[0], stored, NotLevel);
            return e.op + renderAtLeast(*e.args[0], stored, UnaryLevel);
        case Expr::Binary: {
            const bool word = e.op == "AND" || e.op == "OR";
            // Stored text drops the spaces around symbolic operators, giving [a]+(1), while AND
            // and OR keep theirs.
            const std::string sep = word || !stored ? " " + e.op + " " : e.op;
            // AND and OR chain either way; every other operator keeps a
            // right-hand operand of its own level in parentheses (a-(b-c)).
            const int level = bindingOf(e, stored);
            // Comparisons take operands at add level, and the right operand must bind one level
            // tighter than the left. A stored x=a+b therefore becomes [x]=([a]+[b]).
            const int left = level == PredicateLevel ? AddLevel : level;
            const int right = word ? level : left + 1;
            return renderAtLeast(*e.args[0], stored, left) + sep + renderAtLeast(*e.args[1], stored, right);
        }
        case Expr::Func: {
            // Stored function names are lowered, and arguments are joined by commas with no
            // spaces.
            std::string s = stored ? lower(e.op) : e.op;
            s += "(";
            if (e.distinct) s += "DISTINCT ";
            for (size_t i = 0; i < e.args.size(); ++i) {
                if (i) s += ",";
                // The first argument of these three functions is a date-part keyword. It is
                // written from its raw text, lowered in both modes, instead of being rendered as
                // an expression.
                const bool part = i == 0 && (e.op == "DATEADD" || e.op == "DATEDIFF" || e.op == "DATEPART");
                s += part ? lower(e.args[i]->text) : render(*e.args[i], stored);
            }
            return s + ")";
        }
        case Expr::Convert:
            // CAST is written in CONVERT form with no style; CONVERT keeps its optional third
            // argument.
            if (e.isCast) return "CONVERT(" + typeText(e) + "," + render(*e.args[0], stored) + ")";
            return "CONVERT(" + typeText(e) + "," + render(*e.args[0], stored) +
                   (e.args.size() > 1 ? "," + render(*e.args[1], stored) : std::string()) + ")";
        case Expr::Case: {
            // args[0] is the optional input of a simple CASE, followed by when/then pairs, and the
            // last slot holds the optional ELSE. The bound i + 1 < size keeps that last slot out
            // of the pairs.
            std::string s = "case";
            if (e.args[0]) s += " " + render(*e.args[0], stored);
            for (size_t i = 1; i + 1 < e.args.size(); i += 2)
                s += " when " + render(*e.args[i], stored) + " then " + render(*e.args[i + 1], stored);
            if (e.args.back()) s += " else " + render(*e.args.back(), stored);
            return s + " end";
        }
        case Expr::In: {
            if (e.sub || !stored) {
                std::string s = renderAtLeast(*e.args[0], stored, AddLevel) + (e.negate ? " NOT IN (" : " IN (");
                for (size_t i = 1; i < e.args.size(); ++i) s += (i > 1 ? "," : "") + render(*e.args[i], stored);
                return s + ")";
            }
            // Stored, x IN (1,2) becomes ([x]=(1) OR [x]=(2)), and NOT IN joins <> tests with AND.
            // A single value gets no outer parentheses, matching bindingOf.
            std::string s;
            const std::string lhs = renderAtLeast(*e.args[0], stored, AddLevel);
            for (size_t i = 1; i < e.args.size(); ++i)
                s += (i > 1 ? (e.negate ? " AND " : " OR ") : "") + lhs + (e.negate ? "<>" : "=") +
                     renderAtLeast(*e.args[i], stored, AddLevel);
            return e.args.size() > 2 ? "(" + s + ")" : s;
        }
        case Expr::Between: {
            const std::string v = renderAtLeast(*e.args[0], stored, AddLevel);
            const std::string low = renderAtLeast(*e.args[1], stored, AddLevel);
            const std::string high = renderAtLeast(*e.args[2], stored, AddLevel);
            if (!stored) return v + (e.negate ? " NOT BETWEEN " : " BETWEEN ") + low + " AND " + high;
            // This is why bindingOf gives a stored NOT BETWEEN Primary and a stored BETWEEN
            // AndLevel.
            if (e.negate) return "(" + v + "<" + low + " OR " + v + ">" + high + ")";
            return v + ">=" + low + " AND " + v + "<=" + high;
        }
        case Expr::Like:
            return renderAtLeast(*e.args[0], stored, AddLevel) + (e.negate ? " not like " : " like ") +
                   renderAtLeast(*e.args[1], stored, AddLevel);
        case Expr::IsNull:
            return renderAtLeast(*e.args[0], stored, AddLevel) + (e.negate ? " IS NOT NULL" : " IS NULL");
        case Expr::Exists:
            // Subquery bodies are not rendered; only a placeholder is written.
            return "exists (...)";
        case Expr::Subquery:
            return "(...)";
    }
    return {};
}
}  // namespace

// The stored form always adds an outer pair of parentheses, so a>0 is kept as ([a]>(0)).
std::string storedExpressionText(const Expr& e) {
    const std::string inner = render(e, true);
    return "(" + inner + ")";
}

std::string renderExpression(const Expr& e) { return render(e, false); }

}  // namespace standin::sql
