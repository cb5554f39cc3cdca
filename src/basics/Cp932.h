#pragma once
// The ANSI code page of the Japanese systems the program is made for.
// Every text file the program reads or writes goes through these.
#include <QByteArray>
#include <QString>

// A character code page 932 cannot hold becomes "?".
QByteArray toCp932(const QString& text);
// Invalid byte sequences decode to U+FFFD; never fails.
QString fromCp932(const QByteArray& bytes);
// Width in bytes: one for ASCII and half-width katakana, two for the rest.
int cp932ByteLength(const QString& text);
int cp932CharWidth(char32_t ch);
