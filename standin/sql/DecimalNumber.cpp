/*
 * Turns Decimal values to and from text and double, and fits them to a target precision and scale.
 * fitDecimal rounds half away from zero and raises 8115 when the digits exceed the precision; the
 * message names the money type or numeric.
 */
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
    // Beyond 9e18, rounding through long long would overflow, so the long double value is rounded
    // instead.
    if (std::fabs(static_cast<double>(scaled)) > 9e18) d.unscaled = static_cast<__int128>(std::roundl(scaled));
    return d;
}

bool parseExactNumber(const std::string& text, __int128& unscaled, int& scale, bool allowMoney) {
    std::string s = trimmedSpaces(text);
    size_t i = 0;
    bool neg = false;
    // With allowMoney, a '$' may come before or after the sign, and commas are skipped before the
    // decimal point.
    if (allowMoney && i < s.size() && s[i] == '$') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (allowMoney && i < s.size() && s[i] == '$') ++i;
    unscaled = 0;
    scale = 0;
    bool any = false, dot = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Stops before the value can pass 128 bits, so overly long digit strings fail.
            if (unscaled > (static_cast<__int128>(1) << 120)) return false;
            unscaled = unscaled * 10 + (c - '0');
            if (dot) ++scale;
            any = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else if (c == ',' && allowMoney && !dot) {
            continue;
        } else {
            return false;
        }
    }
    if (!any && !dot) return false;
    if (neg) unscaled = -unscaled;
    return true;
}

Decimal fitDecimal(__int128 unscaled, int scale, const ColumnType& to, const std::string& fromName) {
    int toScale = to.type == SqlType::Money || to.type == SqlType::SmallMoney ? 4 : to.scale;
    int toPrec = to.type == SqlType::Money ? 19 : to.type == SqlType::SmallMoney ? 10 : to.precision;
    // A precision of 0 defaults to 18 digits.
    if (toPrec == 0) toPrec = 18;
    while (scale > toScale) {
        // Round half away from zero, as SQL Server does.
        const __int128 rem = unscaled % 10;
        unscaled /= 10;
        // Half away from zero, one digit at a time: 2.5 gives 3 and -2.5 gives -3 at scale 0.
        if (rem >= 5) ++unscaled;
        if (rem <= -5) --unscaled;
        --scale;
    }
    while (scale < toScale) {
        unscaled *= 10;
        ++scale;
    }
    __int128 limit = 1;
    // Precision p allows magnitudes below 10^p: with p = 5 and scale 2, 999.99 fits and 1000.00
    // fails.
    for (int k = 0; k < toPrec; ++k) limit *= 10;
    if (unscaled >= limit || unscaled <= -limit) {
        if (to.type == SqlType::Money || to.type == SqlType::SmallMoney)
            raise(8115, 16, 4,
                  "Arithmetic overflow error converting expression to data type " + typeName(to.type) + ".");
        raise(8115, 16, 8, "Arithmetic overflow error converting " + fromName + " to data type numeric.");
    }
    return Decimal{unscaled, static_cast<uint8_t>(scale)};
}

}  // namespace standin::sql
