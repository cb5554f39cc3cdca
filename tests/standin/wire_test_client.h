/*
 * Drives a server under test over a plain socket as a TDS client would. The request builders
 * produce payload bytes, sendMessage wraps them into packets through the wire library and sends
 * them, and readReply gathers packet payloads until one marks the end of the message. Every read
 * waits at most 10 s for data, so a silent server fails a test instead of hanging it.
 */
#pragma once
// A raw TDS client for the wire tests: builds requests byte by byte and reads
// whole replies, so tests can see exactly what the server sends.
#include "catalog/Utf.h"
#include "wire/Buffer.h"
#include "wire/Login7.h"
#include "wire/Packet.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace wiretest {

using standin::wire::BufferWriter;
using standin::wire::PacketType;

inline bool sendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE
        // and ending the test program; a short send resumes at the first unsent byte.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

inline bool sendMessage(int fd, PacketType type, const std::vector<uint8_t>& payload, size_t packetSize = 4096) {
    return sendAll(fd, standin::wire::encodeMessage(type, payload.data(), payload.size(), packetSize));
}

inline bool readFully(int fd, uint8_t* data, size_t n) {
    size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        // Each wait for more data has its own 10 s bound, so a reply that trickles in can take
        // longer than that in total; a timeout, an error or a close returns false, leaving
        // whatever arrived so far in data.
        if (::poll(&p, 1, 10000) <= 0) return false;
        const ssize_t k = ::recv(fd, data + got, n - got, 0);
        if (k <= 0) return false;
        got += size_t(k);
    }
    return true;
}

// One packet's payload appended to body; returns its status byte, -1 when
// the server closed or went quiet for 10 s.
inline int readPacket(int fd, std::vector<uint8_t>& body) {
    uint8_t header[8];
    if (!readFully(fd, header, 8)) return -1;
    // Bytes 2 and 3 hold the big-endian packet length including the 8-byte header, so 0x00 0x10
    // means 8 payload bytes; a length below 8 is refused before length - 8 could wrap.
    const size_t length = size_t(header[2]) << 8 | header[3];
    if (length < 8) return -1;
    const size_t at = body.size();
    body.resize(at + length - 8);
    if (!readFully(fd, body.data() + at, length - 8)) return -1;
    return header[1];
}

// Reads packets until EOM; empty when the server closed or went quiet.
inline std::vector<uint8_t> readReply(int fd) {
    std::vector<uint8_t> payload;
    for (;;) {
        const int status = readPacket(fd, payload);
        if (status < 0) return {};
        // Bit 0 of the status byte ends the message; any other status goes on to append the next
        // packet's payload.
        if (status & 1) return payload;
    }
}

inline std::vector<uint8_t> preloginRequest(uint8_t encryption = 0) {
    // VERSION, ENCRYPTION, terminator
    return {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00,
            0x01, 0xFF, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, encryption};
}

inline std::vector<uint8_t> login7Request(const std::string& user, const std::string& password,
                                          const std::string& database, uint32_t version = 0x74000004,
                                          bool integrated = false, uint32_t packetSize = 4096) {
    const std::string fields[] = {"testhost", user, password, "wire-test", "127.0.0.1", "", "ODBC", "", database};
    BufferWriter w;
    w.u32(0);  // length, patched below
    w.u32(version);
    w.u32(packetSize);
    w.u32(7);
    w.u32(1234);
    w.u32(0);
    w.u8(0xE0);
    w.u8(integrated ? 0x83 : 0x03);
    w.u8(0);
    w.u8(0);
    w.u32(0);
    w.u32(0x0411);
    // The variable data starts after 36 bytes of fixed fields written above, nine offset/length
    // pairs, the 6-byte client id, three more pairs and the trailing u32: 94 bytes in all.
    size_t offset = 36 + 9 * 4 + 6 + 3 * 4 + 4;
    std::vector<std::string> data;
    for (size_t i = 0; i < 9; ++i) {
        std::string u16 = standin::utf8ToUtf16le(fields[i]);
        if (i == 2) {
            const auto s = standin::wire::scramblePassword(u16);
            u16.assign(s.begin(), s.end());
        }
        w.u16(uint16_t(offset));
        // Lengths count UTF-16 units while offset advances by bytes; an empty field still records
        // the current offset.
        w.u16(uint16_t(u16.size() / 2));
        offset += u16.size();
        data.push_back(u16);
    }
    for (int i = 0; i < 6; ++i) w.u8(0);  // client id
    for (int i = 0; i < 3; ++i) {         // SSPI, attach file, change password
        w.u16(uint16_t(offset));
        w.u16(0);
    }
    w.u32(0);
    for (const auto& d : data) w.bytes(d);
    auto bytes = w.data();
    const uint32_t total = uint32_t(bytes.size());
    // The total is known only now, so it is written into the first four bytes little-endian; for
    // example, 150 bytes becomes 0x96 0x00 0x00 0x00.
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(total >> (8 * i));
    return bytes;
}

inline std::vector<uint8_t> batchRequest(const std::string& sql, bool allHeaders = true) {
    BufferWriter w;
    if (allHeaders) {
        // The block total of 22 is its own 4-byte length plus one 18-byte header: a 4-byte length,
        // a 2-byte type, then 8 and 4 bytes of value.
        w.u32(22);
        w.u32(18);
        w.u16(2);
        w.u64(0);
        w.u32(1);
    }
    w.ucs2(sql);
    return w.data();
}

// Finds a token byte sequence in a reply.
inline bool contains(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

inline std::vector<uint8_t> ucs2Bytes(const std::string& utf8) {
    const std::string s = standin::utf8ToUtf16le(utf8);
    return {s.begin(), s.end()};
}

}  // namespace wiretest
