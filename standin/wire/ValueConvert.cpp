/*
 * Reads an engine Value, whichever alternative it holds, as an integer, a double, a scaled decimal
 * integer, a datetime or text. Alternatives that don't apply fall back to zero, a default or empty
 * text. Decimals are held as 128-bit unscaled integers: pow10 and rescale move them between
 * scales, and parseDecimal turns text into the same form.
 */
#include "wire/ValueConvert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin::wire {

namespace {

__int128 pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

__int128 rescale(__int128 unscaled, int from, int to) {
    // Raising the scale multiplies exactly; lowering it divides and then rounds.
    if (to >= from) return unscaled * pow10(to - from);
    const __int128 div = pow10(from - to);
    __int128 q = unscaled / div;
    const __int128 r = unscaled % div;
    // This rounds half away from zero. For 125 from scale 2 to 1: q is 12, r is 5, and 10 >= 10
    // gives 13. For -125: q is -12, r is -5, and -r*2 = 10 gives -13.
    if (r * 2 >= div) ++q;
    if (-r * 2 >= div) --q;
    return q;
}

__int128 parseDecimal(const std::string& s, uint8_t scale) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    __int128 digits = 0;
    int fraction = -1;
    for (; i < s.size(); ++i) {
        // Only the first dot starts the fraction; a second one ends parsing like any other
        // non-digit.
        if (s[i] == '.' && fraction < 0) {
            fraction = 0;
        } else if (s[i] >= '0' && s[i] <= '9') {
            // Reading stops once the accumulated digits exceed 10^37; the rest of the text, dot
            // included, is ignored.
            if (digits > pow10(37)) break;
            digits = digits * 10 + (s[i] - '0');
            if (fraction >= 0) ++fraction;
        } else {
            break;
        }
    }
    // Example: "12.345" at scale 2 reads 12345 with 3 fraction digits and rescales to 1235. "
    // -1.5" at scale 0 reads 15, rescales to 2 and returns -2.
    const __int128 v = rescale(digits, fraction < 0 ? 0 : fraction, scale);
    return negative ? -v : v;
}

}  // namespace

int64_t valueInt(const Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v.v)) return *i;
    // Doubles and decimals truncate toward zero, so 2.9 as a double and 2.9 as a decimal both give
    // 2; a datetime gives its day count.
    if (const auto* d = std::get_if<double>(&v.v)) return int64_t(*d);
    if (const auto* dec = std::get_if<Decimal>(&v.v)) return int64_t(dec->unscaled / pow10(dec->scale));
    if (const auto* s = std::get_if<std::string>(&v.v)) return std::strtoll(s->c_str(), nullptr, 10);
    if (const auto* dt = std::get_if<DateTime>(&v.v)) return dt->days;
    return 0;
}

double valueDouble(const Value& v) {
    if (const auto* d = std::get_if<double>(&v.v)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v.v)) return double(*i);
    if (const auto* dec = std::get_if<Decimal>(&v.v)) return double(dec->unscaled) / double(pow10(dec->scale));
    if (const auto* s = std::get_if<std::string>(&v.v)) return std::strtod(s->c_str(), nullptr);
    return 0;
}

__int128 valueUnscaled(const Value& v, uint8_t scale) {
    if (const auto* dec = std::get_if<Decimal>(&v.v)) return rescale(dec->unscaled, dec->scale, scale);
    if (const auto* i = std::get_if<int64_t>(&v.v)) return __int128(*i) * pow10(scale);
    // llround rounds the scaled double half away from zero, as rescale does for decimals.
    if (const auto* d = std::get_if<double>(&v.v)) return __int128(std::llround(*d * double(pow10(scale))));
    if (const auto* s = std::get_if<std::string>(&v.v)) return parseDecimal(*s, scale);
    return 0;
}

DateTime valueDateTime(const Value& v) {
    if (const auto* dt = std::get_if<DateTime>(&v.v)) return *dt;
    // An integer is taken as a day count with time 0; other alternatives give a default DateTime.
    if (const auto* i = std::get_if<int64_t>(&v.v)) return DateTime{int32_t(*i), 0};
    return {};
}

std::string decimalText(const Decimal& d) {
    __int128 u = d.unscaled;
    const bool negative = u < 0;
    if (negative) u = -u;
    std::string digits;
    // The do-while makes zero still produce one digit.
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u > 0);
    while (digits.size() <= d.scale) digits.insert(digits.begin(), '0');
    if (d.scale) digits.insert(digits.end() - d.scale, '.');
    return negative ? "-" + digits : digits;
}

std::string valueText(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v.v)) return *s;
    if (const auto* i = std::get_if<int64_t>(&v.v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v.v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    if (const auto* dec = std::get_if<Decimal>(&v.v)) return decimalText(*dec);
    if (const auto* b = std::get_if<Bytes>(&v.v)) return std::string(b->data.begin(), b->data.end());
    return {};
}

}  // namespace standin::wire
