// How stored values are shown in the fields and the list, and how fields and
// loaded values become SQL literals.
#include "basics/clsString.h"
#include "connection/AdoTypeMap.h"
#include "connection/AdoValueText.h"
#include "data/modMaster_S.h"
#include "data/modMaster_S_Decimal.h"

#include <QDateTime>

namespace {

// Fields show one line, so CR and LF are removed, not replaced: "a\r\nb" shows as "ab".
QString withoutLineBreaks(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString guidLiteral(const QString& text) {
    QString t = text.trimmed();
    // Braces are removed only as a pair, and the rest goes out as a quoted text.
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'))) t = t.mid(1, t.size() - 2);
    return F_QuoteText(t);
}

// A double written with the shortest text that reads back to it, in
// exponent form below 1E-4 or from 1E+15 on.
QString doubleText(double value) { return F_DoubleText(value); }

QString textLiteral(const typColumn& col, const QString& text) {
    // The three wide-character ADO types get Unicode quoting; every other type gets Ansi quoting.
    return F_QuoteText(text, F_IsUnicodeType(col.intAdoType) ? TextLiteral::Unicode : TextLiteral::Ansi);
}

// Every digit survives: exact texts keep what a double would round away.
QString numericLiteral(const QString& text) {
    // A text with more than 15 significant digits goes out in its exact canonical form, so
    // "12345678901234567" keeps all 17 digits.
    if (const auto plain = F_PlainDecimal(text); plain && F_SignificantDigits(*plain) > 15) return *plain;
    const NumberOrText n = clsString().F_StrToNumber(text);
    // Up to 15 significant digits fit in a double, so the text is written back through doubleText.
    if (n.isNumber()) return doubleText(*n.number);
    // Overflowing texts go to the server quoted, so that nothing in them can end the literal.
    return F_QuoteText(n.text);
}

QString dateTimeLiteral(const QDateTime& value) { return F_QuoteText(F_GeneralDateWithMs(value.date(), value.time())); }

}  // namespace

bool F_IsUnicodeType(int intAdoType) {
    return intAdoType == AdoType::WChar || intAdoType == AdoType::VarWChar || intAdoType == AdoType::LongVarWChar;
}

FieldValue F_DisplayForm(const typColumn& col, const QVariant& value, bool blnComma) {
    // Unsupported columns and NULL values give an empty text with null set.
    if (col.intInputClass == InputClass::Unsupported || !value.isValid() || value.isNull()) return {QString(), true};
    if (col.intInputClass == InputClass::Numeric) {
        if (col.intAdoType == AdoType::Boolean)
            return {value.toBool() ? QStringLiteral("1") : QStringLiteral("0"), false};
        // With blnComma, numbers other than GUIDs are rounded to whole numbers and grouped, so
        // "1234567.5" shows as "1,234,568". Doubles and floats are first written with no decimals
        // by QString::number, which does the rounding itself.
        if (blnComma && col.intAdoType != AdoType::Guid) {
            QString text = F_ValueText(value);
            if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                text = QString::number(value.toDouble(), 'f', 0);
            // A text that is not a plain decimal falls through to the unformatted value.
            if (const auto plain = F_PlainDecimal(text)) return {F_GroupThousands(F_RoundDecimal(*plain)), false};
        }
    }
    return {withoutLineBreaks(F_ValueText(value)), false};
}

QString F_ListCellText(const typColumn& col, const QVariant& value) {
    if (col.intInputClass == InputClass::Unsupported) return QStringLiteral("未対応");
    if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
    if (col.intAdoType == AdoType::Boolean) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return F_ValueText(value);
}

QString F_SqlLiteral(const typColumn& col, const QString& strText) {
    switch (col.intInputClass) {
        case InputClass::Text:
            return textLiteral(col, strText);
        case InputClass::DateTime:
            // A parsable date-time is rewritten as yyyy/MM/dd H:mm:ss[.fff]; anything else is
            // quoted as typed.
            if (const auto dt = F_ParseDateTime(strText)) return F_QuoteText(F_GeneralDateWithMs(dt->date, dt->time));
            return F_QuoteText(strText);
        case InputClass::Numeric:
            if (col.intAdoType == AdoType::Guid) return guidLiteral(strText);
            return numericLiteral(strText);
        default:
            // Other input classes have no literal and give "".
            return {};
    }
}

QString F_ValueLiteral(const typColumn& col, const QVariant& value) {
    switch (col.intInputClass) {
        case InputClass::Text:
            return textLiteral(col, value.toString());
        case InputClass::DateTime:
            // A QDateTime keeps its milliseconds exactly; other values go through their text.
            if (value.typeId() == QMetaType::QDateTime) return dateTimeLiteral(value.toDateTime());
            return F_SqlLiteral(col, value.toString());
        case InputClass::Numeric:
            switch (value.typeId()) {
                case QMetaType::Bool:
                    return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                case QMetaType::Double:
                    return F_DoubleText(value.toDouble());
                case QMetaType::Float:
                    // Floats are written by F_SingleText, not widened to double.
                    return F_SingleText(value.toFloat());
                case QMetaType::Int:
                case QMetaType::LongLong:
                    return QString::number(value.toLongLong());
                default:
                    if (col.intAdoType == AdoType::Guid) return guidLiteral(value.toString());
                    // Other value types, such as decimal texts, go out in canonical form with
                    // every digit kept.
                    if (const auto plain = F_PlainDecimal(value.toString())) return *plain;
                    return F_SqlLiteral(col, value.toString());
            }
        default:
            return {};
    }
}

QString F_FieldLiteral(const typColumn& col, const FieldValue& field) {
    if (field.null) return QStringLiteral("NULL");
    // A field that still holds a non-null value as read uses that exact value. Otherwise the typed
    // text is converted.
    if (field.read.isValid() && !field.read.isNull()) return F_ValueLiteral(col, field.read);
    return F_SqlLiteral(col, field.text);
}
