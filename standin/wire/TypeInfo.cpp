#include "wire/TypeInfo.h"

#include "catalog/Utf.h"
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"
#include "wire/ValueConvert.h"

#include <algorithm>
#include <cstring>

namespace standin::wire {

namespace {

enum : uint8_t {
    kImage = 0x22,
    kText = 0x23,
    kGuid = 0x24,
    kIntN = 0x26,
    kInt1 = 0x30,
    kBit = 0x32,
    kInt2 = 0x34,
    kInt4 = 0x38,
    kDateTim4 = 0x3A,
    kFlt4 = 0x3B,
    kMoney = 0x3C,
    kDateTime = 0x3D,
    kFlt8 = 0x3E,
    kVariant = 0x62,
    kNText = 0x63,
    kBitN = 0x68,
    kDecimalN = 0x6A,
    kNumericN = 0x6C,
    kFltN = 0x6D,
    kMoneyN = 0x6E,
    kDateTimeN = 0x6F,
    kMoney4 = 0x7A,
    kInt8 = 0x7F,
    kBigVarBinary = 0xA5,
    kBigVarChar = 0xA7,
    kBigBinary = 0xAD,
    kBigChar = 0xAF,
    kNVarChar = 0xE7,
    kNChar = 0xEF,
};

constexpr uint32_t kTimestampUserType = 80;

WireType fixedOrN(SqlType sql, bool nullable, uint8_t fixed, uint8_t n, uint32_t size) {
    WireType t;
    t.sql = sql;
    t.nullable = nullable;
    t.maxLength = size;
    t.tdsType = nullable ? n : fixed;
    t.layout = nullable ? Layout::ByteLen : Layout::Fixed;
    return t;
}

uint8_t decimalBytes(uint8_t precision) {
    if (precision <= 9) return 5;
    if (precision <= 19) return 9;
    if (precision <= 28) return 13;
    return 17;
}

WireType sized(SqlType sql, bool nullable, uint8_t tds, Layout layout, uint32_t length, bool collation) {
    WireType t;
    t.sql = sql;
    t.nullable = nullable;
    t.tdsType = tds;
    t.layout = layout;
    t.maxLength = length;
    t.collation = collation;
    return t;
}

uint32_t declared(const ColumnType& c, uint32_t unit, uint32_t cap) {
    const int64_t n = std::clamp<int64_t>(c.length, 1, cap);
    return uint32_t(n) * unit;
}

void writeGuid(BufferWriter& w, const Value& v) {
    uint8_t b[16] = {};
    guidTextToBytes(valueText(v), b);
    w.bytes(b, 16);
}

void writeDecimalBody(BufferWriter& w, const WireType& t, const Value& v) {
    __int128 unscaled = valueUnscaled(v, t.scale);
    const uint8_t size = decimalBytes(t.precision);
    w.u8(size);
    w.u8(unscaled < 0 ? 0 : 1);
    if (unscaled < 0) unscaled = -unscaled;
    const auto magnitude = static_cast<unsigned __int128>(unscaled);
    for (int i = 0; i < size - 1; ++i) w.u8(uint8_t(magnitude >> (8 * i)));
}

void writeMoneyBody(BufferWriter& w, uint32_t size, const Value& v) {
    const auto cents = int64_t(valueUnscaled(v, 4));
    if (size == 4) {
        w.u32(uint32_t(int32_t(cents)));
    } else {
        w.u32(uint32_t(uint64_t(cents) >> 32));
        w.u32(uint32_t(uint64_t(cents)));
    }
}

void writeDateTimeBody(BufferWriter& w, uint32_t size, const Value& v) {
    const DateTime dt = valueDateTime(v);
    if (size == 4) {
        // smalldatetime: days and minutes, rounded to the nearest minute
        int32_t days = dt.days;
        int32_t minutes = (dt.ticks + 300 * 30) / (300 * 60);
        if (minutes >= 24 * 60) {
            minutes -= 24 * 60;
            ++days;
        }
        w.u16(uint16_t(days));
        w.u16(uint16_t(minutes));
    } else {
        w.u32(uint32_t(dt.days));
        w.u32(uint32_t(dt.ticks));
    }
}

void writeFixedBody(BufferWriter& w, const WireType& t, const Value& v) {
    switch (t.sql) {
        case SqlType::Bit:
            w.u8(valueInt(v) != 0 ? 1 : 0);
            break;
        case SqlType::TinyInt:
            w.u8(uint8_t(valueInt(v)));
            break;
        case SqlType::SmallInt:
            w.u16(uint16_t(valueInt(v)));
            break;
        case SqlType::Int:
            w.u32(uint32_t(valueInt(v)));
            break;
        case SqlType::BigInt:
            w.u64(uint64_t(valueInt(v)));
            break;
        case SqlType::Real: {
            const float f = float(valueDouble(v));
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            w.u32(bits);
            break;
        }
        case SqlType::Float: {
            const double d = valueDouble(v);
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            w.u64(bits);
            break;
        }
        case SqlType::SmallMoney:
            writeMoneyBody(w, 4, v);
            break;
        case SqlType::Money:
            writeMoneyBody(w, 8, v);
            break;
        case SqlType::SmallDateTime:
            writeDateTimeBody(w, 4, v);
            break;
        case SqlType::DateTime:
            writeDateTimeBody(w, 8, v);
            break;
        default:
            break;
    }
}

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

void writeVariant(BufferWriter& w, const Value& v) {
    BufferWriter body;
    if (const auto* i = std::get_if<int64_t>(&v.v)) {
        if (*i >= INT32_MIN && *i <= INT32_MAX) {
            body.u8(kInt4);
            body.u8(0);
            body.u32(uint32_t(*i));
        } else {
            body.u8(kInt8);
            body.u8(0);
            body.u64(uint64_t(*i));
        }
    } else if (const auto* d = std::get_if<double>(&v.v)) {
        uint64_t bits;
        std::memcpy(&bits, d, 8);
        body.u8(kFlt8);
        body.u8(0);
        body.u64(bits);
    } else if (const auto* dec = std::get_if<Decimal>(&v.v)) {
        WireType t;
        t.precision = 38;
        t.scale = dec->scale;
        body.u8(kNumericN);
        body.u8(2);
        body.u8(38);
        body.u8(dec->scale);
        BufferWriter num;
        writeDecimalBody(num, t, v);
        body.bytes(num.data().data() + 1, num.size() - 1);  // no length byte inside a variant
    } else if (std::holds_alternative<DateTime>(v.v)) {
        body.u8(kDateTime);
        body.u8(0);
        writeDateTimeBody(body, 8, v);
    } else if (const auto* b = std::get_if<Bytes>(&v.v)) {
        body.u8(kBigVarBinary);
        body.u8(2);
        body.u16(8000);
        body.bytes(b->data.data(), b->data.size());
    } else {
        const std::string u16 = utf8ToUtf16le(std::get<std::string>(v.v));
        body.u8(kNVarChar);
        body.u8(7);
        body.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
        body.u16(8000);
        body.bytes(u16);
    }
    w.u32(uint32_t(body.size()));
    w.bytes(body.data().data(), body.size());
}

}  // namespace

WireType wireTypeFor(const ColumnType& c, bool nullable) {
    switch (c.type) {
        case SqlType::Bit:
            return fixedOrN(c.type, nullable, kBit, kBitN, 1);
        case SqlType::TinyInt:
            return fixedOrN(c.type, nullable, kInt1, kIntN, 1);
        case SqlType::SmallInt:
            return fixedOrN(c.type, nullable, kInt2, kIntN, 2);
        case SqlType::Int:
            return fixedOrN(c.type, nullable, kInt4, kIntN, 4);
        case SqlType::BigInt:
            return fixedOrN(c.type, nullable, kInt8, kIntN, 8);
        case SqlType::Real:
            return fixedOrN(c.type, nullable, kFlt4, kFltN, 4);
        case SqlType::Float:
            return fixedOrN(c.type, nullable, kFlt8, kFltN, 8);
        case SqlType::SmallMoney:
            return fixedOrN(c.type, nullable, kMoney4, kMoneyN, 4);
        case SqlType::Money:
            return fixedOrN(c.type, nullable, kMoney, kMoneyN, 8);
        case SqlType::SmallDateTime:
            return fixedOrN(c.type, nullable, kDateTim4, kDateTimeN, 4);
        case SqlType::DateTime:
            return fixedOrN(c.type, nullable, kDateTime, kDateTimeN, 8);
        case SqlType::Decimal:
        case SqlType::Numeric: {
            WireType t;
            t.sql = c.type;
            t.nullable = nullable;
            t.tdsType = c.type == SqlType::Decimal ? kDecimalN : kNumericN;
            t.layout = Layout::ByteLen;
            t.precision = std::clamp<uint8_t>(c.precision ? c.precision : 18, 1, 38);
            t.scale = std::min(c.scale, t.precision);
            t.maxLength = decimalBytes(t.precision);
            return t;
        }
        case SqlType::Char:
            return sized(c.type, nullable, kBigChar, Layout::UShortLen, declared(c, 1, 8000), true);
        case SqlType::VarChar:
            return sized(c.type, nullable, kBigVarChar, Layout::UShortLen, declared(c, 1, 8000), true);
        case SqlType::NChar:
            return sized(c.type, nullable, kNChar, Layout::UShortLen, declared(c, 2, 4000), true);
        case SqlType::NVarChar:
            return sized(c.type, nullable, kNVarChar, Layout::UShortLen, declared(c, 2, 4000), true);
        case SqlType::Binary:
            return sized(c.type, nullable, kBigBinary, Layout::UShortLen, declared(c, 1, 8000), false);
        case SqlType::VarBinary:
            return sized(c.type, nullable, kBigVarBinary, Layout::UShortLen, declared(c, 1, 8000), false);
        case SqlType::Text:
            return sized(c.type, nullable, kText, Layout::LongLen, 0x7FFFFFFF, true);
        case SqlType::NText:
            return sized(c.type, nullable, kNText, Layout::LongLen, 0x7FFFFFFE, true);
        case SqlType::Image:
            return sized(c.type, nullable, kImage, Layout::LongLen, 0x7FFFFFFF, false);
        case SqlType::UniqueIdentifier:
            return sized(c.type, nullable, kGuid, Layout::ByteLen, 16, false);
        case SqlType::SqlVariant:
            return sized(c.type, nullable, kVariant, Layout::Variant, 8016, false);
        case SqlType::Timestamp: {
            WireType t = sized(c.type, nullable, kBigBinary, Layout::UShortLen, 8, false);
            t.userType = kTimestampUserType;
            return t;
        }
    }
    return fixedOrN(SqlType::Int, nullable, kInt4, kIntN, 4);
}

void writeTypeInfo(BufferWriter& w, const WireType& t, uint32_t version, std::string_view tableName) {
    w.u8(t.tdsType);
    switch (t.layout) {
        case Layout::Fixed:
            break;
        case Layout::ByteLen:
            w.u8(uint8_t(t.maxLength));
            if (t.tdsType == kDecimalN || t.tdsType == kNumericN) {
                w.u8(t.precision);
                w.u8(t.scale);
            }
            break;
        case Layout::UShortLen:
            w.u16(uint16_t(t.maxLength));
            if (t.collation) w.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
            break;
        case Layout::LongLen:
            w.u32(t.maxLength);
            if (t.collation) w.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
            if (hasLongLengths(version)) {
                w.u8(1);  // one name part
                w.usVarchar(tableName);
            } else {
                w.usVarchar(tableName);
            }
            break;
        case Layout::Variant:
            w.u32(t.maxLength);
            break;
    }
}

void writeValue(BufferWriter& w, const WireType& t, const Value& v) {
    switch (t.layout) {
        case Layout::Fixed:
            writeFixedBody(w, t, v);
            return;
        case Layout::ByteLen:
            if (v.isNull()) {
                w.u8(0);
            } else if (t.tdsType == kDecimalN || t.tdsType == kNumericN) {
                writeDecimalBody(w, t, v);
            } else if (t.tdsType == kGuid) {
                w.u8(16);
                writeGuid(w, v);
            } else {
                w.u8(uint8_t(t.maxLength));
                writeFixedBody(w, t, v);
            }
            return;
        case Layout::UShortLen: {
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
            return;
        }
        case Layout::LongLen: {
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
            return;
        }
        case Layout::Variant:
            if (v.isNull())
                w.u32(0);
            else
                writeVariant(w, v);
            return;
    }
}

bool guidTextToBytes(std::string_view text, uint8_t out[16]) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return false;
    uint8_t raw[16];
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int hi = hex(text[i]), lo = hex(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        raw[n++] = uint8_t(hi << 4 | lo);
        i += 2;
    }
    static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i) out[i] = raw[order[i]];
    return true;
}

std::string guidBytesToText(const uint8_t in[16]) {
    static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        const uint8_t b = in[order[i]];
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace standin::wire
