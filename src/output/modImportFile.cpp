#include "output/modImportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

bool isLeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(uchar b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Offset of the first byte that cannot start or end a code page 932
// character, -1 when the byte structure is sound.
qsizetype firstBadStructure(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (!isLeadByte(b) || i + 1 >= bytes.size() || !isTrailByte(uchar(bytes[i + 1]))) return i;
        ++i;
    }
    return -1;
}

// A trail byte is never a line feed, so lines can be cut on the bytes.
int lineOf(const QByteArray& bytes, qsizetype offset) { return int(bytes.left(offset).count('\n')) + 1; }

bool decodesCleanly(QStringDecoder& decoder, const QByteArray& bytes, QString& text) {
    text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

// The first line the decoder cannot read whole, 0 when every line reads.
int firstUndecodableLine(const char* codec, const QByteArray& bytes) {
    int line = 1;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QStringDecoder decoder(codec, QStringConverter::Flag::Stateless);
        QString ignored;
        if (!decodesCleanly(decoder, bytes.mid(start, end - start), ignored)) return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString ignored;
    return decodesCleanly(decoder, bytes, ignored);
}

Failure refused(int intLine, const QString& strWhat, const QString& strHint = QString()) {
    return Failure{0, QString::number(intLine) + QStringLiteral("行目に") + strWhat +
                          QStringLiteral("として読めない文字があります。インポートは行いません。") + strHint};
}

}  // namespace

Outcome<QString> F_DecodeImportBytes(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith(kUtf8Mark)) {
        const QByteArray body = bytes.mid(kUtf8Mark.size());
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        if (decodesCleanly(decoder, body, text)) return text;
        return refused(qMax(1, firstUndecodableLine("UTF-8", body)), QStringLiteral("UTF-8"));
    }
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    const qsizetype bad = firstBadStructure(bytes);
    if (bad < 0 && decodesCleanly(decoder, bytes, text)) return text;
    const int line = bad >= 0 ? lineOf(bytes, bad) : qMax(1, firstUndecodableLine("windows-31j", bytes));
    // A UTF-8 file without its mark is the usual cause; say how to make it readable.
    const QString hint = isUtf8(bytes) ? QStringLiteral("\r\nUTF-8のファイルはBOM付きで保存して下さい。") : QString();
    return refused(line, QStringLiteral("Shift_JIS(コードページ932)"), hint);
}

Outcome<QString> F_ReadImportFile(const QString& strPath) {
    const QFileInfo info(strPath);
    if (strPath.isEmpty() || !info.exists() || info.isDir())
        return Failure{0, strPath + QStringLiteral("が見つかりません")};
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) return F_FileFailure(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return F_FileFailure(file);
    return F_DecodeImportBytes(bytes);
}
