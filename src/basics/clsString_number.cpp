// Reading the leading number of a typed text, as the program's Val-style
// conversion does it: blanks anywhere are ignored, reading stops at the first
// character that cannot continue the number.
#include "basics/clsString.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// These are the blanks F_StrToNumber drops. CR is not among them, so "1\r2" stops reading at the
// CR and gives 1.
bool isBlank(QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n'); }

bool isDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

// Gives -1 for a non-digit or for a digit not below base. For example, "8" in base 8 gives -1,
// which ends the read.
int digitValue(QChar ch, int base) {
    int value = -1;
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

// Hexadecimal and octal values up to 32 bits; larger ones overflow.
std::optional<double> readRadix(const QString& text, qsizetype pos, int base) {
    // The 64-bit sum is checked after every digit. One step past 0xFFFFFFFF is at most 0xFFFFFFFF
    // * 16 + 15, which still fits, so the check never misses a wrapped value.
    quint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text.at(pos), base);
        if (digit < 0) break;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // "&H" with no digits reads as 0. "&HFFFFFFFF" gives 4294967295, never a negative value.
    return static_cast<double>(value);
}

// Copies the number's sign, digits, point and exponent into an ASCII string and lets
// std::from_chars read it. Anything after the number is ignored.
std::optional<double> readDecimal(const QString& text) {
    std::string number;
    qsizetype pos = 0;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        // A "+" sign is read but not copied, since it changes nothing.
        if (text.at(pos) == QLatin1Char('-')) number += '-';
        ++pos;
    }
    bool anyDigit = false;
    // Counts digits from the first nonzero one: "0012.5" gives 2. Together with the exponent, this
    // tells overflow from underflow below.
    long long integerDigits = 0;  // significant digits before the point
    bool nonZero = false;
    std::string mantissa;
    for (; pos < text.size() && isDigit(text.at(pos)); ++pos) {
        anyDigit = true;
        const char d = static_cast<char>(text.at(pos).unicode());
        if (d != '0') nonZero = true;
        if (nonZero) ++integerDigits;
        mantissa += d;
    }
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        mantissa += '.';
        for (++pos; pos < text.size() && isDigit(text.at(pos)); ++pos) {
            anyDigit = true;
            if (text.at(pos) != QLatin1Char('0')) nonZero = true;
            mantissa += static_cast<char>(text.at(pos).unicode());
        }
    }
    // Text with no digits at all reads as 0, for example "-", "." or "abc".
    if (!anyDigit) return 0.0;
    number += mantissa;

    long long exponent = 0;
    // toUpper accepts "e" and "d" too. The mark itself is never copied; a plain "e" is written
    // instead, since from_chars knows no "D".
    const QChar mark = pos < text.size() ? text.at(pos).toUpper() : QChar();
    if (mark == QLatin1Char('E') || mark == QLatin1Char('D')) {
        qsizetype epos = pos + 1;
        bool negative = false;
        if (epos < text.size() && (text.at(epos) == QLatin1Char('+') || text.at(epos) == QLatin1Char('-'))) {
            negative = text.at(epos) == QLatin1Char('-');
            ++epos;
        }
        bool anyExpDigit = false;
        for (; epos < text.size() && isDigit(text.at(epos)); ++epos) {
            anyExpDigit = true;
            // Far beyond any double's range; capping keeps the count from wrapping.
            if (exponent < 100000) exponent = exponent * 10 + (text.at(epos).unicode() - u'0');
        }
        // An exponent mark without digits ("1E") is left out, and the mantissa alone is read,
        // giving 1.
        if (anyExpDigit) {
            if (negative) exponent = -exponent;
            number += 'e' + std::to_string(exponent);
        }
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // from_chars reports out of range both for huge and for tiny values. "1E400" gives 1 + 400 > 0
    // and overflows. "0.001E-400" gives 0 - 400 and reads as 0. "0.5E309" gives 0 + 309 and
    // overflows.
    if (error == std::errc::result_out_of_range) {
        // Out of range both ways: only a large magnitude is an overflow, a tiny one reads as 0.
        if (nonZero && integerDigits + exponent > 0) return std::nullopt;
        return 0.0;
    }
    // Any other parse error reads as 0.
    if (error != std::errc()) return 0.0;
    if (std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace

// Commas and blanks are removed everywhere before reading. So "1 234,5" reads as 12345, "- 5" as
// -5, and "& h1f" as 31.
NumberOrText clsString::F_StrToNumber(const QString& strStr) const {
    const QString trimmed = trimSpaces(strStr);
    QString text;
    text.reserve(trimmed.size());
    for (const QChar ch : trimmed) {
        if (ch != QLatin1Char(',') && !isBlank(ch)) text += ch;
    }

    std::optional<double> value;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        value = readRadix(text, 2, 16);
    else if (text.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        value = readRadix(text, 2, 8);
    else
        value = readDecimal(text);

    // On overflow, the trimmed input is handed back with its commas and blanks still in it.
    if (!value) return NumberOrText{std::nullopt, trimmed};
    return NumberOrText{*value, QString()};
}
