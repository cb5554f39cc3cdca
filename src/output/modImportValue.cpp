#include "output/modImportValue.h"

#include "basics/clsString.h"
#include "catalogue/modValueRule.h"

#include <cmath>

namespace {

// The number forms are scanned by hand: they are asked for every field of a
// file, where a regular expression costs more than the rest of the row.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

qsizetype skipDigits(QStringView t, qsizetype i) {
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    return i;
}

qsizetype skipSign(QStringView t, qsizetype i) { return i < t.size() && (t[i] == u'+' || t[i] == u'-') ? i + 1 : i; }

// [+-]?\d+ with blnPoint false, [+-]?(\d+\.?\d*|\.\d+) with it: the position
// after it, or -1.
qsizetype afterMantissa(QStringView t, bool blnPoint) {
    const qsizetype start = skipSign(t, 0);
    const qsizetype whole = skipDigits(t, start);
    if (!blnPoint) return whole > start ? whole : -1;
    if (whole > start) return whole < t.size() && t[whole] == u'.' ? skipDigits(t, whole + 1) : whole;
    if (start < t.size() && t[start] == u'.') {
        const qsizetype fraction = skipDigits(t, start + 1);
        if (fraction > start + 1) return fraction;
    }
    return -1;
}

// ([eE][+-]?\d+)? from i.
qsizetype afterExponent(QStringView t, qsizetype i) {
    if (i < 0 || i == t.size() || (t[i] != u'E' && t[i] != u'e')) return i;
    const qsizetype digits = skipSign(t, i + 1);
    const qsizetype end = skipDigits(t, digits);
    return end > digits ? end : -1;
}

// The number's magnitude beyond the type's largest; a number too small for
// it is not, since the server rounds it to zero.
bool beyondFloat(const QString& text, double max) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok && value == 0.0) return false;
    return !ok || !std::isfinite(value) || std::fabs(value) > max;
}

// 8-4-4-4-12 hexadecimal digits, in braces or not: the text without the
// braces, or "" when it is not such a text. The server would read the first
// 36 characters of a longer text and drop the rest.
QString guidText(const QString& text) {
    QStringView t(text);
    if (t.startsWith(u'{') != t.endsWith(u'}')) return QString();
    if (t.startsWith(u'{')) t = t.sliced(1, t.size() - 2);
    if (t.size() != 36) return QString();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != u'-' : !isHexDigit(t[i])) return QString();
    }
    return t.toString();
}

}  // namespace

bool F_ImportFills(const ImportColumn& column) {
    return F_GetValueRule(column.field.type.type).form != ValueForm::Unsupported;
}

ImportNumber F_ImportNumberText(const QString& strText, int intAdoType) {
    const ValueRule rule = F_GetValueRule(intAdoType);
    QString text = trimSpaces(strText);
    qsizetype end = -1;
    switch (rule.form) {
        case ValueForm::WholeNumber:
            end = afterMantissa(text, false);
            break;
        case ValueForm::ExactNumber:
            end = afterMantissa(text, true);
            break;
        case ValueForm::FloatNumber:
            end = afterExponent(text, afterMantissa(text, true));
            break;
        default:
            break;
    }
    if (end < 0 || end != text.size()) return {QString(), ImportValueFault::Unreadable};
    if (text.startsWith(u'+')) text.remove(0, 1);
    if (rule.form == ValueForm::WholeNumber) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok || value < rule.lngMin || value > rule.lngMax) return {text, ImportValueFault::OutOfRange};
    } else if (rule.form == ValueForm::FloatNumber && beyondFloat(text, rule.dblMax)) {
        return {text, ImportValueFault::OutOfRange};
    }
    return {text};
}

std::optional<bool> F_ImportBit(const QString& strText) {
    const QString text = trimSpaces(strText);
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

ImportValue F_ImportValue(const ImportColumn& column, const ImportField& field, const DateReader& readDate) {
    const ValueForm form = F_GetValueRule(column.field.type.type).form;
    if (form == ValueForm::Text) {
        if (field.text.isEmpty() && column.blnNullable && !field.quoted) return {QVariant()};
        return {QVariant(field.text)};
    }
    // No number, date or bit is empty: an empty field stands for NULL, never 0 or a date.
    if (field.text.isEmpty() && form != ValueForm::Unsupported) return {QVariant()};
    switch (form) {
        case ValueForm::DateTime: {
            const auto when = readDate ? readDate(trimSpaces(field.text)) : std::nullopt;
            if (!when) return {QVariant(), ImportValueFault::Unreadable};
            return {QVariant(*when)};
        }
        case ValueForm::Bit: {
            const auto bit = F_ImportBit(field.text);
            if (!bit) return {QVariant(), ImportValueFault::Unreadable};
            return {QVariant(*bit)};
        }
        case ValueForm::Guid: {
            const QString guid = guidText(trimSpaces(field.text));
            if (guid.isEmpty()) return {QVariant(), ImportValueFault::Unreadable};
            return {QVariant(guid)};
        }
        case ValueForm::WholeNumber:
        case ValueForm::ExactNumber:
        case ValueForm::FloatNumber: {
            ImportNumber number = F_ImportNumberText(field.text, column.field.type.type);
            if (number.fault != ImportValueFault::None) return {QVariant(), number.fault};
            return {QVariant(std::move(number.text))};
        }
        default:
            return {QVariant(), ImportValueFault::Unreadable};
    }
}
