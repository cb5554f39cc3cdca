/*
 * Prints values as text and dispatches conversion between types. valueText formats each stored
 * kind for CONVERT to varchar and for PRINT: floats are written through floatText, and money is
 * rounded to two places. convertValue picks the converter for the target type's family and turns
 * an empty result into error 529.
 */
#include "sql/Conversion.h"

#include "catalog/AsciiCase.h"
#include "sql/ConvertFamilies.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin::sql {

namespace {
// digits is the number of significant digits for %g, and negative zero also prints as 0. Example:
// 1234567 at 6 digits gives 1.23457e+06, which is widened here to 1.23457e+006.
std::string floatText(double v, int digits) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    std::string s = buf;
    const size_t e = s.find('e');
    if (e != std::string::npos) {
        // SQL Server writes three exponent digits: 1.23457e+006
        std::string mant = s.substr(0, e);
        const char sign = s[e + 1];
        std::string exp = s.substr(e + 2);
        while (exp.size() < 3) exp = "0" + exp;
        s = mant + "e" + sign + exp;
    }
    return s;
}

}  // namespace

std::string sourceName(const ColumnType& t) {
    return typeName(t.type == SqlType::Text ? SqlType::VarChar : t.type == SqlType::NText ? SqlType::NVarChar : t.type);
}

std::string valueText(const Value& v, const ColumnType& type, int style) {
    if (v.isNull()) return "NULL";
    // Integers print in full, whatever their declared type.
    if (auto p = std::get_if<int64_t>(&v.v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v.v)) {
        // Style 1 keeps 8 significant digits, style 2 keeps 16, and every other style keeps 6.
        if (style == 1) return floatText(*p, 8);
        if (style == 2) return floatText(*p, 16);
        return floatText(*p, type.type == SqlType::Real ? 6 : 6);
    }
    if (auto p = std::get_if<Decimal>(&v.v)) {
        if (type.type == SqlType::Money || type.type == SqlType::SmallMoney) {
            // Style 2 keeps the value's full scale, with no rounding.
            if (style == 2) return decimalText(*p);
            Decimal two = *p;
            // money style 0: two decimals, rounded
            __int128 u = two.unscaled;
            int sc = two.scale;
            // Rounds half away from zero one digit at a time until scale 2. Example: 12.3456
            // (123456, scale 4) becomes 12346, then 1235, printed as 12.35. Negative remainders
            // round downward, mirroring positive values.
            while (sc > 2) {
                const __int128 rem = u % 10;
                u /= 10;
                if (rem >= 5) ++u;
                if (rem <= -5) --u;
                --sc;
            }
            std::string s = decimalText(Decimal{u, static_cast<uint8_t>(sc)});
            if (style == 1) {
                const size_t dot = s.find('.');
                size_t intStart = s[0] == '-' ? 1 : 0;
                // Puts a comma every three digits left of the point, stopping before a leading
                // minus. Example: 1234567.89 gets commas at index 4 and then 1, giving
                // 1,234,567.89.
                for (int k = static_cast<int>(dot) - 3; k > static_cast<int>(intStart); k -= 3) s.insert(k, ",");
            }
            return s;
        }
        return decimalText(*p);
    }
    // The smalldatetime flag lets the date formatter print that type differently from datetime.
    if (auto p = std::get_if<DateTime>(&v.v)) return formatDateTime(*p, style, type.type == SqlType::SmallDateTime);
    if (auto p = std::get_if<std::string>(&v.v)) return *p;
    // Binary comes out raw, one char per byte.
    if (auto p = std::get_if<Bytes>(&v.v)) return std::string(p->data.begin(), p->data.end());
    // Any other stored kind gives empty text.
    return {};
}

// The target's family decides the road; ConvertNumbers, ConvertDates,
// ConvertText and ConvertBinary hold them. A pair with no road at all (a
// date to a uniqueidentifier) is refused with 529 even in CONVERT.
Value convertValue(const Value& v, const ColumnType& from, const ColumnType& to, int style, bool assignment) {
    // NULL stays NULL for every target, without reaching any converter.
    if (v.isNull()) return v;
    std::optional<Value> out;
    switch (familyOf(to.type)) {
        case Family::Variant:
            // sql_variant takes the value unchanged.
            return v;
        case Family::Int:
            out = toInteger(v, from, to, assignment);
            break;
        case Family::Exact:
        case Family::Money:
            out = toExact(v, from, to);
            break;
        case Family::Approx:
            out = toApprox(v, from, to);
            break;
        case Family::DateTime:
            out = toDateTime(v, from, to);
            break;
        case Family::String:
            out = toText(v, from, to, style, assignment);
            break;
        case Family::Binary:
            out = toBinary(v, from, to, assignment);
            break;
        case Family::Guid:
            out = toGuid(v);
            break;
    }
    // An empty result means the source kind has no road to this target, for example fewer than 16
    // bytes to a uniqueidentifier. Bad text and overflow are thrown inside the converters instead.
    if (out) return std::move(*out);
    raise(
        529, 16, 2,
        "Explicit conversion from data type " + typeName(from.type) + " to " + typeName(to.type) + " is not allowed.");
}

}  // namespace standin::sql
