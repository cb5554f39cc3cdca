#include "basics/TextEncoding.h"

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
qsizetype firstBadCp932Structure(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (!isLeadByte(b) || i + 1 >= bytes.size() || !isTrailByte(uchar(bytes[i + 1]))) return i;
        ++i;
    }
    return -1;
}

// Neither encoding has a line feed inside a character, so lines can be cut on the bytes.
int lineOf(const QByteArray& bytes, qsizetype offset) { return int(bytes.left(offset).count('\n')) + 1; }

bool decodes(bool blnUtf8, const QByteArray& bytes, QString& text) {
    if (blnUtf8) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decoder.decode(bytes);
        return !decoder.hasError();
    }
    if (firstBadCp932Structure(bytes) >= 0) return false;
    QStringDecoder decoder(kCp932Codec, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    // The code page converter marks an unassigned pair with U+FFFD without an error.
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

// The first line that does not read whole, counted from 1.
int firstBadLine(bool blnUtf8, const QByteArray& bytes) {
    if (!blnUtf8) {
        const qsizetype bad = firstBadCp932Structure(bytes);
        if (bad >= 0) return lineOf(bytes, bad);
    }
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QString ignored;
        if (!decodes(blnUtf8, bytes.mid(start, end - start), ignored)) return line;
        start = end + 1;
    }
    return 1;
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
    const QByteArray body = marked ? bytes.mid(kUtf8Mark.size()) : bytes;
    QString text;
    if (decodes(utf8, body, text)) return text;

    // A file saved in the other encoding is the usual cause; say how to read it.
    QString hint;
    QString ignored;
    if (!utf8 && decodes(true, body, ignored))
        hint = QStringLiteral("\r\nUTF-8のファイルはBOM付きで保存するか、オプションの文字コードをUTF-8にして下さい。");
    else if (utf8 && !marked && decodes(false, body, ignored))
        hint = QStringLiteral("\r\nShift_JISのファイルはオプションの文字コードをCP932にして下さい。");
    const QString name = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift_JIS(コードページ932)");
    return Failure{0, QString::number(firstBadLine(utf8, body)) + QStringLiteral("行目に") + name +
                          QStringLiteral("として読めない文字があります。") + strConsequence + hint};
}
