#pragma once
// Names SQL Server 2000 gives unnamed constraints: "PK__table__1A2B3C4D",
// "FK__table__column__1A2B3C4D"... with the table and column cut short.
#include <cstdint>
#include <string>

namespace standin {

// prefix "PK", "UQ", "FK", "CK" or "DF"; column empty when the name has none.
std::string generatedConstraintName(const std::string& prefix, const std::string& table, const std::string& column,
                                    int32_t id);
// First n characters (not bytes) of a UTF-8 text.
std::string leftChars(const std::string& utf8, size_t n);
size_t charCount(const std::string& utf8);

}  // namespace standin
