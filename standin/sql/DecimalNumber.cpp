#include "sql/DecimalNumber.h"

#include "sql/Errors.h"
#include "sql/Values.h"

#include <cctype>
#include <cmath>

namespace standin::sql {

std::string decimalText(const Decimal& d) {
    __int128 u = d.unscaled;
    const bool neg = u < 0;
    if (neg) u = -u;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u > 0);
    while (digits.size() <= d.scale) digits.insert(digits.begin(), '0');
    if (d.scale) digits.insert(digits.end() - d.scale, '.');
    return (neg ? "-" : "") + digits;
}

Decimal decimalFromDouble(double v, int scale) {
    Decimal d;
    d.scale = static_cast<uint8_t>(scale);
    const long double scaled = static_cast<long double>(v) * std::pow(10.0L, scale);
    d.unscaled = static_cast<__int128>(std::llround(static_cast<double>(scaled)));
    if (std::fabs(static_cast<double>(scaled)) > 9e18) d.unscaled = static_cast<__int128>(std::roundl(scaled));
    return d;
}

bool parseExactNumber(const std::string& text, __int128& unscaled, int& scale, bool allowMoney) {
    const std::string s = trimmedSpaces(text);
    size_t i = 0;
    bool neg = false;
    if (allowMoney && i < s.size() && s[i] == '$') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (allowMoney && i < s.size() && s[i] == '$') ++i;
    unscaled = 0;
    scale = 0;
    bool any = false, dot = false, full = false, roundUp = false;
    constexpr __int128 kLimit = (~static_cast<unsigned __int128>(0) >> 1) / 10 - 9;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (full || unscaled > kLimit) {
                // Fraction digits beyond what 128 bits hold only round the last one kept.
                if (!dot) return false;
                if (!full) roundUp = c >= '5';
                full = true;
                continue;
            }
            unscaled = unscaled * 10 + (c - '0');
            if (dot) ++scale;
        } else if (c == '.' && !dot) {
            dot = true;
        } else if (c == ',' && allowMoney && !dot) {
            continue;
        } else {
            return false;
        }
    }
    if (!any && !dot) return false;
    if (roundUp) ++unscaled;
    if (neg) unscaled = -unscaled;
    return true;
}

namespace {
// The largest magnitude a type holds, in units of its last decimal place.
__int128 typeLimit(const ColumnType& t, int precision) {
    if (t.type == SqlType::Money) return static_cast<__int128>(INT64_MAX);
    if (t.type == SqlType::SmallMoney) return static_cast<__int128>(INT32_MAX);
    __int128 limit = 1;
    for (int k = 0; k < precision; ++k) limit *= 10;
    return limit - 1;
}
}  // namespace

__int128 pow10i(int n) {
    __int128 p = 1;
    for (int k = 0; k < n; ++k) p *= 10;
    return p;
}

__int128 roundToScale(__int128 unscaled, int from, int to, bool truncate) {
    if (from <= to) return unscaled;
    const int drop = from - to;
    if (drop > 38) return 0;
    const __int128 p = pow10i(drop);
    __int128 q = unscaled / p;
    const __int128 rem = unscaled % p;
    // Half away from zero, as SQL Server rounds.
    if (!truncate && (rem < 0 ? -rem : rem) >= p - p / 2) q += unscaled < 0 ? -1 : 1;
    return q;
}

Decimal fitDecimal(__int128 unscaled, int scale, const ColumnType& to, const std::string& fromName) {
    const bool money = to.type == SqlType::Money || to.type == SqlType::SmallMoney;
    const int toScale = money ? 4 : to.scale;
    int toPrec = to.type == SqlType::Money ? 19 : to.type == SqlType::SmallMoney ? 10 : to.precision;
    if (toPrec == 0) toPrec = 18;
    auto fail = [&]() {
        if (money)
            raise(8115, 16, 4,
                  "Arithmetic overflow error converting expression to data type " + typeName(to.type) + ".");
        raise(8115, 16, 8, "Arithmetic overflow error converting " + fromName + " to data type numeric.");
    };
    if (scale > toScale) {
        unscaled = roundToScale(unscaled, scale, toScale, false);
    } else if (scale < toScale) {
        const __int128 p = pow10i(toScale - scale);
        const __int128 limit = typeLimit(to, toPrec);
        if ((unscaled < 0 ? -unscaled : unscaled) > limit / p) fail();
        unscaled *= p;
    }
    const __int128 limit = typeLimit(to, toPrec);
    if (unscaled > limit || unscaled < -limit - (money ? 1 : 0)) fail();
    return Decimal{unscaled, static_cast<uint8_t>(toScale)};
}

}  // namespace standin::sql
