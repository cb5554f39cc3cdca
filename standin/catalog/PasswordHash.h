#pragma once
// Login passwords are kept as salted, iterated SHA-256 hashes, never in clear.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

std::array<uint8_t, 32> sha256(const uint8_t* data, size_t size);
std::string toHex(const uint8_t* data, size_t size);

std::string newSalt();  // 32 hex digits from the system's random source
std::string passwordHash(std::string_view salt, std::string_view password);
bool passwordMatches(std::string_view salt, std::string_view storedHash, std::string_view password);
// 16 random bytes, as SQL Server gives a new SQL login its SID.
std::vector<uint8_t> newSid();

}  // namespace standin
