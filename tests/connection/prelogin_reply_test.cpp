/*
 * Tests the parsing of a TDS pre-login reply. F_PreloginReplyEncryption returns the ENCRYPTION
 * option's value only when the packet is a complete reply whose header length covers the option
 * data. F_PreloginReplySize tells a reader how many bytes to wait for, taking the length from the
 * 8-byte header once the header is complete.
 */
#include "connection/TdsPreloginProbe.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds a packet from byte values, each truncated to a char.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) out += char(v);
    return out;
}

struct ReplyCase {
    const char* name;
    QByteArray packet;
    std::optional<int> encryption;
};

TEST(PreloginReply, reads_the_encryption_only_within_a_whole_reply) {
    // VERSION, then ENCRYPTION at offset 0x11 of a 26-byte reply.
    const QByteArray reply = bytes({0x04, 0x01, 0x00, 0x1A, 0,    0,    1,    0,                       //
                                    0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00, 0x01, 0xFF,  //
                                    0x0A, 0x32, 0x0F, 0xA0, 0x00, 0x00, 0x01});
    // The header length is 0x001A = 26. ENCRYPTION data sits at 8 + 0x11 = 25 for 1 byte, so its
    // value 0x01 is the last byte; a length of 0x19 = 25 leaves that byte outside the reply.
    QByteArray pastItsLength = reply;
    pastItsLength[3] = 0x19;  // the ENCRYPTION byte is no longer the reply's
    // Type 0x12 marks a pre-login request rather than the 0x04 reply.
    QByteArray request = reply;
    request[0] = 0x12;
    QByteArray dataPastTheEnd = reply;
    dataPastTheEnd[17] = 0x02;  // two bytes from the last one
    const std::vector<ReplyCase> cases = {
        {"whole", reply, 1},
        {"bytes after it", reply + bytes({0x02, 0x02}), 1},
        {"cut short", reply.left(25), std::nullopt},
        {"length ends before the option", pastItsLength + bytes({0x02}), std::nullopt},
        {"not a reply", request, std::nullopt},
        {"option data past the end", dataPastTheEnd, std::nullopt},
        {"header only", reply.left(8), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(F_PreloginReplyEncryption(c.packet), c.encryption) << c.name;
}

TEST(PreloginReply, waits_for_the_length_its_header_gives) {
    // Fewer than 8 bytes ask for the whole header. A complete header gives its big-endian length,
    // 0x0102 = 258, and a length below the header's own 8 bytes still yields 8.
    EXPECT_EQ(F_PreloginReplySize(QByteArray()), 8);
    EXPECT_EQ(F_PreloginReplySize(bytes({0x04, 0x01, 0x00})), 8);
    EXPECT_EQ(F_PreloginReplySize(bytes({0x04, 0x01, 0x01, 0x02, 0, 0, 1, 0})), 258);
    EXPECT_EQ(F_PreloginReplySize(bytes({0x04, 0x01, 0x00, 0x03, 0, 0, 1, 0})), 8);
}

}  // namespace
