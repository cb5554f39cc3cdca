/*
 * Converts text between UTF-8, UTF-16LE and code pages. UTF-8 and UTF-16LE are converted by hand
 * through nextCodePoint and appendUtf8, and malformed input becomes U+FFFD. Code pages go through
 * iconv, with one cached descriptor per thread and direction, and '?' stands in for each character
 * that cannot be converted. Input made only of ASCII skips iconv and comes back unchanged.
 */
#include "catalog/Utf.h"

#include <iconv.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

namespace standin {

namespace {

// Decodes one code point; malformed input yields U+FFFD and consumes a byte.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = uint8_t(s[i]);
    // cont(k) gives the low six bits of the k-th byte after the lead byte. It gives -1 when that
    // byte is past the end or is not a continuation byte.
    auto cont = [&](size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = uint8_t(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Each branch accepts only the shortest form and in-range values. For "\xC3\xA9", (0x03 << 6)
    // | 0x29 = 0xE9 is kept, while "\xC0\x80" decodes to 0, which is below 0x80, and falls through
    // to U+FFFD. Surrogates and values above 0x10FFFF are refused the same way.
    if ((b0 & 0xE0) == 0xC0) {
        const int c1 = cont(1);
        if (c1 >= 0) {
            const char32_t cp = char32_t((b0 & 0x1F) << 6 | c1);
            if (cp >= 0x80) {
                i += 2;
                return cp;
            }
        }
    } else if ((b0 & 0xF0) == 0xE0) {
        const int c1 = cont(1), c2 = cont(2);
        if (c1 >= 0 && c2 >= 0) {
            const char32_t cp = char32_t((b0 & 0x0F) << 12 | c1 << 6 | c2);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                i += 3;
                return cp;
            }
        }
    } else if ((b0 & 0xF8) == 0xF0) {
        const int c1 = cont(1), c2 = cont(2), c3 = cont(3);
        if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
            const char32_t cp = char32_t((b0 & 0x07) << 18 | c1 << 12 | c2 << 6 | c3);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                i += 4;
                return cp;
            }
        }
    }
    // Only the lead byte is consumed, so decoding resumes at the next byte and a broken sequence
    // yields one U+FFFD per byte.
    ++i;
    return 0xFFFD;
}

// Encodes with no range check. Its callers pass only code points that nextCodePoint or the
// surrogate decoder produced, which are at most 0x10FFFF.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv descriptors are not thread-safe and costly to open: one per thread
// and direction.
iconv_t converter(const char* to, const char* from) {
    // The cache lives until the thread exits, when IconvCloser closes each descriptor. A failed
    // iconv_open is not stored, so it is tried again on the next call.
    thread_local std::map<std::string, IconvHandle> cache;
    const std::string key = std::string(to) + "<" + from;
    auto it = cache.find(key);
    if (it == cache.end()) {
        iconv_t cd = iconv_open(to, from);
        if (cd == iconv_t(-1)) return cd;
        it = cache.emplace(key, IconvHandle(cd)).first;
    }
    // Calling iconv with null buffers returns the descriptor to its initial shift state, so
    // nothing left from an earlier conversion on this thread carries into this one.
    iconv(static_cast<iconv_t>(it->second.get()), nullptr, nullptr, nullptr, nullptr);
    return static_cast<iconv_t>(it->second.get());
}

std::string convert(std::string_view in, const char* to, const char* from, size_t badWidth) {
    iconv_t cd = converter(to, from);
    // Without a descriptor for the pair, the input comes back unchanged.
    if (cd == iconv_t(-1)) return std::string(in);
    std::string out;
    // The buffer starts at twice the input plus 16 bytes and doubles on E2BIG. used counts the
    // bytes written, and the final resize trims the spare room.
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (srcLeft > 0) {
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        // A call that does not fail has consumed all the input, so the loop ends.
        if (r != size_t(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // Unconvertible or truncated input: one '?' for the character.
            if (out.size() - used < 1) out.resize(out.size() * 2);
            out[used++] = '?';
            // badWidth is the number of input bytes dropped for each bad character, 1 for
            // code-page input. A value of 0 marks UTF-8 input, where nextCodePoint measures the
            // whole 1-to-4-byte sequence instead.
            size_t skip = std::min(badWidth, srcLeft);
            if (badWidth == 0) {  // UTF-8 input: skip one whole character
                size_t i = 0;
                nextCodePoint(std::string_view(src, srcLeft), i);
                skip = i;
            }
            src += skip;
            srcLeft -= skip;
        }
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string utf8ToUtf16le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // For U+1F600, the subtraction leaves 0xF600, so hi = 0xD800 + 0x3D = 0xD83D and lo =
            // 0xDC00 + 0x200 = 0xDE00, each written low byte first.
            const char16_t hi = char16_t(0xD800 + (cp >> 10)), lo = char16_t(0xDC00 + (cp & 0x3FF));
            out += char(hi & 0xFF);
            out += char(hi >> 8);
            out += char(lo & 0xFF);
            out += char(lo >> 8);
        } else {
            out += char(cp & 0xFF);
            out += char(cp >> 8);
        }
    }
    return out;
}

std::string utf16leToUtf8(const uint8_t* data, size_t bytes) {
    std::string out;
    out.reserve(bytes);
    // A trailing odd byte is ignored. A high surrogate followed by a unit that is not a low
    // surrogate becomes U+FFFD, and that unit is then read on its own. A lone low surrogate, or a
    // high one in the last unit, also becomes U+FFFD.
    const size_t units = bytes / 2;
    for (size_t k = 0; k < units; ++k) {
        char32_t u = char32_t(data[2 * k] | data[2 * k + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t lo = char32_t(data[2 * k + 2] | data[2 * k + 3] << 8);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++k;
            } else {
                u = 0xFFFD;
            }
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
    return out;
}

std::string utf8ToCodePage(std::string_view utf8, const char* codePage) {
    bool ascii = true;
    // When every byte is below 0x80, the text is returned as it is without touching iconv.
    for (char c : utf8) ascii = ascii && uint8_t(c) < 0x80;
    if (ascii) return std::string(utf8);
    return convert(utf8, codePage, "UTF-8", 0);
}

std::string codePageToUtf8(std::string_view bytes, const char* codePage) {
    bool ascii = true;
    for (char c : bytes) ascii = ascii && uint8_t(c) < 0x80;
    if (ascii) return std::string(bytes);
    // Each input byte iconv rejects here becomes one '?'.
    return convert(bytes, "UTF-8", codePage, 1);
}

const char* codePageForLcid(uint32_t lcid) {
    // Only the low 16 bits of the LCID choose the code page, and any value not listed falls back
    // to CP1252.
    switch (lcid & 0xFFFF) {
        case 0x0411:
            return "CP932";
        case 0x0804:
            return "CP936";
        case 0x0412:
            return "CP949";
        case 0x0404:
            return "CP950";
        default:
            return "CP1252";
    }
}

}  // namespace standin
