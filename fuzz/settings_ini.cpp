// The settings file: any bytes are read without harm, and a key the writer
// has set reads back as it was written.
#include "FuzzInput.h"
#include "basics/Cp932.h"
#include "basics/modINI.h"

namespace {

// A text the file can hold as it is: every character in code page 932.
bool holdable(const QString& text) { return !text.contains(QChar(0xFFFD)) && fromCp932(toCp932(text)) == text; }

bool blankAtAnEnd(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    return !text.isEmpty() && (blank(text.front()) || blank(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString section = fromCp932(fuzz::bytes(in, 24));
    const QString key = fromCp932(fuzz::bytes(in, 24));
    const QString value = fromCp932(fuzz::bytes(in, 600));
    const QByteArray content = fuzz::rest(in);

    // No value read from one line can hold a line end, so this default is
    // never a value the writer stored (a byte like "\x01" can be one).
    const QString missing = QStringLiteral("\r\nmissing");
    F_ReadIniContent(content, section, key, missing);
    const std::optional<QByteArray> written = F_WriteIniContent(content, section, key, value);
    if (!written) return 0;
    const QString back = F_ReadIniContent(*written, section, key, missing);

    // Names with blanks at an end are stored trimmed and then not found by
    // their untrimmed spelling; the program's names never have them.
    if (!holdable(section) || !holdable(key) || blankAtAnEnd(section) || blankAtAnEnd(key)) return 0;
    fuzz::check(back != missing, "a written key is found");
    if (!holdable(value) || blankAtAnEnd(value)) return 0;
    if (toCp932(value).size() <= 511)
        fuzz::check(back == value, "a written value reads back the same");
    else
        fuzz::check(value.startsWith(back), "a long value reads back cut");

    // Writing what was read changes nothing more.
    const std::optional<QByteArray> again = F_WriteIniContent(*written, section, key, back);
    fuzz::check(again && F_ReadIniContent(*again, section, key, missing) == back, "a second write is stable");
    return 0;
}
