/*
 * Turns the stored text of a DEFAULT into a Value. Surrounding blanks and any number of enclosing
 * parentheses are removed first. Then the text is tried, in this order, as
 * getdate()/current_timestamp (current datetime), null, a quoted literal with an optional N
 * prefix, and finally a number. Empty text or text matching none of these gives nullopt.
 */
#include "catalog/DefaultValue.h"

#include "catalog/AsciiCase.h"
#include "catalog/CatalogRows.h"

#include <cctype>
#include <cstdlib>

namespace standin {

namespace {
// Strips blanks and one pair of parentheses per pass until nothing changes, so " ( (0) ) " becomes
// "0".
std::string stripParens(std::string s) {
    for (;;) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
        if (s.size() >= 2 && s.front() == '(' && s.back() == ')')
            s = s.substr(1, s.size() - 2);
        else
            return s;
    }
}

bool isInteger(SqlType t) {
    return t == SqlType::Bit || t == SqlType::TinyInt || t == SqlType::SmallInt || t == SqlType::Int ||
           t == SqlType::BigInt;
}
}  // namespace

std::optional<Value> evaluateDefault(const std::string& text, const ColumnType& type) {
    std::string s = stripParens(text);
    if (s.empty()) return std::nullopt;
    const std::string lower = lowerAscii(s);
    if (lower == "getdate()" || lower == "current_timestamp") return Value{nowDatetime()};
    if (lower == "null") return Value::null();
    // The N or n prefix is dropped before the quote test, so "N'x'" and "'x'" give the same text.
    if (s[0] == 'N' || s[0] == 'n') s.erase(0, 1);
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
        std::string out;
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            out += s[i];
            // A doubled quote inside the literal becomes a single quote: "'it''s'" yields it's.
            if (s[i] == '\'' && i + 2 < s.size() && s[i + 1] == '\'') ++i;
        }
        return Value{out};
    }
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The whole text must parse as a number, so "1x" gives nullopt.
    if (end == s.c_str() || *end != '\0') return std::nullopt;
    // For integer column types the value is truncated toward zero: "(2.7)" gives 2.
    if (isInteger(type.type)) return Value{static_cast<int64_t>(d)};
    return Value{d};
}

}  // namespace standin
