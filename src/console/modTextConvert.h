#pragma once
// The conversions of the console's edit list for Japanese text.
#include <QString>

enum class TextConvert { Wide = 1, Narrow, Katakana, Hiragana, Upper, Lower };

// Wide: ASCII and half-width katakana (voiced marks joined) to full width.
// Narrow: full-width ASCII, katakana and their marks to half width;
// hiragana and kanji stay. Katakana / Hiragana swap the two kana sets.
QString F_ConvertText(const QString& strText, TextConvert mode);

// A text as the edit boxes hold it: CR LF becomes LF, a lone CR is dropped.
QString F_EditorText(const QString& strText);
