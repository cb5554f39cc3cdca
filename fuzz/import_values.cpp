// The import's value rules on any one field, with what each promises: an
// empty field is NULL; a number is the whole text, spaces and a "+" aside,
// within its type's range; a bit is 0, 1, true or false; nothing else passes.
#include "FuzzInput.h"
#include "ImportColumns.h"
#include "basics/clsString.h"
#include "catalogue/modValueRule.h"
#include "output/modImportDate.h"

namespace {

// Only one leading "+" is dropped, so the field "+42" is compared against the value "42", while
// "++42" keeps a "+".
QString withoutPlus(const QString& text) { return text.startsWith(u'+') ? text.mid(1) : text; }

// Only the set of characters is checked, not their order, so "1-2+" passes and an empty text
// passes.
bool onlyNumberCharacters(const QString& text, bool point, bool exponent) {
    for (const QChar c : text) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || (point && c == u'.') ||
                             (exponent && (c == u'e' || c == u'E'));
        if (!allowed) return false;
    }
    return true;
}

void checkValue(const ImportColumn& column, const ImportField& field, const ImportValue& value) {
    const ValueRule rule = F_GetValueRule(column.field.type.type);
    // Number and bit checks use the trimmed text, but text columns compare against the untrimmed
    // field.
    const QString trimmed = trimSpaces(field.text);
    // An unsupported type must fault even on an empty field, so this test comes before the NULL
    // rule.
    if (rule.form == ValueForm::Unsupported) {
        fuzz::check(value.fault != ImportValueFault::None, "a type left to the table takes nothing");
        return;
    }
    if (rule.form == ValueForm::Text) {
        fuzz::check(value.fault == ImportValueFault::None, "a text column takes any text");
        // For a text column an empty field may give either an empty string or NULL; any other
        // field must give a value.
        fuzz::check(value.value.isValid() || field.text.isEmpty(), "only an empty field is NULL");
        if (value.value.isValid()) fuzz::check(value.value.toString() == field.text, "a text is kept as it is");
        return;
    }
    // The test is on the untrimmed text, so a field of only spaces is not NULL here and must give
    // a value or a fault.
    if (field.text.isEmpty()) {
        fuzz::check(value.fault == ImportValueFault::None && !value.value.isValid(), "an empty field is NULL");
        return;
    }
    fuzz::check(value.value.isValid() || value.fault != ImportValueFault::None, "only an empty field is NULL");
    // A refused field ends the check: nothing here says which fields must be refused, only what an
    // accepted value must look like.
    if (value.fault != ImportValueFault::None) return;
    switch (rule.form) {
        case ValueForm::WholeNumber: {
            // For example, the field " +42 " trims to "+42", so the value must read "42".
            fuzz::check(value.value.toString() == withoutPlus(trimmed), "a whole number is the whole text");
            fuzz::check(onlyNumberCharacters(trimmed, false, false), "a whole number has digits and a sign only");
            bool ok = false;
            // The value is read again to test the range; a number beyond qint64 makes ok false and
            // fails the check.
            const qint64 number = value.value.toString().toLongLong(&ok);
            fuzz::check(ok && number >= rule.lngMin && number <= rule.lngMax, "a whole number is within its type");
            break;
        }
        case ValueForm::ExactNumber:
            fuzz::check(value.value.toString() == withoutPlus(trimmed), "a decimal is the whole text");
            fuzz::check(onlyNumberCharacters(trimmed, true, false), "a decimal has no separator or exponent");
            break;
        case ValueForm::FloatNumber:
            fuzz::check(value.value.toString() == withoutPlus(trimmed), "a float is the whole text");
            fuzz::check(onlyNumberCharacters(trimmed, true, true), "a float has no separator");
            break;
        case ValueForm::Bit: {
            // Lowering the case lets "TRUE" and "False" pass as well.
            const QString word = trimmed.toLower();
            fuzz::check(word == QLatin1String("0") || word == QLatin1String("1") || word == QLatin1String("true") ||
                            word == QLatin1String("false"),
                        "a bit is 0, 1, true or false");
            fuzz::check(value.value.toBool() == (word == QLatin1String("1") || word == QLatin1String("true")),
                        "a bit reads right");
            break;
        }
        // Only the length is checked, not the characters.
        case ValueForm::Guid:
            fuzz::check(value.value.toString().size() == 36, "a uniqueidentifier is 36 characters");
            break;
        case ValueForm::DateTime:
            fuzz::check(value.value.toDateTime().isValid(), "a date read is a valid date");
            break;
        // Other forms are held only to the rule that a non-empty field gives a value or a fault.
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The first two choices set the field's quoted flag and whether the rest is read as UTF-16 or
    // UTF-8.
    const bool quoted = in.ConsumeBool();
    const bool wide = in.ConsumeBool();
    const QByteArray raw = fuzz::rest(in);
    // An odd last byte is dropped: 5 bytes give 2 UTF-16 units.
    const QString text = wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2)
                              : QString::fromUtf8(raw);

    if (const std::optional<QDateTime> when = F_ReadImportDate(text))
        fuzz::check(when->isValid(), "a date read is a valid date");
    const ImportField field{text, quoted};
    // Every column gets the same field, so one input is tried against each type the import knows.
    for (const ImportColumn& column : fuzz::importColumns())
        checkValue(column, field, F_ImportValue(column, field, F_ReadImportDate));
    return 0;
}
