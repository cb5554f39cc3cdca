/*
 * Gives a QVariant its default display text, choosing the form from the variant's type. Doubles
 * and floats go through shortestText, which takes the shortest scientific form from std::to_chars
 * and splits it into digits and a decimal exponent. From those it writes plain decimal text, or E
 * notation when the exponent is out of range.
 */
#include "connection/AdoValueText.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Lays out the digits that std::to_chars found shortest ("d.ddde+xx").
template <class Real>
QString shortestText(Real value) {
    // Negative zero also compares equal to 0 and prints as "0".
    if (value == 0) return QStringLiteral("0");
    // NaN and the infinities are left to QString::number.
    if (!std::isfinite(value)) return QString::number(double(value));
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view text(buffer, size_t(end - buffer));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    // The sign and the point are skipped: "-1.25e+03" gives digits "125" and exponent 3.
    for (const char ch : text.substr(0, e))
        if (ch >= '0' && ch <= '9') digits += ch;
    int exponent = 0;
    // The '+' is stepped over, because std::from_chars does not accept it.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    QString out = negative ? QStringLiteral("-") : QString();
    // 1e-05 gives "1E-05", and 1.5e300 gives "1.5E+300".
    if (exponent < -4 || exponent >= 15) {
        out += QLatin1Char(digits.front());
        if (digits.size() > 1) out += QLatin1Char('.') + QString::fromLatin1(digits.substr(1));
        out += QLatin1String(exponent < 0 ? "E-" : "E+") +
               QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
        return out;
    }
    if (exponent < 0)
        return out + QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + QString::fromLatin1(digits);
    const size_t whole = size_t(exponent) + 1;
    // 1.2e3 has digits "12" and needs 4 whole digits, so two zeros are added: "1200".
    if (digits.size() <= whole)
        return out + QString::fromLatin1(digits) + QString(qsizetype(whole - digits.size()), QLatin1Char('0'));
    // 123.45 has digits "12345" and exponent 2, so 3 digits go before the point.
    return out + QString::fromLatin1(digits.substr(0, whole)) + QLatin1Char('.') +
           QString::fromLatin1(digits.substr(whole));
}

}  // namespace

QString F_DoubleText(double value) { return shortestText(value); }

QString F_SingleText(float value) { return shortestText(value); }

QString F_ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
            return F_DoubleText(value.toDouble());
        case QMetaType::Float:
            return F_SingleText(value.toFloat());
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A time of exactly midnight leaves only the date.
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("yyyy/MM/dd"));
            if (dt.time().msec() != 0) return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
            return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        }
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        case QMetaType::QByteArray:
            // The bytes 0x0a 0xff give "0AFF".
            return QString::fromLatin1(value.toByteArray().toHex().toUpper());
        default:
            return value.toString();
    }
}
