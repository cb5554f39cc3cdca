#pragma once
// Text held in char, varchar and text: what survives the database's code
// page (932 for Japanese_CI_AS), as SQL Server stores it.
#include <string>

namespace standin::sql {

// The UTF-8 text after a trip through code page 932: a character the code
// page lacks becomes '?' ('한국어' is '???').
std::string throughCodePage(const std::string& utf8);

}  // namespace standin::sql
