// Conversion to the integer types, decimal, numeric, money and smallmoney,
// and float and real. The program's prepared INSERT sends numbers as
// nvarchar text, so text to number is the common road: its refusals (245,
// 8114, 235) and overflows (8115, 220) come back as SQL Server gives them.
#include "catalog/AsciiCase.h"
#include "sql/ConvertFamilies.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin::sql {

namespace {
// Out of range: 8115 for an expression; an INSERT or UPDATE into tinyint or
// smallint names the value (220). bit takes any non-zero number as 1.
int64_t intRangeCheck(long double v, const ColumnType& to, bool assignment) {
    long double lo, hi;
    switch (to.type) {
        case SqlType::TinyInt:
            lo = 0;
            hi = 255;
            break;
        case SqlType::SmallInt:
            lo = -32768;
            hi = 32767;
            break;
        case SqlType::Int:
            lo = -2147483648.0L;
            hi = 2147483647.0L;
            break;
        case SqlType::Bit:
            return v != 0 ? 1 : 0;
        default:
            lo = -9223372036854775808.0L;
            hi = 9223372036854775807.0L;
            break;
    }
    if (v < lo || v > hi) {
        if (assignment && (to.type == SqlType::TinyInt || to.type == SqlType::SmallInt)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0Lf", v);
            raise(220, 16, 2,
                  "Arithmetic overflow error for data type " + typeName(to.type) + ", value = " + buf + ".");
        }
        overflow(typeName(to.type));
    }
    return static_cast<int64_t>(v);
}

// Text to an integer: blanks around it are ignored, an empty text is 0, a
// decimal point is refused (245), and bit also reads TRUE and FALSE.
int64_t integerFromText(const std::string& text, const ColumnType& from, const ColumnType& to, bool assignment) {
    const std::string s = trimmedSpaces(text);
    if (to.type == SqlType::Bit) {
        const std::string u = upperAscii(s);
        if (u == "TRUE") return 1;
        if (u == "FALSE") return 0;
    }
    if (s.empty()) return 0;
    __int128 un = 0;
    int sc = 0;
    const bool plain = s.find('.') == std::string::npos && parseExactNumber(s, un, sc, false);
    if (!plain) conversionFailed(sourceName(from), text, typeName(to.type));
    return intRangeCheck(static_cast<long double>(un), to, assignment);
}

// float to decimal goes through 15 significant digits, as SQL Server rounds it.
Decimal exactFromDouble(double x, const ColumnType& to, bool money, const std::string& fromName) {
    if (!std::isfinite(x)) overflow(typeName(to.type));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    __int128 un;
    int sc;
    std::string s = buf;
    if (s.find('e') != std::string::npos) std::snprintf(buf, sizeof buf, "%.20f", x), s = buf;
    if (!parseExactNumber(s, un, sc, false)) overflow(typeName(to.type));
    const Decimal d = decimalFromDouble(x, std::min(money ? 4 : static_cast<int>(to.scale), 15));
    if (std::fabs(x) < 1e15) return fitDecimal(d.unscaled, d.scale, to, fromName);
    return fitDecimal(un, sc, to, fromName);
}

// Text to float: only plain decimal notation; strtod's "inf", "nan" and
// hexadecimal are refused as SQL Server refuses them (8114).
double approxFromText(const std::string& text, const ColumnType& from) {
    const std::string s = trimmedSpaces(text);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    const bool plain = s.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (s.empty() || *end != '\0' || !plain || !std::isfinite(d))
        raise(8114, 16, 5, "Error converting data type " + sourceName(from) + " to float.");
    return d;
}
}  // namespace

std::optional<Value> toInteger(const Value& v, const ColumnType& from, const ColumnType& to, bool assignment) {
    if (auto p = std::get_if<int64_t>(&v.v)) return Value{intRangeCheck(static_cast<long double>(*p), to, assignment)};
    if (auto p = std::get_if<double>(&v.v))
        return Value{intRangeCheck(std::trunc(static_cast<long double>(*p)), to, assignment)};
    if (auto p = std::get_if<Decimal>(&v.v)) {
        __int128 u = p->unscaled;
        for (int k = 0; k < p->scale; ++k) u /= 10;  // truncated toward zero
        return Value{intRangeCheck(static_cast<long double>(u), to, assignment)};
    }
    if (auto p = std::get_if<DateTime>(&v.v)) {
        // days since 1900-01-01, rounded at noon
        return Value{static_cast<int64_t>(p->days + (p->ticks >= 150 * 86400 ? 1 : 0))};
    }
    if (auto p = std::get_if<std::string>(&v.v)) return Value{integerFromText(*p, from, to, assignment)};
    if (auto p = std::get_if<Bytes>(&v.v)) {
        // binary to int reads the bytes big-endian
        int64_t x = 0;
        for (uint8_t b : p->data) x = (x << 8) | b;
        return Value{intRangeCheck(static_cast<long double>(x), to, false)};
    }
    return std::nullopt;
}

std::optional<Value> toExact(const Value& v, const ColumnType& from, const ColumnType& to) {
    const bool money = familyOf(to.type) == Family::Money;
    const Family ff = familyOf(from.type);
    // The source as overflow messages name it.
    const std::string fromName = ff == Family::Int      ? typeName(from.type)
                                 : ff == Family::Approx ? "float"
                                 : ff == Family::Money  ? "money"
                                                        : "numeric";
    if (auto p = std::get_if<int64_t>(&v.v)) return Value{fitDecimal(*p, 0, to, fromName)};
    if (auto p = std::get_if<double>(&v.v)) return Value{exactFromDouble(*p, to, money, fromName)};
    if (auto p = std::get_if<Decimal>(&v.v)) return Value{fitDecimal(p->unscaled, p->scale, to, fromName)};
    if (auto p = std::get_if<std::string>(&v.v)) {
        // money also reads a currency sign and thousands separators
        __int128 un;
        int sc;
        if (!parseExactNumber(*p, un, sc, money)) {
            if (money) raise(235, 16, 0, "Cannot convert a char value to money. The char value has incorrect syntax.");
            raise(8114, 16, 5, "Error converting data type " + sourceName(from) + " to numeric.");
        }
        return Value{fitDecimal(un, sc, to, "numeric")};
    }
    if (auto p = std::get_if<DateTime>(&v.v)) return Value{fitDecimal(p->days, 0, to, "datetime")};
    return std::nullopt;
}

std::optional<Value> toApprox(const Value& v, const ColumnType& from, const ColumnType& to) {
    double d = 0;
    if (auto p = std::get_if<int64_t>(&v.v))
        d = static_cast<double>(*p);
    else if (auto p = std::get_if<double>(&v.v))
        d = *p;
    else if (auto p = std::get_if<Decimal>(&v.v))
        d = decimalToDouble(*p);
    else if (auto p = std::get_if<DateTime>(&v.v))
        d = p->days + p->ticks / (300.0 * 86400.0);  // days and their fraction
    else if (auto p = std::get_if<std::string>(&v.v))
        d = approxFromText(*p, from);
    else
        return std::nullopt;
    const bool real = to.type == SqlType::Real;
    if (!std::isfinite(d) || (real && std::fabs(d) > 3.4028234663852886e38)) overflow(typeName(to.type));
    if (real) d = static_cast<float>(d);
    return Value{d};
}

}  // namespace standin::sql
