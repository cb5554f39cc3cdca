/*
 * Splits text at separators, trims spaces, and pads or cuts text by code page 932 byte width. The
 * widths come from cp932ByteLength and cp932CharWidth. F_GetLRData calls S_GetLRData2 and keeps
 * one side. F_GetSplitData trims each element it returns with trimSpaces.
 */
#include "basics/clsString.h"

#include "basics/Cp932.h"

#include <QStringList>

std::unique_ptr<clsString> gclsString;

QString trimSpaces(const QString& text) {
    // Two indexes close in from both ends, so a text of only spaces ends with them meeting and
    // gives "".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

QString clsString::F_GetLRData(const QString& strStr, const QString& strSep, int intMode) const {
    QString left;
    QString right;
    S_GetLRData2(strStr, strSep, left, right);
    return intMode == 0 ? left : right;
}

void clsString::S_GetLRData2(const QString& strStr, const QString& strSep, QString& strLeft, QString& strRight) const {
    const qsizetype pos = strStr.indexOf(strSep);
    // An empty strSep matches at 0, so "abc" gives left "" and right "bc". The right side skips
    // only one character after the match, so "a::b" with "::" gives "a" and ":b".
    if (pos < 0 || strStr.isEmpty()) {
        strLeft = strStr;
        strRight.clear();
        return;
    }
    strLeft = strStr.left(pos);
    strRight = strStr.mid(pos + 1);
}

QString clsString::F_GetSplitData(const QString& strStr, const QString& strSep, int intIndex) const {
    if (intIndex < 0) return QString();
    // An empty separator leaves the text whole rather than splitting between characters.
    const QStringList parts = strSep.isEmpty() ? QStringList{strStr} : strStr.split(strSep);
    // An index past the last element gives "", as a negative one does above.
    if (intIndex >= parts.size()) return QString();
    return trimSpaces(parts.at(intIndex));
}

QString clsString::F_AddSpace(const QString& strStr, int intLen, bool blnAddLeft) const {
    // The width is counted in code page 932 bytes, so "あa" is 3 wide; padding it to 5 adds two
    // spaces.
    const int width = cp932ByteLength(strStr);
    if (width >= intLen) return strStr;
    const QString pad(intLen - width, QLatin1Char(' '));
    return blnAddLeft ? pad + strStr : strStr + pad;
}

QString clsString::F_LeftByte(const QString& strStr, long lngLenByte) const {
    if (lngLenByte <= 0) return QString();
    long used = 0;
    qsizetype end = 0;
    while (end < strStr.size()) {
        const QChar ch = strStr.at(end);
        // A surrogate pair is measured and kept as one character. A lone surrogate is measured by
        // its own code unit.
        const bool pair = ch.isHighSurrogate() && end + 1 < strStr.size() && strStr.at(end + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(ch, strStr.at(end + 1)) : ch.unicode();
        const int width = cp932CharWidth(code);
        // Stops at the first character that would pass the limit. With a limit of 3, "aあい" keeps
        // "aあ" (1 + 2 bytes).
        if (used + width > lngLenByte) break;
        used += width;
        end += pair ? 2 : 1;
    }
    return strStr.left(end);
}

QString clsString::F_GetFolder(const QString& strFilePath) const {
    // Any dot counts, including one in a folder name, so "dir.d/sub" returns "dir.d".
    if (!strFilePath.contains(QLatin1Char('.'))) return strFilePath;
    const qsizetype slash = strFilePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : strFilePath.left(slash);
}
