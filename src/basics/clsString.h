#pragma once
// Text helpers shared by every screen through gclsString. Byte widths are those
// of code page 932 (one byte for ASCII and half-width katakana, two otherwise).
#include <QString>
#include <memory>
#include <optional>

// What F_StrToNumber gives back: the number read, or the trimmed input text
// when the number is too large to hold.
struct NumberOrText {
    std::optional<double> number;
    QString text;  // set only when number is empty

    bool isNumber() const { return number.has_value(); }
};

// Removes leading and trailing spaces (only U+0020, as the program's Trim does).
QString trimSpaces(const QString& text);

class clsString {
public:
    // intMode 0: the text before the first strSep (all of strStr when absent);
    // otherwise the text after the first character of that occurrence ("" when absent).
    QString F_GetLRData(const QString& strStr, const QString& strSep, int intMode) const;
    void S_GetLRData2(const QString& strStr, const QString& strSep, QString& strLeft, QString& strRight) const;
    // The 0-based element of strStr split at strSep, trimmed of spaces; "" when missing.
    QString F_GetSplitData(const QString& strStr, const QString& strSep, int intIndex) const;
    // Trims, drops every ",", then reads the leading number: blanks, tabs and
    // line feeds inside are skipped, optional sign, "." decimal point, exponent
    // E or D, &H hexadecimal and &O octal. No leading number reads as 0.
    NumberOrText F_StrToNumber(const QString& strStr) const;
    // Pads with spaces up to intLen bytes, on the left or the right; never cuts.
    QString F_AddSpace(const QString& strStr, int intLen, bool blnAddLeft) const;
    // Longest leading part at most lngLenByte bytes wide; never splits a character.
    QString F_LeftByte(const QString& strStr, long lngLenByte) const;
    // With a "." in the text: the part before the last "/" ("" without one).
    // Without a ".": the text itself, taken to be a folder already.
    QString F_GetFolder(const QString& strFilePath) const;
};

extern std::unique_ptr<clsString> gclsString;
