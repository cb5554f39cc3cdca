// Character strings (char, varchar, nchar, nvarchar, text, ntext) and byte
// strings (binary, varbinary, image, timestamp), which share their framing:
// a two-byte length (or PLP chunks for the max types) or a text pointer.
#include "catalog/Utf.h"
#include "types/TypeTraits.h"
#include "wire/TdsTypeFamilies.h"
#include "wire/Tokens.h"
#include "wire/ValueConvert.h"

#include <algorithm>

namespace standin::wire {

namespace {
constexpr uint64_t kPlpNull = ~uint64_t(0);
constexpr uint16_t kMaxLength = 0xFFFF;  // varchar(max) and friends: PLP chunks follow

std::string readPlp(BufferReader& r, bool& isNull) {
    const uint64_t total = r.u64();
    isNull = total == kPlpNull;
    std::string data;
    if (isNull) return data;
    for (;;) {
        const uint32_t chunk = r.u32();
        if (chunk == 0) break;
        const uint8_t* b = r.take(chunk);
        data.append(reinterpret_cast<const char*>(b), chunk);
    }
    return data;
}

struct Collation {
    uint32_t lcid = 0x0411;
};

Collation readCollation(BufferReader& r) {
    const uint8_t* b = r.take(5);
    return Collation{uint32_t(b[0] | b[1] << 8 | (b[2] & 0x0F) << 16)};
}

// Non-Unicode text arrives in the code page of the collation the client sent.
Value textValue(std::string bytes, bool unicode, const Collation& coll) {
    if (unicode) {
        if (bytes.size() % 2) throw ProtocolError("odd length of UTF-16 text");
        return Value{utf16leToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())};
    }
    return Value{codePageToUtf8(bytes, codePageForLcid(coll.lcid))};
}

Value bytesValue(const std::string& bytes) { return Value{Bytes{std::vector<uint8_t>(bytes.begin(), bytes.end())}}; }

// Character data of char, varchar and text columns in the collation's code page.
std::string characterBytes(const WireType& t, const Value& v) {
    const std::string text = valueText(v);
    if (t.sql == SqlType::NChar || t.sql == SqlType::NVarChar || t.sql == SqlType::NText) return utf8ToUtf16le(text);
    return utf8ToCodePage(text, "CP932");
}

std::string binaryBytes(const Value& v) {
    if (const auto* b = std::get_if<Bytes>(&v.v)) return std::string(b->data.begin(), b->data.end());
    return valueText(v);
}

std::string payloadBytes(const WireType& t, const Value& v) {
    switch (t.sql) {
        case SqlType::Binary:
        case SqlType::VarBinary:
        case SqlType::Image:
        case SqlType::Timestamp:
            return binaryBytes(v);
        default:
            return characterBytes(t, v);
    }
}
}  // namespace

void readShortString(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    const uint16_t max = r.u16();
    const bool unicode = isUnicode(d.sql);
    const bool binary = familyOf(d.sql) == Family::Binary;
    Collation coll;
    if (!binary) coll = readCollation(r);
    type.type = d.sql;
    std::string bytes;
    bool isNull;
    if (max == kMaxLength) {
        bytes = readPlp(r, isNull);
    } else {
        const uint16_t n = r.u16();
        isNull = n == 0xFFFF;
        if (!isNull) bytes.assign(reinterpret_cast<const char*>(r.take(n)), n);
    }
    // The declared length, widened to fit the value; the max types count as
    // nvarchar(4000) and varchar(8000).
    const int32_t unit = unicode ? 2 : 1;
    const int32_t declaredLen = max == kMaxLength ? (unicode ? 4000 : 8000) : max / unit;
    type.length = std::max<int32_t>(declaredLen, int32_t(bytes.size()) / unit);
    if (isNull) return;
    value = binary ? bytesValue(bytes) : textValue(std::move(bytes), unicode, coll);
}

// TEXT, NTEXT and IMAGE: a four-byte largest size, the collation of the text
// types, then the value's four-byte length (all ones for NULL).
void readLongString(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    const bool binary = familyOf(d.sql) == Family::Binary;
    r.u32();
    Collation coll;
    if (!binary) coll = readCollation(r);
    type.type = d.sql;
    const uint32_t n = r.u32();
    if (n == 0xFFFFFFFF) return;
    std::string bytes(reinterpret_cast<const char*>(r.take(n)), n);
    value = binary ? bytesValue(bytes) : textValue(std::move(bytes), isUnicode(d.sql), coll);
}

void writeShortString(BufferWriter& w, const WireType& t, const Value& v) {
    if (v.isNull()) {
        w.u16(0xFFFF);
        return;
    }
    std::string bytes = payloadBytes(t, v);
    const bool fixedWidth = t.sql == SqlType::Char || t.sql == SqlType::NChar || t.sql == SqlType::Binary;
    if (bytes.size() > t.maxLength) bytes.resize(t.maxLength);
    if (fixedWidth && bytes.size() < t.maxLength) {
        // char and nchar are blank-padded, binary zero-padded, to the declared size
        if (t.sql == SqlType::Binary) {
            bytes.resize(t.maxLength, '\0');
        } else if (t.sql == SqlType::NChar) {
            while (bytes.size() + 2 <= t.maxLength) bytes.append(" \0", 2);
        } else {
            bytes.resize(t.maxLength, ' ');
        }
    }
    w.u16(uint16_t(bytes.size()));
    w.bytes(bytes);
}

// A text pointer and a timestamp precede the data, as SQL Server sends them;
// the stand-in sends the same pointer with every value.
void writeLongString(BufferWriter& w, const WireType& t, const Value& v) {
    if (v.isNull()) {
        w.u8(0);  // no text pointer
        return;
    }
    static const uint8_t kTextPtr[16] = {0x56, 0x4C, 0x56, 0x4E, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const uint8_t kTimestamp[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    const std::string bytes = payloadBytes(t, v);
    w.u8(16);
    w.bytes(kTextPtr, 16);
    w.bytes(kTimestamp, 8);
    w.u32(uint32_t(bytes.size()));
    w.bytes(bytes);
}

}  // namespace standin::wire
