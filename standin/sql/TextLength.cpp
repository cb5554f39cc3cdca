/*
 * Measures and cuts UTF-8 text the way SQL Server sizes it: byte counts as code page 932 would
 * store a varchar, and UTF-16 unit counts as nchar and nvarchar use. Each function walks the
 * string one UTF-8 sequence at a time, taking the sequence length from its lead byte. The cut
 * functions stop before the first character whose width would pass the limit, so a cut always ends
 * on a sequence boundary.
 */
#include "sql/TextLength.h"

#include "sql/Values.h"

#include <cctype>

namespace standin::sql {

// Strips characters that isspace accepts (space, tab, newlines and the like) from both ends; empty
// or all-blank input gives an empty string.
std::string trimmedSpaces(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

namespace {
// Lead byte 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4; ASCII and bytes that cannot
// start a sequence count as 1, so every scan advances.
size_t seqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 6) return 2;
    if ((c >> 4) == 14) return 3;
    if ((c >> 3) == 30) return 4;
    return 1;
}

// ASCII and half-width katakana take one byte and every other sequence two, so "aｱ漢" measures 1 +
// 1 + 2 = 4.
size_t ansiWidthAt(const std::string& s, size_t i, size_t len) {
    if (len == 1) return 1;
    if (len == 3) {
        // U+FF61..U+FF9F half-width katakana: one byte in code page 932.
        const unsigned cp = ((s[i] & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;
    }
    return 2;
}
}  // namespace

size_t ansiLength(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t len = std::min(seqLen(static_cast<unsigned char>(s[i])), s.size() - i);
        n += ansiWidthAt(s, i, len);
        i += len;
    }
    return n;
}

size_t charLength(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t len = seqLen(static_cast<unsigned char>(s[i]));
        // Characters outside the BMP are two UTF-16 units.
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

std::string cutAnsi(const std::string& s, size_t bytes) {
    size_t n = 0, i = 0;
    while (i < s.size()) {
        const size_t len = std::min(seqLen(static_cast<unsigned char>(s[i])), s.size() - i);
        const size_t w = ansiWidthAt(s, i, len);
        if (n + w > bytes) break;
        n += w;
        i += len;
    }
    return s.substr(0, i);
}

std::string cutChars(const std::string& s, size_t chars) {
    size_t n = 0, i = 0;
    while (i < s.size()) {
        const size_t len = seqLen(static_cast<unsigned char>(s[i]));
        const size_t w = len == 4 ? 2 : 1;
        if (n + w > chars) break;
        n += w;
        i += len;
    }
    return s.substr(0, i);
}

}  // namespace standin::sql
