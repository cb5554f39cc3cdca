// Conversion to char, varchar, nchar, nvarchar, text and ntext. SQL Server
// cuts text silently in CAST and CONVERT but refuses it in INSERT and UPDATE
// (8152, "String or binary data would be truncated"), which the program's
// data screens and import meet when a value is too long for its column;
// trailing blanks beyond the length are dropped without an error. Lengths count characters for the
// Unicode types and code page 932 bytes for the others.
#include "sql/CodePage.h"
#include "sql/ConvertFamilies.h"
#include "sql/Errors.h"
#include "sql/Values.h"

namespace standin::sql {

namespace {
// Text longer than the target: cut it, or refuse it where SQL Server does.
std::string fitLength(const std::string& s, const ColumnType& from, const ColumnType& to, bool assignment) {
    const bool unicode = isUnicode(to.type);
    const size_t len = unicode ? charLength(s) : ansiLength(s);
    if (len <= static_cast<size_t>(to.length)) return s;
    std::string cut = unicode ? cutChars(s, to.length) : cutAnsi(s, to.length);
    const Family ff = familyOf(from.type);
    if (assignment) {
        if (s.find_first_not_of(' ', cut.size()) != std::string::npos) truncated();
    } else if (ff == Family::Int) {
        // An integer too long for the target is an error, not a cut number.
        raise(8115, 16, 2, "Arithmetic overflow error converting expression to data type " + typeName(to.type) + ".");
    }
    return cut;
}

// char and nchar are blank-padded to their length.
void padFixed(std::string& s, const ColumnType& to) {
    const size_t len = isUnicode(to.type) ? charLength(s) : ansiLength(s);
    if (len < static_cast<size_t>(to.length)) s.append(to.length - len, ' ');
}
}  // namespace

std::optional<Value> toText(const Value& v, const ColumnType& from, const ColumnType& to, int style, bool assignment) {
    std::string s;
    if (auto p = std::get_if<std::string>(&v.v))
        s = *p;
    else
        s = valueText(v, from, style);
    // Unicode text meeting a char, varchar or text keeps only what the code page has.
    if (!isUnicode(to.type) && (isUnicode(from.type) || familyOf(from.type) == Family::Variant)) s = throughCodePage(s);
    if (to.length > 0 && !traitsOf(to.type).lob) {
        s = fitLength(s, from, to, assignment);
        if (to.type == SqlType::Char || to.type == SqlType::NChar) padFixed(s, to);
    }
    Value out;
    out.v = std::move(s);
    return out;
}

}  // namespace standin::sql
