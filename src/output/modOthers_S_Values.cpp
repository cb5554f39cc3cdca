/*
 * Turns one field of a forward-read query row into output text. F_FieldColumn builds the column
 * record from the ADO field info. The three output forms share one no-value rule: NULL, or an
 * unsupported column that is not a long text. F_OutputText gives the plain text.
 * S_AppendDelimitedField wraps that text in double quotes for CSV and TXT lines, with direct paths
 * for int, long long and string values. F_InsertLiteral picks an SQL literal from the value's type
 * and the column's ADO type, then tries F_ValueLiteral, and last a Unicode-quoted text.
 */
#include "output/modOthers_S_Values.h"

#include "catalogue/modTypeTable.h"
#include "connection/AdoValueText.h"
#include "data/modMaster_S.h"

#include <QDateTime>
#include <charconv>

// The nullable flag comes from the attribute bit. S_SetColumnType works out the type and the input
// class from the ADO type, defined size, precision and scale.
typColumn F_FieldColumn(const AdoFieldInfo& info) {
    typColumn col;
    col.strName = info.name;
    col.blnNullable = (info.attributes & AdoAttr::IsNullable) != 0;
    S_SetColumnType(col, info.type.type, long(info.type.definedSize), info.type.precision, info.type.numericScale);
    return col;
}

namespace {

// Milliseconds are added only when they are not zero. When the general date text holds no ':', '
// 0:00:00' goes in first so that the fraction follows a time.
QString dateTimeText(const QDateTime& value) {
    QString text = F_GeneralDate(value.date(), value.time());
    if (const int ms = value.time().msec(); ms != 0) {
        if (!text.contains(QLatin1Char(':'))) text += QStringLiteral(" 0:00:00");
        // The milliseconds are padded to three digits with zeros, so 5 ms gives '.005' and 250 ms
        // gives '.250'.
        text += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
    }
    return text;
}

// An invalid QVariant and a null one both count as NULL.
bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool isLongText(const typColumn& col) {
    return col.intAdoType == AdoType::LongVarChar || col.intAdoType == AdoType::LongVarWChar;
}

// Unsupported columns give no value, except the long texts, which the files hold whole.
bool holdsNoValue(const typColumn& col, const QVariant& value) {
    return isNull(value) || (col.intInputClass == InputClass::Unsupported && !isLongText(col));
}

// Decides between N'...' and '...' in F_InsertLiteral. Text, the non-Unicode long type, counts
// here too.
bool isUnicodeOrLong(int adoType) {
    switch (adoType) {
        case AdoType::WChar:
        case AdoType::VarWChar:
        case AdoType::LongVarWChar:
        case AdoType::LongVarChar:
        case AdoType::Variant:
            return true;
        default:
            return false;
    }
}

// Rows are written by the million: the common cells go into the line
// without a string of their own.
void appendInteger(qint64 value, QString& out) {
    // Twenty-four chars hold any qint64 in decimal, at most 20 with the sign, so to_chars cannot
    // run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += QLatin1StringView(digits, end - digits);
}

// Text without a quote is appended whole. Otherwise each '"' is written twice, so a"b becomes
// a""b.
void appendQuoteDoubled(const QString& text, QString& out) {
    if (!text.contains(u'"')) {
        out += text;
        return;
    }
    for (const QChar ch : text) {
        if (ch == u'"') out += u'"';
        out += ch;
    }
}

}  // namespace

bool F_IsTextColumn(const typColumn& col) { return col.intInputClass == InputClass::Text || isLongText(col); }

std::optional<QString> F_OutputText(const typColumn& col, const QVariant& value) {
    if (holdsNoValue(col, value)) return std::nullopt;
    // Date-times take the form that keeps milliseconds. Every other value goes through
    // F_ValueText.
    if (value.typeId() == QMetaType::QDateTime) return dateTimeText(value.toDateTime());
    return F_ValueText(value);
}

void S_AppendDelimitedField(const typColumn& col, const QVariant& value, QString& out) {
    // No value writes nothing, not even the quotes. A NULL field is then empty between separators,
    // while an empty string gives "".
    if (holdsNoValue(col, value)) return;
    out += u'"';
    switch (value.typeId()) {
        case QMetaType::Int:
            // typeId was checked, so the stored number is read straight from the variant. Digits
            // never need quote doubling.
            appendInteger(*static_cast<const int*>(value.constData()), out);
            break;
        case QMetaType::LongLong:
            appendInteger(*static_cast<const qlonglong*>(value.constData()), out);
            break;
        case QMetaType::QString:
            appendQuoteDoubled(*static_cast<const QString*>(value.constData()), out);
            break;
        default:
            // holdsNoValue already passed, so F_OutputText gives a value here and the empty
            // fallback is not reached.
            appendQuoteDoubled(F_OutputText(col, value).value_or(QString()), out);
            break;
    }
    out += u'"';
}

QString F_InsertLiteral(const typColumn& col, const QVariant& value) {
    // Only NULL is tested here. An unsupported column's value therefore still gets a literal,
    // unlike in the text writers.
    if (isNull(value)) return QStringLiteral("NULL");
    // Bytes become 0x followed by uppercase hex: the bytes 0x0A and 0xFF give 0x0AFF.
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex().toUpper());
    // String values of uniqueidentifier, numeric and currency columns skip the quoting below and
    // go to F_ValueLiteral. Other strings get N'...' for the Unicode, long and variant types, and
    // '...' otherwise. Strings in date-time columns fall through to F_ValueLiteral as well.
    if (value.typeId() == QMetaType::QString && col.intAdoType != AdoType::Guid && col.intAdoType != AdoType::Numeric &&
        col.intAdoType != AdoType::Currency) {
        if (isUnicodeOrLong(col.intAdoType)) return F_QuoteText(value.toString(), TextLiteral::Unicode);
        if (col.intInputClass != InputClass::DateTime) return F_QuoteText(value.toString());
    }
    const QString literal = F_ValueLiteral(col, value);
    // When F_ValueLiteral gives nothing, the value's text is quoted as a Unicode literal.
    return literal.isEmpty() ? F_QuoteText(F_ValueText(value), TextLiteral::Unicode) : literal;
}
