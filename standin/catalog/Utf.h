#pragma once
// Text conversions the wire and the engine need: UTF-16LE for N types and names, and the
// collation's code page (CP932 for Japanese_CI_AS) for char, varchar and text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

std::string utf8ToUtf16le(std::string_view utf8);
std::string utf16leToUtf8(const uint8_t* data, size_t bytes);

// Characters the code page lacks become '?', as SQL Server stores them.
std::string utf8ToCodePage(std::string_view utf8, const char* codePage);
std::string codePageToUtf8(std::string_view bytes, const char* codePage);

// The code page iconv knows for a collation's Windows LCID.
const char* codePageForLcid(uint32_t lcid);

}  // namespace standin
