#include "schema/modObjectName.h"

#include "basics/Cp932.h"

#include <QList>

namespace {

// The code of a character that code page 932 writes in one byte: ASCII as
// itself, half-width katakana from 0xA1. Every other character is double-byte.
int singleByteCode(char32_t ch) {
    if (cp932CharWidth(ch) != 1) return -1;
    return ch < 0x80 ? int(ch) : int(ch - 0xFF61 + 0xA1);
}

// Digits, letters, "_" and half-width katakana from 162 to 221 may lead a name.
bool isLeadingSymbol(int code) {
    return (code >= 0 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 94) || code == 96 ||
           (code >= 123 && code <= 161) || (code >= 222 && code <= 255);
}

}  // namespace

QString F_ObjectKindWord(int intKind) {
    switch (intKind) {
        case 0:
            return QStringLiteral("テーブル");
        case 1:
            return QStringLiteral("プライマリーキー");
        case 2:
            return QStringLiteral("カラム");
        case 3:
            return QStringLiteral("ビュー");
        case 4:
            return QStringLiteral("オブジェクト");
        default:
            return QString();
    }
}

MaybeFailure F_ObjectNameFailure(const QString& strName, int intKind) {
    if (strName.contains(QLatin1Char('\'')))
        return Failure{0, F_ObjectKindWord(intKind) + QStringLiteral("名にシングルクォーテ－ションは使えません！")};
    if (!strName.isEmpty() && isLeadingSymbol(singleByteCode(QStringView(strName).toUcs4().first())))
        return Failure{0, F_ObjectKindWord(intKind) + QStringLiteral("名の１文字目は記号以外にして下さい！")};
    return std::nullopt;
}
