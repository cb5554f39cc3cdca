// The import file: any bytes are decoded or refused, the records keep the
// parser's promises, and every field is read as each kind of column.
#include "FuzzInput.h"
#include "ImportColumns.h"
#include "output/modImportDate.h"
#include "output/modImportFile.h"
#include "output/modImportParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QChar separator = in.ConsumeBool() ? u'\t' : u',';
    const int columns = in.ConsumeIntegralInRange(1, 6);
    const bool skipHeader = in.ConsumeBool();
    const int stopAfter = in.ConsumeIntegralInRange(0, 50);
    const Outcome<QString> text = F_DecodeImportBytes(fuzz::rest(in));
    if (!text) {
        fuzz::check(text.failure().number == 0, "a refused file is a refusal");
        return 0;
    }

    int asked = 0;
    const ImportParseResult parsed =
        F_ParseDelimited(text.value(), separator, columns, skipHeader, [&] { return ++asked <= stopAfter; });
    int line = 0;
    for (const ImportRecord& record : parsed.records) {
        fuzz::check(record.fields.size() == size_t(columns), "every record has the column count");
        fuzz::check(record.lineNumber > line, "records come in file order");
        line = record.lineNumber;
        for (const ImportField& field : record.fields)
            for (const ImportColumn& column : fuzz::importColumns()) F_ImportValue(column, field, F_ReadImportDate);
    }
    if (parsed.status == ImportParseResult::Status::FieldCount)
        fuzz::check(parsed.badLine > line, "the refused record follows the read ones");
    return 0;
}
