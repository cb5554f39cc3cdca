#include "catalog/TsqlCollation.h"

#include <sqlite3.h>
#include "catalog/AsciiCase.h"

#include <algorithm>

namespace standin {

namespace {
std::string_view trimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

int collate(void*, int na, const void* a, int nb, const void* b) {
    return compareTsql(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}
}  // namespace

std::string foldTsql(std::string_view s) {
    s = trimTrailingSpaces(s);
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = lowerAscii(static_cast<char>(c));
        } else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBC) {
            // U+FF21..U+FF3A (full-width A-Z) is EF BC A1..BA; lower case is EF BD 81..9A.
            const auto c2 = static_cast<unsigned char>(out[i + 2]);
            if (c2 >= 0xA1 && c2 <= 0xBA) {
                out[i + 1] = static_cast<char>(0xBD);
                out[i + 2] = static_cast<char>(c2 - 0xA1 + 0x81);
            }
            i += 2;
        }
    }
    return out;
}

int compareTsql(std::string_view a, std::string_view b) {
    const std::string fa = foldTsql(a), fb = foldTsql(b);
    const int c = fa.compare(fb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool equalTsql(std::string_view a, std::string_view b) { return compareTsql(a, b) == 0; }

void registerTsqlCollation(sqlite3* db) {
    sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace standin
