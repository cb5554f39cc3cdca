// Exact arithmetic on decimal, numeric and money values. Products and scaled
// dividends of two 38-digit numbers need up to 77 digits, so the work is done
// on 256-bit magnitudes.
#include "sql/DecimalNumber.h"

#include "sql/Errors.h"
#include "sql/Values.h"

#include <cstdio>
#include <cstdlib>

namespace standin::sql {

namespace {
using u128 = unsigned __int128;

// An unsigned 256-bit number, least significant word first.
struct U256 {
    // Four 64-bit words with w[0] lowest hold magnitudes up to 2^256 - 1; the callers keep signs
    // separately.
    uint64_t w[4] = {0, 0, 0, 0};

    // Widens a 128-bit value, leaving the top two words zero.
    static U256 of(u128 v) {
        U256 r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    // True when the value can be narrowed back to u128 through low().
    bool fits128() const { return w[2] == 0 && w[3] == 0; }
    u128 low() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
    bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }

    // false on overflow
    bool mulSmall(uint64_t m) {
        // Multiplies in place word by word, carrying the high half of each 128-bit partial product
        // into the next word. A carry left over after the top word is the overflow it reports.
        u128 carry = 0;
        for (auto& x : w) {
            const u128 t = static_cast<u128>(x) * m + carry;
            x = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        return carry == 0;
    }
    // Multiplies by ten n times and stops at the first overflow, leaving the partial product in
    // place.
    bool mulPow10(int n) {
        for (; n > 0; --n)
            if (!mulSmall(10)) return false;
        return true;
    }
    // Returns the remainder.
    u128 divmod(u128 d) {
        // Long division bit by bit from bit 255 down: the running remainder gains one bit per
        // step, and a quotient bit is set whenever the divisor fits. The quotient replaces the
        // value, so x.divmod(10) both returns the last digit and drops it.
        U256 q;
        u128 rem = 0;
        for (int bit = 255; bit >= 0; --bit) {
            rem = (rem << 1) | ((w[bit / 64] >> (bit % 64)) & 1);
            if (rem >= d) {
                rem -= d;
                q.w[bit / 64] |= uint64_t{1} << (bit % 64);
            }
        }
        *this = q;
        return rem;
    }
    // Adds a and ripples the carry upward, stopping as soon as no carry remains. It returns false
    // only when the carry runs off the top word.
    bool addSmall(uint64_t a) {
        for (auto& x : w) {
            const u128 t = static_cast<u128>(x) + a;
            x = static_cast<uint64_t>(t);
            a = static_cast<uint64_t>(t >> 64);
            if (!a) return true;
        }
        return a == 0;
    }
    // Compares from the most significant word down, giving -1, 0 or 1.
    int compare(const U256& o) const {
        for (int i = 3; i >= 0; --i)
            if (w[i] != o.w[i]) return w[i] < o.w[i] ? -1 : 1;
        return 0;
    }
    U256 plus(const U256& o) const {
        U256 r;
        u128 carry = 0;
        // Any carry out of the top word is dropped.
        for (int i = 0; i < 4; ++i) {
            const u128 t = static_cast<u128>(w[i]) + o.w[i] + carry;
            r.w[i] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        return r;
    }
    U256 minus(const U256& o) const {  // *this >= o
        U256 r;
        uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const u128 t = static_cast<u128>(w[i]) - o.w[i] - borrow;
            r.w[i] = static_cast<uint64_t>(t);
            // A wrapped difference has its high half set, and that becomes the borrow for the next
            // word.
            borrow = (t >> 64) ? 1 : 0;
        }
        return r;
    }
};

// Schoolbook product of two 128-bit values split into 64-bit halves; a 256-bit result cannot
// overflow. mid and high gather each column's low halves plus the carries from below, and each sum
// stays under 2^66, so a u128 holds it.
U256 product(u128 a, u128 b) {
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    U256 r;
    const u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
    const u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
    r.w[0] = static_cast<uint64_t>(p00);
    u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    r.w[1] = static_cast<uint64_t>(mid);
    u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<uint64_t>(p11);
    r.w[2] = static_cast<uint64_t>(high);
    r.w[3] = static_cast<uint64_t>((high >> 64) + (p11 >> 64));
    return r;
}

// Converts to unsigned before negating, so the most negative __int128 also yields its magnitude.
u128 magnitude(__int128 v) { return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v); }

// Money results name their type with state 4; all other results are reported as numeric with state
// 8.
[[noreturn]] void arithmeticOverflow(const ColumnType& result) {
    const bool money = result.type == SqlType::Money || result.type == SqlType::SmallMoney;
    raise(8115, 16, money ? 4 : 8,
          std::string("Arithmetic overflow error converting expression to data type ") +
              (money ? typeName(result.type) : std::string("numeric")) + ".");
}

// Money and smallmoney always carry four places; other types use their declared scale.
int resultScale(const ColumnType& t) { return t.type == SqlType::Money || t.type == SqlType::SmallMoney ? 4 : t.scale; }

// Rescales a magnitude from `scale` to the result's scale and checks its range.
Decimal finish(U256 m, int scale, bool negative, const ColumnType& result, bool truncate) {
    const int rs = resultScale(result);
    if (scale > rs) {
        // Steps of at most 10^19; the last step removes the highest dropped
        // digits, and its remainder alone decides half away from zero.
        int drop = scale - rs;
        u128 rem = 0, div = 1;
        while (drop > 0) {
            const int step = drop > 19 ? 19 : drop;
            div = 1;
            for (int k = 0; k < step; ++k) div *= 10;
            rem = m.divmod(div);
            drop -= step;
        }
        // truncate skips rounding. Example: magnitude 1235000 at scale 6 going to scale 2 is
        // divided by 10^4, which leaves 123 with remainder 5000 ≥ 5000, so it rounds to 124, that
        // is 1.24.
        if (!truncate && rem >= div / 2)
            if (!m.addSmall(1)) arithmeticOverflow(result);
    } else if (scale < rs) {
        // Raising the scale multiplies by the missing powers of ten, and exceeding 256 bits is
        // reported as overflow.
        if (!m.mulPow10(rs - scale)) arithmeticOverflow(result);
    }
    if (!m.fits128()) arithmeticOverflow(result);
    const u128 v = m.low();
    // The magnitude must fit in 127 bits so that negating it still gives a valid __int128.
    if (v >> 127) arithmeticOverflow(result);
    __int128 signedValue = negative ? -static_cast<__int128>(v) : static_cast<__int128>(v);
    ColumnType fit = result;
    // A decimal result without a precision is checked against 38 digits here, rather than the 18
    // digits fitDecimal would use.
    if (fit.type != SqlType::Money && fit.type != SqlType::SmallMoney && fit.precision == 0) fit.precision = 38;
    try {
        // fitDecimal checks the precision; any SqlError it raises is replaced by this overflow so
        // that the message names the result type.
        return fitDecimal(signedValue, rs, fit, "expression");
    } catch (const SqlError&) { arithmeticOverflow(result); }
}
}  // namespace

// Decimals pass through, integers get scale 0, floats and strings are parsed, and any other value
// gives a default-constructed Decimal.
Decimal toDecimal(const Value& v) {
    if (auto p = std::get_if<Decimal>(&v.v)) return *p;
    if (auto p = std::get_if<int64_t>(&v.v)) return Decimal{*p, 0};
    if (auto p = std::get_if<double>(&v.v)) {
        // 15 significant digits, as SQL Server converts a float.
        char buf[64];
        // '%.14e' prints 15 significant digits: 0.1 becomes '1.00000000000000e-01', so digits is
        // 100000000000000 and exponent is -1 - 14 = -15. That gives scale 15, which the
        // zero-stripping loop reduces to 1 at scale 1.
        std::snprintf(buf, sizeof buf, "%.14e", *p);
        __int128 digits = 0;
        const char* c = buf;
        const bool negative = *c == '-';
        if (negative) ++c;
        for (; *c && *c != 'e'; ++c)
            if (*c >= '0' && *c <= '9') digits = digits * 10 + (*c - '0');
        // Printed text with no exponent marker was not a number, as with infinities and NaN.
        if (*c != 'e') raise(8115, 16, 8, "Arithmetic overflow error converting float to data type numeric.");
        int exponent = std::atoi(c + 1) - 14;
        int scale = 0;
        if (exponent >= 0) {
            // Fifteen digits plus at most 23 zeros keep the value within 38 digits.
            if (exponent > 38 - 15)
                raise(8115, 16, 8, "Arithmetic overflow error converting float to data type numeric.");
            digits *= pow10i(exponent);
        } else {
            scale = -exponent;
            // More than 38 places are brought down to 38 through roundToScale.
            if (scale > 38) {
                digits = roundToScale(digits, scale, 38, false);
                scale = 38;
            }
        }
        while (scale > 0 && digits % 10 == 0) {
            digits /= 10;
            --scale;
        }
        return Decimal{negative ? -digits : digits, static_cast<uint8_t>(scale)};
    }
    if (auto p = std::get_if<std::string>(&v.v)) {
        __int128 u = 0;
        int scale = 0;
        // Strings are parsed without money symbols; any text that does not parse raises 8114.
        if (parseExactNumber(*p, u, scale, false)) return Decimal{u, static_cast<uint8_t>(scale)};
        raise(8114, 16, 5, "Error converting data type varchar to numeric.");
    }
    return {};
}

Decimal decimalArithmetic(char op, const Decimal& a, const Decimal& b, const ColumnType& result) {
    const bool money = result.type == SqlType::Money || result.type == SqlType::SmallMoney;
    const u128 ma = magnitude(a.unscaled), mb = magnitude(b.unscaled);
    const bool na = a.unscaled < 0, nb = b.unscaled < 0;
    switch (op) {
        case '+':
        case '-': {
            // Both operands are brought to the larger scale, and subtraction flips the sign of b,
            // so both operators become an addition of signed magnitudes.
            const int s = a.scale > b.scale ? a.scale : b.scale;
            U256 x = U256::of(ma), y = U256::of(mb);
            x.mulPow10(s - a.scale);
            y.mulPow10(s - b.scale);
            const bool yNeg = op == '-' ? !nb : nb;
            // Same signs add the magnitudes; different signs subtract the smaller from the larger
            // and take the larger's sign. For 1.5 - 2.25: s = 2, x = 150, and y = 225 marked
            // negative, which gives 225 - 150 = 75 negative, that is -0.75.
            if (na == yNeg) return finish(x.plus(y), s, na, result, false);
            const int c = x.compare(y);
            // Equal magnitudes with opposite signs give a zero that is never negative.
            if (c == 0) return finish(U256{}, s, false, result, false);
            return c > 0 ? finish(x.minus(y), s, na, result, false) : finish(y.minus(x), s, yNeg, result, false);
        }
        case '*':
            // Scales add, so 1.5 × 0.25 gives 375 at scale 3. A zero operand keeps the sign
            // positive.
            return finish(product(ma, mb), a.scale + b.scale, na != nb && ma && mb, result, false);
        case '/': {
            if (mb == 0) divideByZero();
            // q = a / b at the result scale: a * 10^(rs + sb - sa) / b.
            const int k = resultScale(result) + b.scale - a.scale;
            // Example: 1.00 / 3 with result scale 6 gives k = 6 + 0 - 2 = 4, so 100 becomes
            // 1,000,000 and the quotient is 333333, that is 0.333333.
            U256 x = U256::of(ma);
            if (k >= 0) {
                if (!x.mulPow10(k)) arithmeticOverflow(result);
            } else {
                // A negative k drops low digits of a, truncating them before the division.
                for (int j = -k; j > 0; --j) x.divmod(10);
            }
            // Money rounds its quotient to four places; decimal division truncates.
            U256 q = x;
            const u128 rem = q.divmod(mb);
            // rem ≥ mb - mb/2 means the remainder is at least half of mb, rounded up: for mb = 3,
            // a remainder of 2 rounds up and 1 does not.
            if (money && rem >= mb - mb / 2) q.addSmall(1);
            // finish receives a quotient already at the result scale, with truncate set so it is
            // not rounded a second time.
            return finish(q, resultScale(result), na != nb && !q.isZero(), result, true);
        }
        case '%': {
            if (mb == 0) divideByZero();
            const int s = a.scale > b.scale ? a.scale : b.scale;
            U256 x = U256::of(ma), y = U256::of(mb);
            // After scaling, the divisor must fit in 128 bits because divmod takes a u128.
            if (!x.mulPow10(s - a.scale) || !y.mulPow10(s - b.scale) || !y.fits128()) arithmeticOverflow(result);
            const u128 rem = x.divmod(y.low());
            // The remainder takes the dividend's sign, and a zero remainder stays positive: -7.5 %
            // 2 aligns to 75 and 20 at scale 1 and gives -1.5.
            return finish(U256::of(rem), s, na && rem, result, false);
        }
        default:
            break;
    }
    // Any other operator raises syntax error 102 naming it.
    raise(102, 15, 1, std::string("Incorrect syntax near '") + op + "'.");
}

Decimal decimalRound(const Decimal& d, int places, bool truncate, const ColumnType& result) {
    // Rounding to as many places as the value already has, or more, changes nothing.
    if (places >= d.scale) return d;
    const int drop = d.scale - places;
    // Dropping more than 38 digits leaves zero at the original scale.
    if (drop > 38) return Decimal{0, d.scale};
    const __int128 q = roundToScale(d.unscaled, d.scale, places, truncate);
    // The rounded value is multiplied back by 10^drop, so the original scale is kept: with drop 2,
    // a rounded 123 becomes 12300 at scale 4, that is 1.2300.
    U256 m = U256::of(magnitude(q));
    if (!m.mulPow10(drop)) arithmeticOverflow(result);
    return finish(m, d.scale, q < 0, result, false);
}

}  // namespace standin::sql
