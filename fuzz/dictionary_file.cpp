// The column dictionary: any file gives rows without harm, and the rows the
// writer writes read back the same.
#include "FuzzInput.h"
#include "basics/Cp932.h"
#include "dictionary/modDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const std::vector<typDicRow> rows = F_DictionaryRows(bytes);
    const QStringList names = F_DicNamesOf(bytes);
    for (const typDicRow& row : rows) F_DicContainsName(names, row[0]);

    const QByteArray written = F_DictionaryBytes(rows);
    // A byte the code page cannot read comes back as "?", not as itself.
    if (fromCp932(bytes).contains(QChar(0xFFFD))) return 0;
    fuzz::check(F_DictionaryRows(written) == rows, "written rows read back the same");
    for (const typDicRow& row : rows) {
        typDicRow again;
        fuzz::check(F_ParseDicLine(F_DicRowLine(row), again) && again == row, "a row's line reads back as the row");
    }
    return 0;
}
