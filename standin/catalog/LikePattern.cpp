/*
 * Matches a LIKE pattern recursively over the folded text and pattern. % matches any run, _
 * matches one UTF-8 character, [x] matches one literal byte, and every other byte must be equal.
 */
#include "catalog/LikePattern.h"

#include "catalog/TsqlCollation.h"

#include <functional>

namespace standin {

bool likeMatch(const std::string& text, const std::string& pattern) {
    const std::string t = foldTsql(text), p = foldTsql(pattern);
    std::function<bool(size_t, size_t)> match = [&](size_t i, size_t j) -> bool {
        if (j == p.size()) return i == t.size();
        // % first tries to match nothing, then consumes one byte of text and tries again.
        if (p[j] == '%') return match(i, j + 1) || (i < t.size() && match(i + 1, j));
        if (i == t.size()) return false;
        if (p[j] == '_') {
            size_t next = i + 1;
            while (next < t.size() && (static_cast<unsigned char>(t[next]) & 0xC0) == 0x80) ++next;
            return match(next, j + 1);
        }
        if (p[j] == '[' && j + 2 < p.size() && p[j + 2] == ']') return t[i] == p[j + 1] && match(i + 1, j + 3);
        return t[i] == p[j] && match(i + 1, j + 1);
    };
    return match(0, 0);
}

}  // namespace standin
