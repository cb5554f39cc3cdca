#include "basics/Cp932.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodePage = "windows-31j";
const QByteArray kUnmapped("\xFC\xFC", 2);
}  // namespace

QByteArray toCp932(const QString& text) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray whole = encoder.encode(text);
    // The converter marks a character it cannot hold with FC FC, which reads
    // back as a kanji; the platform's own converter wrote "?".
    if (!whole.contains(kUnmapped)) return whole;
    QByteArray bytes;
    bytes.reserve(whole.size());
    for (char32_t ch : text.toUcs4()) {
        const QByteArray one = encoder.encode(QString::fromUcs4(&ch, 1));
        bytes += one == kUnmapped ? QByteArray("?") : one;
    }
    return bytes;
}

QString fromCp932(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int cp932CharWidth(char32_t ch) {
    if (ch < 0x80) return 1;
    if (ch >= 0xFF61 && ch <= 0xFF9F) return 1;
    return 2;
}

int cp932ByteLength(const QString& text) {
    int width = 0;
    for (char32_t ch : text.toUcs4()) width += cp932CharWidth(ch);
    return width;
}
