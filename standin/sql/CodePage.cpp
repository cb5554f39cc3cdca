#include "sql/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace standin::sql {

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv descriptors are not thread-safe: one pair per thread.
iconv_t converter(bool toCodePage) {
    thread_local IconvHandle out(iconv_open("CP932", "UTF-8"));
    thread_local IconvHandle back(iconv_open("UTF-8", "CP932"));
    void* cd = toCodePage ? out.get() : back.get();
    if (cd == reinterpret_cast<void*>(-1)) return iconv_t(-1);
    iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
    return static_cast<iconv_t>(cd);
}

size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Converts all of in; a character that cannot be converted becomes '?'.
std::string convert(const std::string& in, bool toCodePage) {
    iconv_t cd = converter(toCodePage);
    if (cd == iconv_t(-1)) return in;
    std::string out(in.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size(), used = 0;
    while (srcLeft > 0) {
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != size_t(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        if (used == out.size()) out.resize(out.size() * 2);
        out[used++] = '?';
        const size_t skip = toCodePage ? utf8Length(static_cast<unsigned char>(*src)) : 1;
        src += std::min(skip, srcLeft);
        srcLeft -= std::min(skip, srcLeft);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string throughCodePage(const std::string& utf8) {
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return utf8;
    return convert(convert(utf8, true), false);
}

}  // namespace standin::sql
