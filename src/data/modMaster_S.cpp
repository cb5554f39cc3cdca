// What a field accepts and when a value is refused.
#include "data/modMaster_S.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "connection/AdoTypeMap.h"
#include "data/modMaster_S_Decimal.h"

#include <QRegularExpression>

namespace {

bool isDigit(char32_t ch) { return ch >= U'0' && ch <= U'9'; }

bool isHex(char32_t ch) { return isDigit(ch) || (ch >= U'a' && ch <= U'f') || (ch >= U'A' && ch <= U'F'); }

// Double and Single are the only types whose keys and hints allow an exponent.
bool isFloatingType(int adoType) { return adoType == AdoType::Double || adoType == AdoType::Single; }

// The width of a text column is the server's limit: characters for the
// Unicode types, bytes of code page 932 for the others.
qsizetype textLength(const typColumn& col, const QString& text) {
    return F_IsUnicodeType(col.intAdoType) ? text.size() : cp932ByteLength(text);
}

// Bounds of an integer column type, with the warning for each side; the texts are UTF-8 and are
// converted when returned.
struct Range {
    double max;
    double min;
    const char* maxWarning;
    const char* minWarning;
};

// Only the tiny, small and plain integer types have a range here. Other types return nothing and
// pass, while money is checked apart.
std::optional<Range> rangeOf(int adoType) {
    switch (adoType) {
        case AdoType::TinyInt:
        case AdoType::UnsignedTinyInt:
            return Range{255, 0, "このカラムの最大値は 255 です！", "このカラムの最小値は 0 です！"};
        case AdoType::SmallInt:
            return Range{32767, -32768, "このカラムの最大値は 32,767 です！", "このカラムの最小値は -32,768 です！"};
        case AdoType::Integer:
            return Range{2147483647.0, -2147483648.0, "このカラムの最大値は 2,147,483,647 です！",
                         "このカラムの最小値は -2,147,483,648 です！"};
        default:
            return std::nullopt;
    }
}

// Money is compared exactly: the type's real limits, not a 15-digit rounding.
QString moneyRangeWarning(const QString& text) {
    static const QString kMax = QStringLiteral("922337203685477.5807");
    static const QString kMin = QStringLiteral("-922337203685477.5808");
    // A text that F_PlainDecimal turns into a plain decimal is compared digit by digit with the
    // limits, so 922337203685477.5808 gets the maximum warning.
    if (const auto plain = F_PlainDecimal(text)) {
        if (F_CompareDecimal(*plain, kMax) > 0) return kMoneyMaxWarning;
        if (F_CompareDecimal(*plain, kMin) < 0) return kMoneyMinWarning;
        return {};
    }
    // Other texts fall back to a double. One that does not read as a number is judged by its sign:
    // a leading minus gives the minimum warning, anything else the maximum.
    const NumberOrText n = clsString().F_StrToNumber(text);
    if (!n.isNumber()) return text.trimmed().startsWith(QLatin1Char('-')) ? kMoneyMinWarning : kMoneyMaxWarning;
    if (*n.number > 922337203685477.5807) return kMoneyMaxWarning;
    if (*n.number < -922337203685477.5808) return kMoneyMinWarning;
    return {};
}

QString rangeWarning(const typColumn& col, const QString& text) {
    if (col.intAdoType == AdoType::Currency) return moneyRangeWarning(text);
    const auto range = rangeOf(col.intAdoType);
    if (!range) return {};
    const NumberOrText n = clsString().F_StrToNumber(text);
    // A text that does not read as a number is taken as too small when it starts with a minus, and
    // too large otherwise. On a SmallInt, "40000" gets the maximum warning and "-40000" the
    // minimum.
    const bool negative = n.isNumber() ? *n.number < 0 : text.trimmed().startsWith(QLatin1Char('-'));
    if (n.isNumber() ? *n.number > range->max : !negative) return QString::fromUtf8(range->maxWarning);
    if (n.isNumber() ? *n.number < range->min : negative) return QString::fromUtf8(range->minWarning);
    return {};
}

}  // namespace

bool F_IsNumberText(const QString& strText) {
    // Allows spaces around, an optional sign, then either digits with commas after the first digit
    // and an optional fraction, or a bare fraction, then an optional exponent. " -.5e3 " and
    // "1,234.5" pass; "," and "1e" fail.
    static const QRegularExpression re(
        QStringLiteral("^ *[+-]?(?:\\d[\\d,]*(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)? *$"));
    return re.match(strText).hasMatch();
}

bool F_IsGuidText(const QString& strText) {
    // The first group captures an opening brace, and the conditional then requires the closing
    // one, so a brace alone fails.
    static const QRegularExpression re(QStringLiteral(
        "^ *(\\{)?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}(?(1)\\}) *$"));
    return re.match(strText).hasMatch();
}

bool F_KeyAllowed(const typColumn& col, char32_t ch) {
    // A carriage return is refused in every class, text columns included.
    if (ch == 13) return false;
    switch (col.intInputClass) {
        case InputClass::DateTime:
            // "." starts the milliseconds.
            return isDigit(ch) || ch == 8 || ch == U'/' || ch == U':' || ch == U' ' || ch == U'-' || ch == U'.';
        case InputClass::Numeric:
            // A GUID is written with hexadecimal digits and braces.
            if (col.intAdoType == AdoType::Guid) return isHex(ch) || ch == 8 || ch == U'-' || ch == U'{' || ch == U'}';
            // Floating-point values may need an exponent (1.5E+300).
            if (isFloatingType(col.intAdoType) && (ch == U'E' || ch == U'e' || ch == U'+')) return true;
            // 8 is backspace, let through so a character can be removed. Only the character set is
            // filtered here; F_FormOK later decides whether the order makes a number.
            return isDigit(ch) || ch == 8 || ch == U',' || ch == U'-' || ch == U'.';
        default:
            // Text and unsupported columns take any key but carriage return.
            return true;
    }
}

bool F_FormOK(const typColumn& col, const QString& strText) {
    switch (col.intInputClass) {
        case InputClass::DateTime:
            return F_ParseDateTime(strText).has_value();
        case InputClass::Numeric:
            if (col.intAdoType == AdoType::Guid) return F_IsGuidText(strText);
            return F_IsNumberText(strText);
        default:
            return true;
    }
}

QString F_FormHint(const typColumn& col) {
    switch (col.intInputClass) {
        case InputClass::DateTime:
            return QStringLiteral(
                "日付時刻として読めません。2024/01/05 9:05:00.997 や 20240105090500 "
                "(yyyymmddhhmmss) の形で入力して下さい。");
        case InputClass::Numeric:
            if (col.intAdoType == AdoType::Guid)
                return QStringLiteral(
                    "uniqueidentifier として読めません。6F9619FF-8B86-D011-B42D-00C04FC964FF "
                    "の形で入力して下さい。");
            if (isFloatingType(col.intAdoType))
                return QStringLiteral("数値として読めません。-1,234.5 や 1.5E+300 の形で入力して下さい。");
            return QStringLiteral("数値として読めません。-1,234.5 の形で入力して下さい。");
        default:
            return {};
    }
}

FieldCheck F_CheckField(const typColumn& col, const QString& strText) {
    // An empty field passes here; whether it may stay empty is F_ExecutionCheck's rule.
    if (strText.isEmpty()) return {};
    // The tests run in order and the first refusal wins: length, then form, then range, so the
    // range test only sees text that reads as a number.
    if (textLength(col, strText) > col.intInputWidth) return {false, kTooLongWarning, {}};
    if (!F_FormOK(col, strText)) return {false, QString(), F_FormHint(col)};
    if (col.intInputClass == InputClass::Numeric) {
        if (QString warning = rangeWarning(col, strText); !warning.isEmpty()) return {false, warning, {}};
    }
    return {};
}

ExecCheck F_ExecutionCheck(std::span<const typColumn> cols, std::span<const FieldValue> fields) {
    // Runs to the shorter of the two spans and returns at the first failing column; later columns
    // are not checked.
    for (size_t i = 0; i < cols.size() && i < fields.size(); ++i) {
        const typColumn& col = cols[i];
        const FieldValue& field = fields[i];
        if (col.blnIdentity) continue;
        const int index = int(i);
        // An empty field is refused unless its column is nullable and the field is set NULL. With
        // a nullable column and text "", null true passes and null false is refused.
        if ((!col.blnNullable || !field.null) && field.text.isEmpty())
            return {index, col.strName + QStringLiteral(" の値を正しく入力して下さい！"), {}};
        // A field that still holds its read value skips the form test, since statements take that
        // value and not the shown text.
        if (!field.null && !field.read.isValid() && !F_FormOK(col, field.text))
            return {index, QString(), F_FormHint(col)};
        // A key column is refused as NULL even when the column itself is nullable.
        if (col.blnPrimaryKey) {
            if (field.null)
                return {index, col.strName + QStringLiteral(" はプライマリーキーなので NULL にはできません。"), {}};
            if (field.text.isEmpty())
                return {index, col.strName + QStringLiteral(" はプライマリーキーなので正しく入力して下さい。"), {}};
        }
    }
    return {};
}
