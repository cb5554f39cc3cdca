/*
 * Reads the client's PRELOGIN option table and builds the server's reply. parsePrelogin walks the
 * token, offset and length entries up to the 0xFF terminator and keeps only the encryption byte.
 * answerEncryption chooses the server's answer from that byte, and preloginResponse lays out a
 * fixed option table followed by each option's data.
 */
#include "wire/Prelogin.h"

#include "wire/Buffer.h"

namespace standin::wire {

namespace {
enum : uint8_t { kVersion = 0, kEncryption = 1, kInstOpt = 2, kThreadId = 3, kMars = 4, kTerminator = 0xFF };
}

PreloginRequest parsePrelogin(const std::vector<uint8_t>& payload) {
    PreloginRequest req;
    BufferReader r(payload);
    for (;;) {
        const uint8_t option = r.u8();
        if (option == kTerminator) break;
        const uint16_t offset = r.u16be();
        const uint16_t length = r.u16be();
        // Offsets count from the start of the payload: offset 26 with length 1 in a 20-byte
        // payload throws.
        if (size_t(offset) + length > payload.size()) throw ProtocolError("PRELOGIN option outside the message");
        // Only the low two bits are kept, so every byte maps to one of the four Encryption values.
        // A repeated encryption option overwrites the earlier one.
        if (option == kEncryption && length >= 1) req.encryption = Encryption(payload[offset] & 0x03);
    }
    return req;
}

Encryption answerEncryption(Encryption client, bool haveCertificate) {
    if (!haveCertificate || client == Encryption::NotSupported) return Encryption::NotSupported;
    // A client asking for Required gets On. Off stays Off.
    return client == Encryption::Off ? Encryption::Off : Encryption::On;
}

std::vector<uint8_t> preloginResponse(Encryption encryption) {
    struct Option {
        uint8_t token;
        std::vector<uint8_t> data;
    };
    // 10.50.1600, sub-build 0: SQL Server 2008 R2
    const Option options[] = {
        {kVersion, {10, 50, 0x06, 0x40, 0, 0}},
        {kEncryption, {uint8_t(encryption)}},
        {kInstOpt, {0}},
        {kThreadId, {}},
        {kMars, {0}},
    };
    // Each table entry is 5 bytes (token and two big-endian u16s), plus one terminator byte: 5 × 5
    // + 1 = 26, so the first data starts at offset 26.
    const size_t tableSize = std::size(options) * 5 + 1;
    BufferWriter w;
    size_t offset = tableSize;
    for (const auto& o : options) {
        w.u8(o.token);
        w.u16be(uint16_t(offset));
        w.u16be(uint16_t(o.data.size()));
        // Running offsets: version 6 bytes at 26, encryption at 32, instance option at 33, the
        // empty thread id at 34, and MARS also at 34.
        offset += o.data.size();
    }
    w.u8(kTerminator);
    // Data goes in the same order as the table, so each entry's offset points at its own bytes.
    for (const auto& o : options) w.bytes(o.data.data(), o.data.size());
    return w.data();
}

}  // namespace standin::wire
