// The import's date and number readers on any one field.
#include "FuzzInput.h"
#include "ImportColumns.h"
#include "output/modImportDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool quoted = in.ConsumeBool();
    const bool wide = in.ConsumeBool();
    const QByteArray raw = fuzz::rest(in);
    const QString text = wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2)
                              : QString::fromUtf8(raw);

    if (const std::optional<QDateTime> when = F_ReadImportDate(text))
        fuzz::check(when->isValid(), "a date read is a valid date");
    if (const std::optional<QString> number = F_ImportNumberText(text))
        fuzz::check(!number->isEmpty(), "a number read has digits");
    const ImportField field{text, quoted};
    for (const ImportColumn& column : fuzz::importColumns()) F_ImportValue(column, field, F_ReadImportDate);
    return 0;
}
