/*
 * Round-trips UTF-8 text through code page 932, keeping only what that code page can encode.
 */
#include "sql/CodePage.h"

#include "catalog/Utf.h"

namespace standin::sql {

std::string throughCodePage(const std::string& utf8) { return codePageToUtf8(utf8ToCodePage(utf8, "CP932"), "CP932"); }

}  // namespace standin::sql
