/*
 * Reads a LOGIN7 payload into a Login7. The fixed header gives the TDS version, packet size and
 * option flags. After it comes a table of 4-byte entries, each an offset and a count of UTF-16
 * code units for a string stored further on in the payload. Each string is converted to UTF-8, and
 * the password is unscrambled first.
 */
#include "wire/Login7.h"

#include "catalog/Utf.h"
#include "wire/Buffer.h"

namespace standin::wire {

namespace {

constexpr size_t kFixedPart = 36;
constexpr uint8_t kIntegratedSecurity = 0x80;

std::string field(const std::vector<uint8_t>& payload, size_t at, bool scrambled = false) {
    // Each entry is an offset from the start of the payload and a length in UTF-16 code units. For
    // example, offset 94 with 5 chars takes bytes 94 to 103, so the payload must hold at least 104
    // bytes.
    BufferReader r(payload.data() + at, 4);
    const size_t offset = r.u16();
    const size_t chars = r.u16();
    if (chars == 0) return {};
    if (offset + chars * 2 > payload.size()) throw ProtocolError("LOGIN7 field outside the message");
    std::vector<uint8_t> bytes(payload.begin() + long(offset), payload.begin() + long(offset + chars * 2));
    if (scrambled)
        for (auto& b : bytes) {
            // Undoes scramblePassword in reverse order: XOR with 0xA5, then swap the nibbles.
            b ^= 0xA5;
            b = uint8_t(b << 4 | b >> 4);
        }
    return utf16leToUtf8(bytes.data(), bytes.size());
}

}  // namespace

Login7 parseLogin7(const std::vector<uint8_t>& payload) {
    // At least 36 + 13 × 4 = 88 bytes, so every table entry read below, up to offset 68, lies
    // inside the payload.
    if (payload.size() < kFixedPart + 13 * 4) throw ProtocolError("LOGIN7 too short");
    BufferReader r(payload);
    const uint32_t length = r.u32();
    if (length > payload.size() || length < kFixedPart) throw ProtocolError("LOGIN7 length out of range");
    Login7 login;
    login.tdsVersion = r.u32();
    login.packetSize = r.u32();
    r.skip(12);  // client program version, process id, connection id
    // Byte 24 is read and ignored; the integrated-security flag is in byte 25.
    r.u8();
    login.integratedSecurity = (r.u8() & kIntegratedSecurity) != 0;
    login.hostName = field(payload, 36);
    login.userName = field(payload, 40);
    login.password = field(payload, 44, true);
    login.appName = field(payload, 48);
    // The entries at offsets 56 and 60 are not read.
    login.serverName = field(payload, 52);
    login.language = field(payload, 64);
    login.database = field(payload, 68);
    return login;
}

std::vector<uint8_t> scramblePassword(const std::string& utf16le) {
    std::vector<uint8_t> out(utf16le.begin(), utf16le.end());
    for (auto& b : out) b = uint8_t((b << 4 | b >> 4) ^ 0xA5);
    return out;
}

}  // namespace standin::wire
