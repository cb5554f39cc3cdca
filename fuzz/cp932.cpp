// The code page 932 converter: any bytes decode, any UTF-16 encodes, and a
// text the code page holds survives the way out and back.
#include "basics/Cp932.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    const QString text = fromCp932(raw);
    const QByteArray encoded = toCp932(text);
    if (!text.contains(QChar(0xFFFD))) {
        fuzz::check(fromCp932(encoded) == text, "decoded text encodes and decodes back");
        fuzz::check(cp932ByteLength(text) == encoded.size(), "byte length counts the encoder's bytes");
    }

    // The same bytes as UTF-16, lone surrogates and all.
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
    const QByteArray narrowed = toCp932(wide);
    cp932ByteLength(wide);
    const QString back = fromCp932(narrowed);
    fuzz::check(toCp932(back) == narrowed, "what the encoder wrote is stable");
    return 0;
}
