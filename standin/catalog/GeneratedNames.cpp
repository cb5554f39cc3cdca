/*
 * Builds names for unnamed constraints from a prefix, the table, an optional column and the id,
 * written as 8 uppercase hex digits. Table and column are cut by UTF-8 characters rather than
 * bytes, so a multibyte character is never split.
 */
#include "catalog/GeneratedNames.h"

#include <cstdio>

namespace standin {

size_t charCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string leftChars(const std::string& utf8, size_t n) {
    size_t i = 0, count = 0;
    while (i < utf8.size()) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of character n+1, so that character and everything after it
            // are left out.
            if (count == n) break;
            ++count;
        }
        ++i;
    }
    return utf8.substr(0, i);
}

std::string generatedConstraintName(const std::string& prefix, const std::string& table, const std::string& column,
                                    int32_t id) {
    // Table and column share 14 characters; the table keeps at most 9 of them
    // when a column follows.
    constexpr size_t kBudget = 14, kTableWithColumn = 9;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(id));
    if (column.empty()) return prefix + "__" + leftChars(table, kBudget) + "__" + hex;
    const std::string t = leftChars(table, kTableWithColumn);
    // The column gets whatever the table leaves of the 14 characters. For table "customers" (9
    // characters), column "order_id" and id 42, the column is cut to 5 characters, giving
    // "FK__customers__order__0000002A".
    const std::string c = leftChars(column, kBudget - charCount(t));
    return prefix + "__" + t + "__" + c + "__" + hex;
}

}  // namespace standin
