// Token writers against the byte layouts of the TDS documentation's examples.
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"
#include "wire/TypeInfo.h"
#include "wire_test_client.h"

#include <gtest/gtest.h>

using namespace standin;
using namespace standin::wire;
using Bytes8 = std::vector<uint8_t>;

namespace {

// Concatenates byte pieces in order, so an expected layout can mix fixed bytes with UTF-16 text.
Bytes8 cat(std::initializer_list<Bytes8> parts) {
    Bytes8 out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes8 u16text(const std::string& s) { return wiretest::ucs2Bytes(s); }

Bytes8 rowOf(const ResultColumn& col, const Value& v) {
    BufferWriter w;
    writeRow(w, {col}, {v});
    // writeRow starts with the row token byte; dropping it leaves just the column value's
    // encoding, which is what the cases compare.
    return Bytes8(w.data().begin() + 1, w.data().end());  // without the token byte
}

}  // namespace

TEST(WireTokens, database_change_matches_the_login_response_example) {
    BufferWriter w;
    writeEnvDatabase(w, "master", "master");
    // The token length 0x1B = 27 counts the type byte, two one-byte character counts and two
    // 12-byte UTF-16 copies of master.
    EXPECT_EQ(w.data(), cat({{0xE3, 0x1B, 0x00, 0x01, 0x06}, u16text("master"), {0x06}, u16text("master")}));
}

TEST(WireTokens, language_packet_size_and_collation_changes_have_their_documented_layout) {
    BufferWriter lang;
    writeEnvLanguage(lang, "us_english", "");
    // An empty old value is just its zero count, so the length is 1 + 1 + 20 + 1 = 23 = 0x17
    // bytes.
    EXPECT_EQ(lang.data(), cat({{0xE3, 0x17, 0x00, 0x02, 0x0A}, u16text("us_english"), {0x00}}));

    BufferWriter size;
    writeEnvPacketSize(size, 4096, 4096);
    // The packet size travels as decimal text of four characters each way: 1 + 1 + 8 + 1 + 8 =
    // 0x13.
    EXPECT_EQ(size.data(), cat({{0xE3, 0x13, 0x00, 0x04, 0x04}, u16text("4096"), {0x04}, u16text("4096")}));

    // Japanese_CI_AS: LCID 0x0411 with the CI_AS flags, sort id 0
    BufferWriter coll;
    writeEnvCollation(coll, kJapaneseCiAs);
    // The new value is the 5 collation bytes behind a 0x05 count and the old value is empty, so
    // the length is 1 + 1 + 5 + 1 = 8.
    EXPECT_EQ(coll.data(), (Bytes8{0xE3, 0x08, 0x00, 0x07, 0x05, 0x11, 0x04, 0xD0, 0x00, 0x00, 0x00}));
}

TEST(WireTokens, login_ack_answers_the_clients_version_as_sql_server_2008_r2) {
    for (uint32_t version : {kTds71, kTds72, kTds73, kTds74}) {
        BufferWriter w;
        writeLoginAck(w, version);
        // The client's version comes back big-endian, unlike the little-endian fields around it;
        // 0x32 = 50 is 1 + 4 + 1 + 40 bytes for the 20-character name + 4 trailing bytes.
        const Bytes8 expected = cat({{0xAD, 0x32, 0x00, 0x01, uint8_t(version >> 24), uint8_t(version >> 16),
                                      uint8_t(version >> 8), uint8_t(version), 0x14},
                                     u16text("Microsoft SQL Server"),
                                     {0x0A, 0x32, 0x06, 0x40}});
        EXPECT_EQ(w.data(), expected) << std::hex << version;
    }
}

TEST(WireTokens, info_message_carries_number_state_class_text_server_and_line) {
    BufferWriter w;
    writeInfo(w, Message{5701, 2, 0, "Changed database context to 'master'.", "", 1}, "S", kTds74);
    const Bytes8 body = cat({{0x45, 0x16, 0x00, 0x00, 0x02, 0x00, 0x25, 0x00},
                             u16text("Changed database context to 'master'."),
                             {0x01},
                             u16text("S"),
                             {0x00, 0x01, 0x00, 0x00, 0x00}});
    // The token length is the body size in two little-endian bytes; here it is small enough for
    // the high byte to be zero.
    EXPECT_EQ(w.data(), cat({{0xAB, uint8_t(body.size()), 0x00}, body}));

    // before TDS 7.2 the line number is two bytes
    BufferWriter old;
    writeError(old, Message{208, 1, 16, "x", "p", 3}, "", kTds71);
    // 208 is 0xD0, and the 16 bytes are a 4-byte number, state, class, a 2-byte count, 2 bytes of
    // text, a server count, a procedure count, 2 bytes of text and a 2-byte line.
    EXPECT_EQ(old.data(), cat({{0xAA, 0x10, 0x00, 0xD0, 0x00, 0x00, 0x00, 0x01, 0x10, 0x01, 0x00},
                               u16text("x"),
                               {0x00, 0x01},
                               u16text("p"),
                               {0x03, 0x00}}));
}

TEST(WireTokens, done_row_count_is_four_bytes_before_tds_7_2_and_eight_from_it) {
    BufferWriter old, now;
    writeDone(old, TokenType::Done, done::kCount | done::kMore, 0xC1, 2, kTds71);
    writeDone(now, TokenType::DoneInProc, done::kCount, 0, 0x100000001ull, kTds72);
    // kCount | kMore shows as status 0x0011, followed by the current command 0x00C1 and a 4-byte
    // count of 2.
    EXPECT_EQ(old.data(), (Bytes8{0xFD, 0x11, 0x00, 0xC1, 0x00, 0x02, 0x00, 0x00, 0x00}));
    // From 7.2 on the count takes 8 bytes, so 0x100000001 keeps both its low 1 and its high 1.
    EXPECT_EQ(now.data(), (Bytes8{0xFF, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
}

TEST(WireTokens, column_metadata_describes_types_nullability_and_identity_as_sql_server) {
    BufferWriter w;
    writeColMetadata(w,
                     {{"id", {SqlType::Int}, false, true},
                      {"a", {SqlType::Int}, true},
                      {"n", {SqlType::NVarChar, 10}, true},
                      {"d", {SqlType::Decimal, 0, 10, 2}, false},
                      {"ts", {SqlType::Timestamp}, false}},
                     kTds74);
    // Each column is a 4-byte user type, 2 flag bytes, its type info and a name with a one-byte
    // count. The nvarchar(10) carries 0x14 = 20 bytes maximum plus 5 collation bytes, the decimal
    // carries size 9, precision 10 and scale 2, and timestamp has user type 80.
    const Bytes8 expected = cat({{0x81, 0x05, 0x00},
                                 {0, 0, 0, 0, 0x10, 0x00, 0x38, 0x02},
                                 u16text("id"),
                                 {0, 0, 0, 0, 0x09, 0x00, 0x26, 0x04, 0x01},
                                 u16text("a"),
                                 {0, 0, 0, 0, 0x09, 0x00, 0xE7, 0x14, 0x00, 0x11, 0x04, 0xD0, 0x00, 0x00, 0x01},
                                 u16text("n"),
                                 {0, 0, 0, 0, 0x08, 0x00, 0x6A, 0x09, 0x0A, 0x02, 0x01},
                                 u16text("d"),
                                 {80, 0, 0, 0, 0x00, 0x00, 0xAD, 0x08, 0x00, 0x02},
                                 u16text("ts")});
    EXPECT_EQ(w.data(), expected);
}

TEST(WireTokens, text_columns_carry_a_table_name_in_the_form_of_the_version) {
    BufferWriter now, old;
    writeColMetadata(now, {{"t", {SqlType::Text}, true}}, kTds72);
    writeColMetadata(old, {{"t", {SqlType::Text}, true}}, kTds71);
    // From 7.2 on, the user type takes 4 bytes and the table name is a part count of 1 followed by
    // one empty part with a 2-byte count; 7.1 has a 2-byte user type and only an empty name with a
    // 2-byte count.
    EXPECT_EQ(now.data(), cat({{0x81, 0x01, 0x00, 0,    0,    0,    0,    0x09, 0x00, 0x23, 0xFF, 0xFF,
                                0xFF, 0x7F, 0x11, 0x04, 0xD0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01},
                               u16text("t")}));
    EXPECT_EQ(old.data(), cat({{0x81, 0x01, 0x00, 0,    0,    0x09, 0x00, 0x23, 0xFF, 0xFF,
                                0xFF, 0x7F, 0x11, 0x04, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x01},
                               u16text("t")}));
}

TEST(WireTokens, row_values_use_each_types_encoding) {
    struct Case {
        const char* what;
        ResultColumn col;
        Value value;
        Bytes8 expected;
    };
    // Worked values: 123.45 is 12345 = 0x3039 behind a 0x01 sign byte; -1.5 held at scale 2 is
    // rescaled to -15 for scale 1 with a 0x00 sign; money 1.5 is 15000 = 0x3A98 ten-thousandths,
    // high four bytes first; smallmoney -1 is -10000; the smalldatetime ticks 0x95B050 are 32700
    // s, and 31 more seconds round 545 minutes up to 546 = 0x0222.
    const Case cases[] = {
        {"nullable int NULL", {"c", {SqlType::Int}, true}, Value::null(), {0x00}},
        {"int NOT NULL", {"c", {SqlType::Int}, false}, Value{int64_t(-2)}, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"bigint", {"c", {SqlType::BigInt}, true}, Value{int64_t(1) << 40}, {0x08, 0, 0, 0, 0, 0, 0x01, 0, 0}},
        {"bit", {"c", {SqlType::Bit}, true}, Value{int64_t(1)}, {0x01, 0x01}},
        {"decimal(10,2) 123.45",
         {"c", {SqlType::Decimal, 0, 10, 2}, true},
         Value{Decimal{12345, 2}},
         {0x09, 0x01, 0x39, 0x30, 0, 0, 0, 0, 0, 0}},
        {"numeric(5,1) -1.5 from scale 2",
         {"c", {SqlType::Numeric, 0, 5, 1}, false},
         Value{Decimal{-150, 2}},
         {0x05, 0x00, 0x0F, 0, 0, 0}},
        {"money 1.5", {"c", {SqlType::Money}, true}, Value{Decimal{15, 1}}, {0x08, 0, 0, 0, 0, 0x98, 0x3A, 0, 0}},
        {"smallmoney NOT NULL", {"c", {SqlType::SmallMoney}, false}, Value{Decimal{-1, 0}}, {0xF0, 0xD8, 0xFF, 0xFF}},
        {"float", {"c", {SqlType::Float}, true}, Value{1.0}, {0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"real NOT NULL", {"c", {SqlType::Real}, false}, Value{1.0}, {0, 0, 0x80, 0x3F}},
        {"datetime 2009-11-04 09:05",
         {"c", {SqlType::DateTime}, true},
         Value{DateTime{40119, 0x95B050}},
         {0x08, 0xB7, 0x9C, 0, 0, 0x50, 0xB0, 0x95, 0}},
        {"smalldatetime rounds to the minute",
         {"c", {SqlType::SmallDateTime}, false},
         Value{DateTime{40119, 0x95B050 + 300 * 31}},
         {0xB7, 0x9C, 0x22, 0x02}},
        {"uniqueidentifier in SQL Server byte order",
         {"c", {SqlType::UniqueIdentifier}, true},
         Value{std::string("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
         {0x10, 0xFF, 0x19, 0x96, 0x6F, 0x86, 0x8B, 0x11, 0xD0, 0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}},
        {"varchar in code page 932",
         {"c", {SqlType::VarChar, 10}, true},
         Value{std::string("日本")},
         {0x04, 0x00, 0x93, 0xFA, 0x96, 0x7B}},
        {"varchar NULL", {"c", {SqlType::VarChar, 10}, true}, Value::null(), {0xFF, 0xFF}},
        {"char is blank-padded",
         {"c", {SqlType::Char, 3}, false},
         Value{std::string("a")},
         {0x03, 0x00, 'a', ' ', ' '}},
        {"nchar is blank-padded in UTF-16",
         {"c", {SqlType::NChar, 2}, true},
         Value{std::string("一")},
         {0x04, 0x00, 0x00, 0x4E, 0x20, 0x00}},
        {"varbinary", {"c", {SqlType::VarBinary, 4}, true}, Value{Bytes{{0xDE, 0xAD}}}, {0x02, 0x00, 0xDE, 0xAD}},
        {"sql_variant int",
         {"c", {SqlType::SqlVariant}, true},
         Value{int64_t(5)},
         {0x06, 0, 0, 0, 0x38, 0x00, 0x05, 0, 0, 0}},
        {"sql_variant NULL", {"c", {SqlType::SqlVariant}, true}, Value::null(), {0, 0, 0, 0}},
        {"text NULL has no text pointer", {"c", {SqlType::Text}, true}, Value::null(), {0x00}},
    };
    // The GUID case reverses the byte order of the first three groups and keeps the last two as
    // written; char and nchar pad with spaces up to 3 bytes and 2 UTF-16 units. A failure names
    // its case by the what text.
    for (const auto& c : cases) EXPECT_EQ(rowOf(c.col, c.value), c.expected) << c.what;
}

TEST(WireTokens, text_values_carry_a_text_pointer_and_timestamp_before_the_data) {
    const Bytes8 row = rowOf({"c", {SqlType::NText}, true}, Value{std::string("ab")});
    // A pointer count, a 16-byte text pointer, an 8-byte timestamp, a 4-byte length and two UTF-16
    // characters make 33 bytes.
    ASSERT_EQ(row.size(), 1u + 16 + 8 + 4 + 4);
    EXPECT_EQ(row[0], 16);
    EXPECT_EQ(Bytes8(row.end() - 8, row.end()), (Bytes8{0x04, 0, 0, 0, 'a', 0, 'b', 0}));
}

TEST(WireTokens, return_status_and_return_value_of_a_prepared_handle) {
    BufferWriter w;
    writeReturnStatus(w, 0);
    writeReturnValue(w, 0, "@handle", ColumnType{SqlType::Int}, Value{int64_t(1)}, kTds74);
    // Status 0 is four zero bytes. The return value is ordinal 0, the 7-character name, status
    // byte 0x01, the same flags and type info as a nullable int column, and then the value 1
    // behind its length 4.
    EXPECT_EQ(w.data(), cat({{0x79, 0, 0, 0, 0, 0xAC, 0x00, 0x00, 0x07},
                             u16text("@handle"),
                             {0x01, 0, 0, 0, 0, 0x09, 0x00, 0x26, 0x04, 0x04, 0x01, 0, 0, 0}}));
}

TEST(WireTokens, guid_text_and_bytes_convert_both_ways) {
    uint8_t b[16];
    // Input with braces and lower case is accepted; the output is upper case without braces.
    ASSERT_TRUE(guidTextToBytes("{6f9619ff-8b86-d011-b42d-00c04fc964ff}", b));
    EXPECT_EQ(guidBytesToText(b), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Input that is one hex digit short, or that uses a wrong separator, is rejected.
    EXPECT_FALSE(guidTextToBytes("6F9619FF-8B86-D011-B42D-00C04FC964F", b));
    EXPECT_FALSE(guidTextToBytes("6F9619FF+8B86-D011-B42D-00C04FC964FF", b));
}
