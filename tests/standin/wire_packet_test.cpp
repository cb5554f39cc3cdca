// Packet framing and the parsers of client messages, including malformed input.
#include "wire/Login7.h"
#include "wire/Packet.h"
#include "wire/Prelogin.h"
#include "wire/Rpc.h"
#include "wire/TdsVersion.h"
#include "wire_test_client.h"

#include <gtest/gtest.h>

#include <random>

using namespace standin;
using namespace standin::wire;
using Bytes8 = std::vector<uint8_t>;

namespace {

// Feeds all the bytes to a fresh assembler at once and asks it for one message.
PacketAssembler::Result assemble(const Bytes8& bytes, ClientMessage& msg) {
    PacketAssembler a;
    a.feed(bytes.data(), bytes.size());
    return a.next(msg);
}

// The LOGIN7 example of the protocol documentation (TDS 7.2, user "sa",
// no password, host "skostov1", application "OSQL-32").
const Bytes8 kLoginExample = {
    0x10, 0x01, 0x00, 0x90, 0x00, 0x00, 0x01, 0x00, 0x88, 0x00, 0x00, 0x00, 0x02, 0x00, 0x09, 0x72, 0x00, 0x10,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x03, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x5E, 0x00, 0x08, 0x00, 0x6E, 0x00, 0x02, 0x00, 0x72, 0x00,
    0x00, 0x00, 0x72, 0x00, 0x07, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x04, 0x00,
    0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00, 0x00, 0x50, 0x8B, 0xE2, 0xB7, 0x8F, 0x88, 0x00, 0x00, 0x00,
    0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x73, 0x00, 0x6B, 0x00, 0x6F, 0x00,
    0x73, 0x00, 0x74, 0x00, 0x6F, 0x00, 0x76, 0x00, 0x31, 0x00, 0x73, 0x00, 0x61, 0x00, 0x4F, 0x00, 0x53, 0x00,
    0x51, 0x00, 0x4C, 0x00, 0x2D, 0x00, 0x33, 0x00, 0x32, 0x00, 0x4F, 0x00, 0x44, 0x00, 0x42, 0x00, 0x43, 0x00};

}  // namespace

TEST(WirePackets, long_messages_split_into_packets_of_the_negotiated_size_and_reassemble) {
    Bytes8 payload(10000);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);
    // 10000 bytes in 512-byte packets with 8-byte headers make 20 packets: 19 full ones of 504
    // payload bytes and a last one of 10000 - 19×504 = 424.
    const Bytes8 wire = encodeMessage(PacketType::SqlBatch, payload.data(), payload.size(), 512);
    EXPECT_EQ(wire.size(), payload.size() + 20 * 8);  // 504 bytes of payload per packet
    EXPECT_EQ(wire[1], 0);                            // not the last
    // The last packet starts 424 + 8 bytes from the end, and its status byte at offset 1 carries
    // end of message.
    EXPECT_EQ(wire[wire.size() - (10000 % 504) - 8 + 1], kStatusEom);

    // fed in awkward pieces, as TCP may deliver it
    PacketAssembler a;
    ClientMessage msg;
    // The 10160 wire bytes fed 333 at a time make 31 pieces. Before each piece the message is
    // still incomplete, so next must say NeedMore even just before the last piece.
    for (size_t i = 0; i < wire.size(); i += 333) {
        EXPECT_EQ(a.next(msg), PacketAssembler::Result::NeedMore);
        a.feed(wire.data() + i, std::min<size_t>(333, wire.size() - i));
    }
    ASSERT_EQ(a.next(msg), PacketAssembler::Result::Ready);
    EXPECT_EQ(msg.type, uint8_t(PacketType::SqlBatch));
    EXPECT_EQ(msg.payload, payload);
}

TEST(WirePackets, refuses_headers_that_cannot_be_trusted) {
    struct Case {
        const char* what;
        Bytes8 bytes;
    };
    const Case cases[] = {
        {"length below the header size", {0x01, 0x01, 0x00, 0x04, 0, 0, 1, 0}},
        {"length above the largest packet", {0x01, 0x01, 0x80, 0x00, 0, 0, 1, 0}},
        {"unknown packet type", {0x99, 0x01, 0x00, 0x09, 0, 0, 1, 0, 0x00}},
        {"reply type from a client", {0x04, 0x01, 0x00, 0x09, 0, 0, 1, 0, 0x00}},
        {"type changes inside a message",
         {0x01, 0x00, 0x00, 0x09, 0, 0, 1, 0, 0x41, 0x03, 0x01, 0x00, 0x09, 0, 0, 2, 0, 0}},
    };
    // Every case must be refused as malformed, not left waiting for more input.
    for (const auto& c : cases) {
        ClientMessage msg;
        EXPECT_EQ(assemble(c.bytes, msg), PacketAssembler::Result::Malformed) << c.what;
    }
}

TEST(WirePackets, a_truncated_packet_waits_for_the_rest) {
    Bytes8 wire = wiretest::batchRequest("select 1");
    wire = encodeMessage(PacketType::SqlBatch, wire.data(), wire.size(), 4096);
    // Dropping the final byte leaves the packet one byte short of its declared length.
    wire.pop_back();
    ClientMessage msg;
    EXPECT_EQ(assemble(wire, msg), PacketAssembler::Result::NeedMore);
}

TEST(WirePackets, an_attention_may_interrupt_a_request_still_being_sent) {
    Bytes8 wire = {0x01, 0x00, 0x00, 0x0A, 0, 0, 1, 0, 'a', 0, 0x06, 0x01, 0x00, 0x08, 0, 0, 1, 0};
    ClientMessage msg;
    // The attention packet follows a batch packet that has not ended its message, and the
    // assembler hands back the attention instead of the half-sent batch.
    ASSERT_EQ(assemble(wire, msg), PacketAssembler::Result::Ready);
    EXPECT_EQ(msg.type, uint8_t(PacketType::Attention));
}

TEST(WirePackets, random_garbage_never_yields_an_oversized_message) {
    // A fixed seed makes the 200 rounds of random input repeat identically.
    std::mt19937 rng(20091104);
    for (int round = 0; round < 200; ++round) {
        Bytes8 junk(size_t(rng() % 3000));
        for (auto& b : junk) b = uint8_t(rng());
        // On odd rounds the first byte is a valid batch type, so more of the inputs get past the
        // type check to the length and framing checks.
        if (!junk.empty() && round % 2) junk[0] = uint8_t(PacketType::SqlBatch);
        PacketAssembler a;
        a.feed(junk.data(), junk.size());
        ClientMessage msg;
        // A ready message's payload comes from the fed bytes, so it can never be larger than them.
        PacketAssembler::Result r;
        while ((r = a.next(msg)) == PacketAssembler::Result::Ready) EXPECT_LE(msg.payload.size(), junk.size());
        // Whatever is parsed from it must be refused cleanly too.
        try {
            // The parsers may refuse the junk only with ProtocolError; any other exception fails
            // the test.
            parseRpc(junk, kTds74);
        } catch (const ProtocolError&) {}
        try {
            parseLogin7(junk);
        } catch (const ProtocolError&) {}
        try {
            parsePrelogin(junk);
        } catch (const ProtocolError&) {}
    }
}

TEST(WireLogin, reads_the_documented_login7_example) {
    ClientMessage msg;
    // The sample is a whole packet, so it goes through the assembler before parsing.
    ASSERT_EQ(assemble(kLoginExample, msg), PacketAssembler::Result::Ready);
    const Login7 login = parseLogin7(msg.payload);
    EXPECT_EQ(login.tdsVersion, kTds72);
    EXPECT_EQ(login.packetSize, 4096u);
    EXPECT_EQ(login.hostName, "skostov1");
    EXPECT_EQ(login.userName, "sa");
    EXPECT_EQ(login.password, "");
    EXPECT_EQ(login.appName, "OSQL-32");
    EXPECT_EQ(login.database, "");
    EXPECT_FALSE(login.integratedSecurity);
}

TEST(WireLogin, decodes_the_scrambled_password_and_the_integrated_security_flag) {
    // The password comes back exactly as given, non-ASCII characters included.
    const Login7 login = parseLogin7(wiretest::login7Request("sa", "pässwörd日本", "demo", kTds74, true));
    EXPECT_EQ(login.password, "pässwörd日本");
    EXPECT_EQ(login.database, "demo");
    EXPECT_TRUE(login.integratedSecurity);
}

TEST(WireLogin, refuses_fields_that_point_outside_the_message) {
    Bytes8 bad = wiretest::login7Request("sa", "x", "demo");
    bad[40] = 0xF0;  // user name offset
    bad[41] = 0xFF;
    EXPECT_THROW(parseLogin7(bad), ProtocolError);
    // A message of fifty zero bytes is refused as well.
    EXPECT_THROW(parseLogin7(Bytes8(50, 0)), ProtocolError);
}

TEST(WirePrelogin, reads_the_encryption_option_and_answers_not_supported) {
    // the documented PRELOGIN request: VERSION, ENCRYPTION off, INSTOPT, THREADID
    const Bytes8 request = {0x00, 0x00, 0x15, 0x00, 0x06, 0x01, 0x00, 0x1B, 0x00, 0x01, 0x02, 0x00, 0x1C, 0x00, 0x0C,
                            0x03, 0x00, 0x28, 0x00, 0x04, 0xFF, 0x08, 0x00, 0x01, 0x55, 0x00, 0x00, 0x00, 0x4D, 0x53,
                            0x53, 0x51, 0x4C, 0x53, 0x65, 0x72, 0x76, 0x65, 0x72, 0x00, 0x80, 0x19, 0x00, 0x00};
    EXPECT_EQ(parsePrelogin(request).encryption, Encryption::Off);
    EXPECT_EQ(parsePrelogin(wiretest::preloginRequest(1)).encryption, Encryption::On);
    Bytes8 outside = request;
    // The request is 44 bytes long, so setting the first option's offset to 0x70 (112) points it
    // past the end.
    outside[2] = 0x70;
    EXPECT_THROW(parsePrelogin(outside), ProtocolError);

    const Bytes8 answer = preloginResponse();
    // VERSION 10.50.1600 then ENCRYPTION = 2 (not supported)
    ASSERT_GE(answer.size(), 26u + 8);
    EXPECT_EQ(answer[0], 0x00);
    // Each option entry starts with a one-byte token followed by a big-endian two-byte offset, and
    // the second entry begins at index 5.
    const size_t versionAt = size_t(answer[1]) << 8 | answer[2];
    EXPECT_EQ(Bytes8(answer.begin() + long(versionAt), answer.begin() + long(versionAt) + 4),
              (Bytes8{10, 50, 0x06, 0x40}));
    EXPECT_EQ(answer[5], 0x01);
    const size_t encryptionAt = size_t(answer[6]) << 8 | answer[7];
    EXPECT_EQ(answer[encryptionAt], 2);
}

TEST(WirePrelogin, a_server_with_a_certificate_answers_each_encryption_choice) {
    struct Case {
        Encryption client;
        bool certificate;
        Encryption answer;
    } const cases[] = {
        {Encryption::Off, false, Encryption::NotSupported},
        {Encryption::On, false, Encryption::NotSupported},
        {Encryption::Required, false, Encryption::NotSupported},
        {Encryption::Off, true, Encryption::Off},
        {Encryption::On, true, Encryption::On},
        {Encryption::Required, true, Encryption::On},
        {Encryption::NotSupported, true, Encryption::NotSupported},
    };
    // Without a certificate every choice is answered NotSupported. With one, Required is answered
    // On and the other choices are echoed back.
    for (const auto& c : cases)
        EXPECT_EQ(answerEncryption(c.client, c.certificate), c.answer) << int(c.client) << c.certificate;
    const Bytes8 answer = preloginResponse(Encryption::On);
    const size_t encryptionAt = size_t(answer[6]) << 8 | answer[7];
    EXPECT_EQ(answer[encryptionAt], 1);
}

TEST(WireRequests, reads_the_documented_sql_batch_with_its_headers) {
    const Bytes8 wire = {0x01, 0x01, 0x00, 0x5C, 0x00, 0x00, 0x01, 0x00, 0x16, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00,
                         0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00,
                         0x73, 0x00, 0x65, 0x00, 0x6C, 0x00, 0x65, 0x00, 0x63, 0x00, 0x74, 0x00, 0x20, 0x00, 0x27, 0x00,
                         0x66, 0x00, 0x6F, 0x00, 0x6F, 0x00, 0x27, 0x00, 0x20, 0x00, 0x61, 0x00, 0x73, 0x00, 0x20, 0x00,
                         0x27, 0x00, 0x62, 0x00, 0x61, 0x00, 0x72, 0x00, 0x27, 0x00, 0x0A, 0x00, 0x20, 0x00, 0x20, 0x00,
                         0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00};
    ClientMessage msg;
    ASSERT_EQ(assemble(wire, msg), PacketAssembler::Result::Ready);
    // With TDS 7.2 the header block is skipped and only the text after it is returned, with its
    // newlines and trailing spaces intact.
    EXPECT_EQ(parseSqlBatch(msg.payload, kTds72), "\nselect 'foo' as 'bar'\n        ");
    // TDS 7.1 batches have no headers
    EXPECT_EQ(parseSqlBatch(wiretest::batchRequest("日本", false), kTds71), "日本");
    // Headers that claim more bytes than the payload holds, and text with an odd byte count, are
    // both refused.
    EXPECT_THROW(parseSqlBatch(Bytes8{0x40, 0, 0, 0, 0x41, 0}, kTds74), ProtocolError);
    EXPECT_THROW(parseSqlBatch(Bytes8{0x04, 0, 0, 0, 0x41}, kTds74), ProtocolError);
}

namespace {

// ALL_HEADERS (the transaction descriptor), then a call of sp_executesql
// (procedure id 10) with no option flags.
void beginExecuteSql(wiretest::BufferWriter& w) {
    // The outer length 22 counts all five fields (4 + 4 + 2 + 8 + 4), and the inner 18 counts
    // every field after the outer length.
    w.u32(22);
    w.u32(18);
    w.u16(2);
    w.u64(0);
    w.u32(1);
    // 0xFFFF in place of a name length means a procedure number follows.
    w.u16(0xFFFF);
    w.u16(10);
    w.u16(0);
}

// sp_executesql by id with the parameter types a driver sends.
Bytes8 executeSqlRpc() {
    wiretest::BufferWriter w;
    beginExecuteSql(w);
    auto nvarchar = [&](const std::string& name, const std::string& text) {
        w.u8(uint8_t(name.size()));
        w.ucs2(name);
        w.u8(0);
        w.u8(0xE7);
        w.u16(8000);
        w.bytes("\x11\x04\xD0\x00\x00", 5);
        const std::string u = standin::utf8ToUtf16le(text);
        w.u16(uint16_t(u.size()));
        w.bytes(u);
    };
    // The statement and the declaration come first as two unnamed parameters, so the six values
    // land at p[2] to p[7].
    nvarchar("", "select @P1, @P2, @P3, @P4, @P5, @P6");
    nvarchar("", "@P1 int,@P2 nvarchar(max),@P3 decimal(10,2),@P4 varchar(10),@P5 datetime,@P6 uniqueidentifier");
    w.u8(0);
    w.u8(0);
    w.u8(0x26);
    w.u8(4);
    w.u8(4);
    w.u32(uint32_t(-7));  // int
    w.u8(0);
    w.u8(0);
    w.u8(0xE7);
    w.u16(0xFFFF);
    w.bytes("\x11\x04\xD0\x00\x00", 5);  // nvarchar(max)
    // The nvarchar(max) value goes as a total length, then length-prefixed chunks closed by an
    // empty one; the two chunks join into "ab".
    w.u64(4);
    w.u32(2);
    w.bytes("a\0", 2);
    w.u32(2);
    w.bytes("b\0", 2);
    w.u32(0);
    w.u8(0);
    w.u8(0);
    w.u8(0x6A);
    w.u8(9);
    w.u8(10);
    w.u8(2);
    w.u8(5);
    w.u8(0);
    w.u32(12345);  // -123.45
    w.u8(0);
    w.u8(0);
    w.u8(0xA7);
    w.u16(10);
    w.bytes("\x11\x04\xD0\x00\x00", 5);
    w.u16(4);
    w.bytes("\x93\xFA\x96\x7B", 4);  // 日本 in CP932
    w.u8(0);
    w.u8(0);
    w.u8(0x6F);
    w.u8(8);
    w.u8(0);  // NULL datetime
    w.u8(0);
    w.u8(0);
    w.u8(0x24);
    w.u8(16);
    w.u8(16);
    w.bytes("\xFF\x19\x96\x6F\x86\x8B\x11\xD0\xB4\x2D\x00\xC0\x4F\xC9\x64\xFF", 16);
    return w.data();
}

}  // namespace

TEST(WireRequests, decodes_rpc_parameters_of_every_kind_a_driver_sends) {
    const auto calls = parseRpc(executeSqlRpc(), kTds74);
    ASSERT_EQ(calls.size(), 1u);
    const auto& p = calls[0].params;
    EXPECT_EQ(calls[0].procId, 10);
    // The 8 entries are the statement, the declaration and the six values.
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(std::get<int64_t>(p[2].value.v), -7);
    EXPECT_EQ(p[2].type.type, SqlType::Int);
    EXPECT_EQ(std::get<std::string>(p[3].value.v), "ab");
    EXPECT_EQ(p[3].type.type, SqlType::NVarChar);
    EXPECT_EQ(int64_t(std::get<Decimal>(p[4].value.v).unscaled), -12345);
    EXPECT_EQ(p[4].type.precision, 10);
    EXPECT_EQ(std::get<std::string>(p[5].value.v), "日本");
    EXPECT_TRUE(p[6].value.isNull());
    EXPECT_EQ(p[6].type.type, SqlType::DateTime);
    EXPECT_EQ(std::get<std::string>(p[7].value.v), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
}

TEST(WireRequests, refuses_rpc_parameters_that_overrun_the_message) {
    Bytes8 rpc = executeSqlRpc();
    // Every seventh prefix must either parse or fail with ProtocolError; any other exception fails
    // the test.
    for (size_t cut = 0; cut < rpc.size(); cut += 7) {
        const Bytes8 part(rpc.begin(), rpc.begin() + long(cut));
        try {
            parseRpc(part, kTds74);
        } catch (const ProtocolError&) {}
    }
    // Cutting 3 bytes splits the final uniqueidentifier, and that must throw.
    rpc.resize(rpc.size() - 3);
    EXPECT_THROW(parseRpc(rpc, kTds74), ProtocolError);
}

TEST(WireRequests, refuses_a_time_parameter_past_the_end_of_the_day) {
    const auto callWithTime = [](uint64_t units) {
        BufferWriter w;
        beginExecuteSql(w);
        w.u8(0);  // positional input parameter
        w.u8(0);
        w.u8(0x29);  // time(7) in five bytes of 100 ns units
        w.u8(7);
        w.u8(5);
        for (int i = 0; i < 5; ++i) w.u8(uint8_t(units >> (8 * i)));
        return w.data();
    };
    // One day in 100 ns units is 86400 s × 10^7 = 864,000,000,000. Five bytes can hold up to
    // 0xFF'FFFF'FFFF, about 1.1 × 10^12, so the parser has to check the range itself.
    const uint64_t day = 864'000'000'000;
    EXPECT_EQ(parseRpc(callWithTime(day - 1), kTds74).size(), 1u);
    EXPECT_THROW(parseRpc(callWithTime(day), kTds74), ProtocolError);
    EXPECT_THROW(parseRpc(callWithTime(0xFF'FFFF'FFFF), kTds74), ProtocolError);
}

TEST(WireRequests, names_positional_parameters_from_the_declaration) {
    // Each name ends at the first space, so types and OUTPUT are dropped, and non-ASCII names are
    // kept.
    EXPECT_EQ(declaredParamNames("@P1 int,@P2 decimal(10, 2) OUTPUT, @名前 nvarchar(20)"),
              (std::vector<std::string>{"@P1", "@P2", "@名前"}));
    // An empty declaration gives no names.
    EXPECT_TRUE(declaredParamNames("").empty());
}
