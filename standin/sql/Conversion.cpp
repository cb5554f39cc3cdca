#include "sql/Conversion.h"

#include "catalog/AsciiCase.h"
#include "sql/CodePage.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin::sql {

namespace {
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

std::string guidCanonical(const std::string& text, bool& ok) {
    std::string s = trimmedSpaces(text);
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    ok = s.size() == 36;
    for (size_t i = 0; ok && i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            ok = s[i] == '-';
        else
            ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    }
    return upperAscii(s);
}

std::string sourceName(const ColumnType& t) {
    return typeName(t.type == SqlType::Text ? SqlType::VarChar : t.type == SqlType::NText ? SqlType::NVarChar : t.type);
}
}  // namespace

std::string valueText(const Value& v, const ColumnType& type, int style) {
    if (v.isNull()) return "NULL";
    if (auto p = std::get_if<int64_t>(&v.v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v.v)) {
        if (style == 1) return floatText(*p, 8);
        if (style == 2) return floatText(*p, 16);
        return floatText(*p, type.type == SqlType::Real ? 6 : 6);
    }
    if (auto p = std::get_if<Decimal>(&v.v)) {
        if (type.type == SqlType::Money || type.type == SqlType::SmallMoney) {
            if (style == 2) return decimalText(*p);
            Decimal two = *p;
            // money style 0: two decimals, rounded
            __int128 u = two.unscaled;
            int sc = two.scale;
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
                for (int k = static_cast<int>(dot) - 3; k > static_cast<int>(intStart); k -= 3) s.insert(k, ",");
            }
            return s;
        }
        return decimalText(*p);
    }
    if (auto p = std::get_if<DateTime>(&v.v)) return formatDateTime(*p, style, type.type == SqlType::SmallDateTime);
    if (auto p = std::get_if<std::string>(&v.v)) return *p;
    if (auto p = std::get_if<Bytes>(&v.v)) return std::string(p->data.begin(), p->data.end());
    return {};
}

Value convertValue(const Value& v, const ColumnType& from, const ColumnType& to, int style, bool assignment) {
    if (v.isNull()) return v;
    const Family tf = familyOf(to.type);
    const Family ff = familyOf(from.type);
    Value out;
    switch (tf) {
        case Family::Variant:
            return v;
        case Family::Int: {
            if (auto p = std::get_if<int64_t>(&v.v)) {
                out.v = intRangeCheck(static_cast<long double>(*p), to, assignment);
                return out;
            }
            if (auto p = std::get_if<double>(&v.v)) {
                out.v = intRangeCheck(std::trunc(static_cast<long double>(*p)), to, assignment);
                return out;
            }
            if (auto p = std::get_if<Decimal>(&v.v)) {
                __int128 u = p->unscaled;
                for (int k = 0; k < p->scale; ++k) u /= 10;
                out.v = intRangeCheck(static_cast<long double>(u), to, assignment);
                return out;
            }
            if (auto p = std::get_if<DateTime>(&v.v)) {
                out.v = static_cast<int64_t>(p->days + (p->ticks >= 150 * 86400 ? 1 : 0));
                return out;
            }
            if (auto p = std::get_if<std::string>(&v.v)) {
                const std::string s = trimmedSpaces(*p);
                if (to.type == SqlType::Bit) {
                    const std::string u = upperAscii(s);
                    if (u == "TRUE") {
                        out.v = int64_t{1};
                        return out;
                    }
                    if (u == "FALSE") {
                        out.v = int64_t{0};
                        return out;
                    }
                }
                __int128 un = 0;
                int sc = 0;
                if (s.empty()) {
                    out.v = int64_t{0};
                    return out;
                }
                const bool plain = s.find('.') == std::string::npos && parseExactNumber(s, un, sc, false);
                if (!plain) conversionFailed(sourceName(from), *p, typeName(to.type));
                out.v = intRangeCheck(static_cast<long double>(un), to, assignment);
                return out;
            }
            if (auto p = std::get_if<Bytes>(&v.v)) {
                int64_t x = 0;
                for (uint8_t b : p->data) x = (x << 8) | b;
                out.v = intRangeCheck(static_cast<long double>(x), to, false);
                return out;
            }
            break;
        }
        case Family::Exact:
        case Family::Money: {
            const std::string fromName = ff == Family::Int      ? typeName(from.type)
                                         : ff == Family::Approx ? "float"
                                         : ff == Family::Money  ? "money"
                                                                : "numeric";
            if (auto p = std::get_if<int64_t>(&v.v)) {
                out.v = fitDecimal(*p, 0, to, fromName);
                return out;
            }
            if (auto p = std::get_if<double>(&v.v)) {
                if (!std::isfinite(*p)) overflow(typeName(to.type));
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.17g", *p);
                __int128 un;
                int sc;
                std::string s = buf;
                if (s.find('e') != std::string::npos) std::snprintf(buf, sizeof buf, "%.20f", *p), s = buf;
                if (!parseExactNumber(s, un, sc, false)) overflow(typeName(to.type));
                // Round a double to 15 significant digits first, as SQL Server does on float->numeric.
                Decimal d = decimalFromDouble(*p, std::min(tf == Family::Money ? 4 : to.scale, 15));
                if (std::fabs(*p) < 1e15) {
                    out.v = fitDecimal(d.unscaled, d.scale, to, fromName);
                    return out;
                }
                out.v = fitDecimal(un, sc, to, fromName);
                return out;
            }
            if (auto p = std::get_if<Decimal>(&v.v)) {
                out.v = fitDecimal(p->unscaled, p->scale, to, fromName);
                return out;
            }
            if (auto p = std::get_if<std::string>(&v.v)) {
                __int128 un;
                int sc;
                if (!parseExactNumber(*p, un, sc, tf == Family::Money)) {
                    if (tf == Family::Money)
                        raise(235, 16, 0, "Cannot convert a char value to money. The char value has incorrect syntax.");
                    raise(8114, 16, 5, "Error converting data type " + sourceName(from) + " to numeric.");
                }
                out.v = fitDecimal(un, sc, to, "numeric");
                return out;
            }
            if (auto p = std::get_if<DateTime>(&v.v)) {
                out.v = fitDecimal(p->days, 0, to, "datetime");
                return out;
            }
            break;
        }
        case Family::Approx: {
            double d = 0;
            if (auto p = std::get_if<int64_t>(&v.v))
                d = static_cast<double>(*p);
            else if (auto p = std::get_if<double>(&v.v))
                d = *p;
            else if (auto p = std::get_if<Decimal>(&v.v))
                d = decimalToDouble(*p);
            else if (auto p = std::get_if<DateTime>(&v.v))
                d = p->days + p->ticks / (300.0 * 86400.0);
            else if (auto p = std::get_if<std::string>(&v.v)) {
                const std::string s = trimmedSpaces(*p);
                char* end = nullptr;
                d = std::strtod(s.c_str(), &end);
                // strtod also reads "inf", "nan" and hexadecimal, which SQL Server refuses.
                const bool plain = s.find_first_not_of("0123456789+-.eE") == std::string::npos;
                if (s.empty() || *end != '\0' || !plain || !std::isfinite(d))
                    raise(8114, 16, 5, "Error converting data type " + sourceName(from) + " to float.");
            } else
                break;
            if (!std::isfinite(d) || (to.type == SqlType::Real && std::fabs(d) > 3.4028234663852886e38))
                overflow(typeName(to.type));
            if (to.type == SqlType::Real) d = static_cast<float>(d);
            out.v = d;
            return out;
        }
        case Family::DateTime: {
            DateTime dt;
            if (auto p = std::get_if<DateTime>(&v.v))
                dt = *p;
            else if (auto p = std::get_if<std::string>(&v.v)) {
                auto parsed = parseDateTime(*p);
                if (!parsed) dateConversionFailed();
                dt = *parsed;
            } else if (auto p = std::get_if<int64_t>(&v.v))
                dt = DateTime{static_cast<int32_t>(*p), 0};
            else if (auto p = std::get_if<double>(&v.v)) {
                const double days = std::floor(*p);
                dt = DateTime{static_cast<int32_t>(days),
                              static_cast<int32_t>(std::lround((*p - days) * 300.0 * 86400.0))};
            } else if (auto p = std::get_if<Decimal>(&v.v)) {
                const double x = decimalToDouble(*p);
                const double days = std::floor(x);
                dt = DateTime{static_cast<int32_t>(days),
                              static_cast<int32_t>(std::lround((x - days) * 300.0 * 86400.0))};
            } else
                break;
            if (to.type == SqlType::SmallDateTime) {
                dt = roundSmallDateTime(dt);
                if (dt.days < 0 || dt.days > daysFromCivil(2079, 6, 6))
                    raise(296, 16, 3,
                          "The conversion of a " + sourceName(from) +
                              " data type to a smalldatetime data type resulted in an out-of-range value.");
            } else if (dt.days < daysFromCivil(1753, 1, 1) || dt.days > daysFromCivil(9999, 12, 31)) {
                raise(242, 16, 3,
                      "The conversion of a " + sourceName(from) +
                          " data type to a datetime data type resulted in an out-of-range value.");
            }
            out.v = dt;
            return out;
        }
        case Family::String: {
            std::string s;
            if (auto p = std::get_if<std::string>(&v.v))
                s = *p;
            else
                s = valueText(v, from, style);
            // Unicode text meeting a char, varchar or text keeps only what the code page has.
            if (!isUnicode(to.type) && (isUnicode(from.type) || ff == Family::Variant)) s = throughCodePage(s);
            const bool fixed = to.type == SqlType::Char || to.type == SqlType::NChar;
            if (to.length > 0 && to.type != SqlType::Text && to.type != SqlType::NText) {
                const bool unicode = isUnicode(to.type);
                const size_t len = unicode ? charLength(s) : ansiLength(s);
                if (len > static_cast<size_t>(to.length)) {
                    std::string cut = unicode ? cutChars(s, to.length) : cutAnsi(s, to.length);
                    if (assignment) {
                        // Trailing blanks beyond the length are dropped silently.
                        if (s.find_first_not_of(' ', cut.size()) != std::string::npos) truncated();
                    } else if (ff != Family::String && ff != Family::Guid && ff != Family::Binary &&
                               ff != Family::Variant && ff != Family::DateTime) {
                        // A number too long for the target: SQL Server gives '*' or an error.
                        if (ff == Family::Int)
                            raise(8115, 16, 2,
                                  "Arithmetic overflow error converting expression to data type " + typeName(to.type) +
                                      ".");
                    }
                    s = cut;
                }
                if (fixed) {
                    const size_t len2 = unicode ? charLength(s) : ansiLength(s);
                    if (len2 < static_cast<size_t>(to.length)) s.append(to.length - len2, ' ');
                }
            }
            out.v = std::move(s);
            return out;
        }
        case Family::Binary: {
            Bytes b;
            if (auto p = std::get_if<Bytes>(&v.v))
                b = *p;
            else if (auto p = std::get_if<std::string>(&v.v))
                b.data.assign(p->begin(), p->end());
            else if (auto p = std::get_if<int64_t>(&v.v)) {
                const int width = ff == Family::Int && from.type == SqlType::BigInt            ? 8
                                  : from.type == SqlType::SmallInt                             ? 2
                                  : from.type == SqlType::TinyInt || from.type == SqlType::Bit ? 1
                                                                                               : 4;
                for (int k = width - 1; k >= 0; --k) b.data.push_back(static_cast<uint8_t>((*p >> (8 * k)) & 0xFF));
            } else
                break;
            if (to.type == SqlType::Timestamp)
                b.data.resize(8, 0);
            else if (to.length > 0 && to.type != SqlType::Image) {
                if (b.data.size() > static_cast<size_t>(to.length)) {
                    if (assignment) truncated();
                    b.data.resize(to.length);
                }
                if (to.type == SqlType::Binary) b.data.resize(to.length, 0);
            }
            out.v = std::move(b);
            return out;
        }
        case Family::Guid: {
            if (auto p = std::get_if<std::string>(&v.v)) {
                bool ok = false;
                std::string g = guidCanonical(*p, ok);
                if (!ok)
                    raise(8169, 16, 2,
                          "Conversion failed when converting from a character string to uniqueidentifier.");
                out.v = g;
                return out;
            }
            if (auto p = std::get_if<Bytes>(&v.v)) {
                if (p->data.size() < 16) break;
                const auto& d = p->data;
                char buf[40];
                std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                              d[3], d[2], d[1], d[0], d[5], d[4], d[7], d[6], d[8], d[9], d[10], d[11], d[12], d[13],
                              d[14], d[15]);
                out.v = std::string(buf);
                return out;
            }
            break;
        }
    }
    raise(
        529, 16, 2,
        "Explicit conversion from data type " + typeName(from.type) + " to " + typeName(to.type) + " is not allowed.");
}

}  // namespace standin::sql
