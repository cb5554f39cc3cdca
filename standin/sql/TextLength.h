#pragma once
// Lengths of UTF-8 texts as SQL Server counts them.
#include <string>

namespace standin::sql {

// Byte length in code page 932 (varchar lengths count bytes).
size_t ansiLength(const std::string& utf8);
size_t charLength(const std::string& utf8);
std::string cutAnsi(const std::string& utf8, size_t bytes);
std::string cutChars(const std::string& utf8, size_t chars);
// Without leading and trailing white space.
std::string trimmedSpaces(const std::string& s);

}  // namespace standin::sql
