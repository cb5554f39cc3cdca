#include "basics/TextEncoding.h"
#include "basics/TextPieceDecoder.h"

#include "basics/Cp932.h"

#include <QStringDecoder>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
constexpr const char* kCp932Codec = "windows-31j";

bool isLeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(uchar b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Offset of the first byte that cannot start or end a code page 932
// character, -1 when the byte structure is sound. The converter alone lets a
// lone lead byte at the end pass.
qsizetype firstBadCp932Structure(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (!isLeadByte(b) || i + 1 >= bytes.size() || !isTrailByte(uchar(bytes[i + 1]))) return i;
        ++i;
    }
    return -1;
}

bool isAscii(QByteArrayView bytes) {
    for (const char b : bytes)
        if (uchar(b) >= 0x80) return false;
    return true;
}

// Neither encoding has a line feed inside a character, so lines can be cut on the bytes.
int lineOf(QByteArrayView bytes, qsizetype offset) { return int(bytes.first(offset).count('\n')) + 1; }

bool decodesWith(QStringDecoder& decoder, bool blnUtf8, QByteArrayView bytes, QString& text) {
    if (!blnUtf8 && firstBadCp932Structure(bytes) >= 0) return false;
    decoder.resetState();
    text = decoder.decode(bytes);
    // The code page converter marks an unassigned pair with U+FFFD without an error.
    return !decoder.hasError() && (blnUtf8 || !text.contains(QChar::ReplacementCharacter));
}

QStringDecoder decoderFor(bool blnUtf8) {
    // A mark inside the text is a character of it: the caller takes off the file's own mark.
    return blnUtf8 ? QStringDecoder(QStringConverter::Utf8,
                                    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
                   : QStringDecoder(kCp932Codec, QStringConverter::Flag::Stateless);
}

bool decodes(bool blnUtf8, QByteArrayView bytes, QString& text) {
    QStringDecoder decoder = decoderFor(blnUtf8);
    return decodesWith(decoder, blnUtf8, bytes, text);
}

// The first line that does not read whole, counted from 1.
int firstBadLine(bool blnUtf8, QByteArrayView bytes) {
    if (!blnUtf8) {
        const qsizetype bad = firstBadCp932Structure(bytes);
        if (bad >= 0) return lineOf(bytes, bad);
    }
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QString ignored;
        if (!decodes(blnUtf8, bytes.sliced(start, end - start), ignored)) return line;
        start = end + 1;
    }
    return 1;
}

QString refusalText(bool blnUtf8, int intLine) {
    const QString name = blnUtf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift_JIS(コードページ932)");
    return QString::number(intLine) + QStringLiteral("行目に") + name +
           QStringLiteral("として読めない文字があります。");
}

// A file saved in the other encoding is the usual cause; say how to read it.
QString refusalHint(bool blnUtf8, bool blnMarked, QByteArrayView bytes) {
    QString ignored;
    if (!blnUtf8 && decodes(true, bytes, ignored))
        return QStringLiteral("\r\nUTF-8のファイルはBOM付きで保存するか、オプションの文字コードをUTF-8にして下さい。");
    if (blnUtf8 && !blnMarked && decodes(false, bytes, ignored))
        return QStringLiteral("\r\nShift_JISのファイルはオプションの文字コードをCP932にして下さい。");
    return QString();
}

}  // namespace

QStringList TextEncoding::F_SettingTexts() {
    return {QStringLiteral("CP932"), QStringLiteral("UTF-8"), QStringLiteral("UTF-8 (BOM)")};
}

QString TextEncoding::F_SettingText() const { return F_SettingTexts().at(int(m_kind)); }

std::optional<TextEncoding> TextEncoding::F_FromSettingText(const QString& strText) {
    const qsizetype index = F_SettingTexts().indexOf(strText);
    if (index < 0) return std::nullopt;
    return TextEncoding(Kind(index));
}

std::optional<TextEncoding> TextEncoding::F_FromWord(const QString& strWord) {
    const QStringList words{QStringLiteral("cp932"), QStringLiteral("utf8"), QStringLiteral("utf8-bom")};
    const qsizetype index = words.indexOf(strWord);
    if (index < 0) return std::nullopt;
    return TextEncoding(Kind(index));
}

QByteArray TextEncoding::F_FileStart() const { return m_kind == Kind::Utf8Bom ? kUtf8Mark : QByteArray(); }

QByteArray TextEncoding::F_Encode(const QString& strText) const {
    return m_kind == Kind::Cp932 ? toCp932(strText) : strText.toUtf8();
}

qsizetype TextEncoding::F_ByteLength(QStringView strText) const {
    // Called for every line the row writers add: one pass, nothing allocated.
    const bool cp932 = m_kind == Kind::Cp932;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const char16_t ch = strText[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < strText.size() && strText[i + 1].isLowSurrogate()) {
            bytes += cp932 ? 2 : 4;
            ++i;
        } else if (cp932) {
            bytes += cp932CharWidth(ch);
        } else {
            bytes += ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

Outcome<QString> TextEncoding::F_Decode(const QByteArray& bytes, const QString& strConsequence) const {
    const bool marked = bytes.startsWith(kUtf8Mark);
    const bool utf8 = marked || m_kind != Kind::Cp932;
    const QByteArrayView body = QByteArrayView(bytes).sliced(marked ? kUtf8Mark.size() : 0);
    QString text;
    if (decodes(utf8, body, text)) return text;
    return Failure{0, refusalText(utf8, firstBadLine(utf8, body)) + strConsequence + refusalHint(utf8, marked, body)};
}

TextPieceDecoder::TextPieceDecoder(TextEncoding encoding, bool blnMarked)
    : m_utf8(blnMarked || encoding.kind() != TextEncoding::Kind::Cp932),
      m_marked(blnMarked),
      m_decoder(decoderFor(m_utf8)) {}

std::optional<QString> TextPieceDecoder::F_Decode(QByteArrayView bytes) {
    // Most fields are digits and ASCII words, which read the same in both encodings.
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    QString text;
    if (!decodesWith(m_decoder, m_utf8, bytes, text)) return std::nullopt;
    return text;
}

int TextPieceDecoder::F_BadLine(QByteArrayView bytes, int intFirstLine) const {
    return intFirstLine + firstBadLine(m_utf8, bytes) - 1;
}

QString TextPieceDecoder::F_RefusalText(int intLine) const { return refusalText(m_utf8, intLine); }

QString TextPieceDecoder::F_RefusalHint(QByteArrayView bytes) const { return refusalHint(m_utf8, m_marked, bytes); }
