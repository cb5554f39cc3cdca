#include "data/modMaster_S_Decimal.h"

namespace {

// Inputs are unsigned canonical texts with no leading zeros, so a longer integer part is the
// larger one, and for equal lengths digit order is numeric order. Fractions are right-padded to
// equal length: "0.5" against "0.45" compares "50" with "45".
int compareMagnitude(const QString& a, const QString& b) {
    const qsizetype pa = a.indexOf(QLatin1Char('.'));
    const qsizetype pb = b.indexOf(QLatin1Char('.'));
    const QString ia = pa < 0 ? a : a.left(pa);
    const QString ib = pb < 0 ? b : b.left(pb);
    if (ia.size() != ib.size()) return ia.size() < ib.size() ? -1 : 1;
    if (const int c = ia.compare(ib); c != 0) return c < 0 ? -1 : 1;
    QString fa = pa < 0 ? QString() : a.mid(pa + 1);
    QString fb = pb < 0 ? QString() : b.mid(pb + 1);
    const qsizetype n = std::max(fa.size(), fb.size());
    fa = fa.leftJustified(n, QLatin1Char('0'));
    fb = fb.leftJustified(n, QLatin1Char('0'));
    const int c = fa.compare(fb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<QString> F_PlainDecimal(const QString& strText) {
    QString t;
    // Commas and blanks are dropped anywhere, not only between groups, so "1 2,3" reads as 123.
    for (const QChar ch : strText) {
        if (ch != QLatin1Char(',') && ch != QLatin1Char(' ')) t += ch;
    }
    bool negative = false;
    // Only one leading sign is taken; a second sign fails in the digit loop.
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    QString integer;
    QString fraction;
    bool point = false;
    bool anyDigit = false;
    for (const QChar ch : t) {
        // A second point falls to the else branch and fails the text.
        if (ch == QLatin1Char('.') && !point) {
            point = true;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            anyDigit = true;
            (point ? fraction : integer) += ch;
        } else {
            return std::nullopt;
        }
    }
    // "", "-" and "." have no digit and fail. ".5" gives "0.5" and "5." gives "5".
    if (!anyDigit) return std::nullopt;
    while (integer.startsWith(QLatin1Char('0'))) integer.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (integer.isEmpty()) integer = QStringLiteral("0");
    QString out = integer;
    if (!fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    // "-0.000" trims to "0", which stays unsigned.
    if (negative && out != QLatin1String("0")) out.prepend(QLatin1Char('-'));
    return out;
}

// "0.0012" gives 2 and "0" gives 0; trailing integer zeros count, so "1200" gives 4.
int F_SignificantDigits(const QString& strCanonical) {
    QString digits = strCanonical;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    return int(digits.size());
}

int F_CompareDecimal(const QString& a, const QString& b) {
    const bool na = a.startsWith(QLatin1Char('-'));
    const bool nb = b.startsWith(QLatin1Char('-'));
    // Different signs decide at once. Canonical zero has no sign, so -0.1 < 0 < 0.1 holds.
    if (na != nb) return na ? -1 : 1;
    const int c = compareMagnitude(na ? a.mid(1) : a, nb ? b.mid(1) : b);
    // For two negatives, the larger magnitude is the smaller number.
    return na ? -c : c;
}

QString F_RoundDecimal(const QString& strCanonical) {
    const bool negative = strCanonical.startsWith(QLatin1Char('-'));
    QString t = negative ? strCanonical.mid(1) : strCanonical;
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    if (p < 0) return strCanonical;
    // Only the first fractional digit decides. A canonical point is always followed by a digit:
    // "2.5" gives 3, "-2.5" gives -3 and "2.49" gives 2.
    const bool up = t.at(p + 1) >= QLatin1Char('5');
    QString integer = t.left(p);
    if (up) {
        qsizetype i = integer.size() - 1;
        while (i >= 0 && integer.at(i) == QLatin1Char('9')) integer[i--] = QLatin1Char('0');
        if (i < 0)
            integer.prepend(QLatin1Char('1'));
        else
            integer[i] = QChar(integer.at(i).unicode() + 1);
    }
    // -0.4 rounds to "0", which stays unsigned.
    if (negative && integer != QLatin1String("0")) integer.prepend(QLatin1Char('-'));
    return integer;
}

QString F_GroupThousands(const QString& strInteger) {
    const bool negative = strInteger.startsWith(QLatin1Char('-'));
    QString digits = negative ? strInteger.mid(1) : strInteger;
    // Commas go in from the right every three digits: for "1234567" they go in at 4 and then at 1.
    // The test i > 0 keeps a comma off the front of "123456".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}
