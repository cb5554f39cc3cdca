#include "wire/Rpc.h"

#include "catalog/Utf.h"
#include "wire/Buffer.h"
#include "wire/TdsVersion.h"
#include "wire/TypeInfo.h"

#include <cctype>
#include <cstring>

namespace standin::wire {

namespace {

constexpr uint8_t kParamOutput = 0x01;
constexpr uint8_t kBatchFlag = 0x80;
constexpr uint8_t kNoExecFlag = 0xFF;
constexpr uint64_t kPlpNull = ~uint64_t(0);

void skipAllHeaders(BufferReader& r, uint32_t version) {
    if (!hasLongLengths(version)) return;
    const uint32_t total = r.u32();
    if (total < 4) throw ProtocolError("ALL_HEADERS length out of range");
    r.skip(total - 4);
}

// Days from 0001-01-01 to 1900-01-01, for the date types of TDS 7.3.
constexpr int32_t kDaysTo1900 = 693595;

DateTime fromDateAndTime(int64_t daysSince0001, uint64_t timeUnits, uint8_t scale) {
    DateTime dt;
    dt.days = int32_t(daysSince0001 - kDaysTo1900);
    // time in 10^-scale seconds to 1/300 s ticks
    long double seconds = (long double)timeUnits;
    for (int i = 0; i < scale; ++i) seconds /= 10;
    dt.ticks = int32_t(seconds * 300 + 0.5L);
    return dt;
}

uint64_t readUnsigned(BufferReader& r, size_t n) {
    uint64_t v = 0;
    const uint8_t* b = r.take(n);
    for (size_t i = 0; i < n; ++i) v |= uint64_t(b[i]) << (8 * i);
    return v;
}

size_t timeBytes(uint8_t scale) { return scale <= 2 ? 3 : scale <= 4 ? 4 : 5; }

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

Value intValue(BufferReader& r, size_t n) {
    const uint64_t u = readUnsigned(r, n);
    switch (n) {
        case 1:
            return Value{int64_t(uint8_t(u))};
        case 2:
            return Value{int64_t(int16_t(u))};
        case 4:
            return Value{int64_t(int32_t(u))};
        default:
            return Value{int64_t(u)};
    }
}

SqlType intType(size_t n) {
    switch (n) {
        case 1:
            return SqlType::TinyInt;
        case 2:
            return SqlType::SmallInt;
        case 4:
            return SqlType::Int;
        default:
            return SqlType::BigInt;
    }
}

Value floatValue(BufferReader& r, size_t n) {
    if (n == 4) {
        const uint32_t bits = r.u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return Value{double(f)};
    }
    const uint64_t bits = r.u64();
    double d;
    std::memcpy(&d, &bits, 8);
    return Value{d};
}

Value moneyValue(BufferReader& r, size_t n) {
    int64_t cents;
    if (n == 4) {
        cents = int32_t(r.u32());
    } else {
        const uint64_t hi = r.u32();
        const uint64_t lo = r.u32();
        cents = int64_t(hi << 32 | lo);
    }
    return Value{Decimal{cents, 4}};
}

Value dateTimeValue(BufferReader& r, size_t n) {
    if (n == 4) {
        const uint16_t days = r.u16();
        const uint16_t minutes = r.u16();
        return Value{DateTime{days, int32_t(minutes) * 60 * 300}};
    }
    const int32_t days = int32_t(r.u32());
    const int32_t ticks = int32_t(r.u32());
    return Value{DateTime{days, ticks}};
}

Value decimalValue(BufferReader& r, size_t n, uint8_t scale) {
    if (n < 1 || n > 17) throw ProtocolError("decimal length out of range");
    const bool positive = r.u8() == 1;
    unsigned __int128 magnitude = 0;
    const uint8_t* b = r.take(n - 1);
    for (size_t i = 0; i < n - 1; ++i) magnitude |= (unsigned __int128)b[i] << (8 * i);
    const auto v = static_cast<__int128>(magnitude);
    return Value{Decimal{positive ? v : -v, scale}};
}

struct Collation {
    uint32_t lcid = 0x0411;
};

Collation readCollation(BufferReader& r) {
    const uint8_t* b = r.take(5);
    return Collation{uint32_t(b[0] | b[1] << 8 | (b[2] & 0x0F) << 16)};
}

Value textValue(std::string bytes, bool unicode, const Collation& coll) {
    if (unicode) {
        if (bytes.size() % 2) throw ProtocolError("odd length of UTF-16 text");
        return Value{utf16leToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())};
    }
    return Value{codePageToUtf8(bytes, codePageForLcid(coll.lcid))};
}

void readTypedValue(BufferReader& r, RpcParam& p) {
    const uint8_t tds = r.u8();
    ColumnType& t = p.type;
    switch (tds) {
        case 0x1F:
            t.type = SqlType::Int;
            return;  // NULLTYPE
        case 0x30:
            t.type = SqlType::TinyInt;
            p.value = intValue(r, 1);
            return;
        case 0x32:
            t.type = SqlType::Bit;
            p.value = Value{int64_t(r.u8() != 0)};
            return;
        case 0x34:
            t.type = SqlType::SmallInt;
            p.value = intValue(r, 2);
            return;
        case 0x38:
            t.type = SqlType::Int;
            p.value = intValue(r, 4);
            return;
        case 0x7F:
            t.type = SqlType::BigInt;
            p.value = intValue(r, 8);
            return;
        case 0x3B:
            t.type = SqlType::Real;
            p.value = floatValue(r, 4);
            return;
        case 0x3E:
            t.type = SqlType::Float;
            p.value = floatValue(r, 8);
            return;
        case 0x7A:
            t.type = SqlType::SmallMoney;
            p.value = moneyValue(r, 4);
            return;
        case 0x3C:
            t.type = SqlType::Money;
            p.value = moneyValue(r, 8);
            return;
        case 0x3A:
            t.type = SqlType::SmallDateTime;
            p.value = dateTimeValue(r, 4);
            return;
        case 0x3D:
            t.type = SqlType::DateTime;
            p.value = dateTimeValue(r, 8);
            return;
        case 0x26:
        case 0x68:
        case 0x6D:
        case 0x6E:
        case 0x6F: {  // INTN BITN FLTN MONEYN DATETIMN
            const uint8_t max = r.u8();
            if (tds == 0x26) t.type = intType(max);
            if (tds == 0x68) t.type = SqlType::Bit;
            if (tds == 0x6D) t.type = max == 4 ? SqlType::Real : SqlType::Float;
            if (tds == 0x6E) t.type = max == 4 ? SqlType::SmallMoney : SqlType::Money;
            if (tds == 0x6F) t.type = max == 4 ? SqlType::SmallDateTime : SqlType::DateTime;
            const uint8_t n = r.u8();
            if (n == 0) return;
            const bool sizeOk = tds == 0x26   ? (n == 1 || n == 2 || n == 4 || n == 8)
                                : tds == 0x68 ? n == 1
                                              : (n == 4 || n == 8);
            if (!sizeOk) throw ProtocolError("parameter length out of range");
            if (tds == 0x26) p.value = intValue(r, n);
            if (tds == 0x68) p.value = Value{int64_t(r.u8() != 0)};
            if (tds == 0x6D) p.value = floatValue(r, n);
            if (tds == 0x6E) p.value = moneyValue(r, n);
            if (tds == 0x6F) p.value = dateTimeValue(r, n);
            return;
        }
        case 0x6A:
        case 0x6C:
        case 0x37:
        case 0x3F: {  // DECIMALN NUMERICN and their old forms
            r.u8();
            t.type = tds == 0x6C || tds == 0x3F ? SqlType::Numeric : SqlType::Decimal;
            t.precision = r.u8();
            t.scale = r.u8();
            if (t.precision < 1 || t.precision > 38 || t.scale > t.precision)
                throw ProtocolError("decimal precision out of range");
            const uint8_t n = r.u8();
            if (n) p.value = decimalValue(r, n, t.scale);
            return;
        }
        case 0x24: {  // GUID
            r.u8();
            t.type = SqlType::UniqueIdentifier;
            const uint8_t n = r.u8();
            if (n == 0) return;
            if (n != 16) throw ProtocolError("uniqueidentifier length out of range");
            p.value = Value{guidBytesToText(r.take(16))};
            return;
        }
        case 0x28: {  // DATEN
            t.type = SqlType::DateTime;
            const uint8_t n = r.u8();
            if (n == 0) return;
            if (n != 3) throw ProtocolError("date length out of range");
            p.value = Value{fromDateAndTime(int64_t(readUnsigned(r, 3)), 0, 0)};
            return;
        }
        case 0x29:
        case 0x2A:
        case 0x2B: {  // TIMEN DATETIME2N DATETIMEOFFSETN
            const uint8_t scale = r.u8();
            if (scale > 7) throw ProtocolError("time scale out of range");
            t.type = SqlType::DateTime;
            const uint8_t n = r.u8();
            if (n == 0) return;
            const size_t tb = timeBytes(scale);
            const size_t expected = tb + (tds == 0x29 ? 0 : 3) + (tds == 0x2B ? 2 : 0);
            if (n != expected) throw ProtocolError("time length out of range");
            const uint64_t time = readUnsigned(r, tb);
            const int64_t days = tds == 0x29 ? kDaysTo1900 : int64_t(readUnsigned(r, 3));
            if (tds == 0x2B) r.skip(2);
            p.value = Value{fromDateAndTime(days, time, scale)};
            return;
        }
        case 0xA7:
        case 0xAF:
        case 0xE7:
        case 0xEF:
        case 0xA5:
        case 0xAD: {
            const uint16_t max = r.u16();
            const bool unicode = tds == 0xE7 || tds == 0xEF;
            const bool binary = tds == 0xA5 || tds == 0xAD;
            Collation coll;
            if (!binary) coll = readCollation(r);
            t.type = tds == 0xA7   ? SqlType::VarChar
                     : tds == 0xAF ? SqlType::Char
                     : tds == 0xE7 ? SqlType::NVarChar
                     : tds == 0xEF ? SqlType::NChar
                     : tds == 0xA5 ? SqlType::VarBinary
                                   : SqlType::Binary;
            std::string bytes;
            bool isNull;
            if (max == 0xFFFF) {
                bytes = readPlp(r, isNull);
            } else {
                const uint16_t n = r.u16();
                isNull = n == 0xFFFF;
                if (!isNull) bytes.assign(reinterpret_cast<const char*>(r.take(n)), n);
            }
            const int32_t unit = unicode ? 2 : 1;
            const int32_t declaredLen = max == 0xFFFF ? (unicode ? 4000 : 8000) : max / unit;
            t.length = std::max<int32_t>(declaredLen, int32_t(bytes.size()) / unit);
            if (isNull) return;
            if (binary)
                p.value = Value{Bytes{std::vector<uint8_t>(bytes.begin(), bytes.end())}};
            else
                p.value = textValue(std::move(bytes), unicode, coll);
            return;
        }
        case 0x23:
        case 0x63:
        case 0x22: {  // TEXT NTEXT IMAGE
            r.u32();
            Collation coll;
            if (tds != 0x22) coll = readCollation(r);
            t.type = tds == 0x23 ? SqlType::Text : tds == 0x63 ? SqlType::NText : SqlType::Image;
            const uint32_t n = r.u32();
            if (n == 0xFFFFFFFF) return;
            std::string bytes(reinterpret_cast<const char*>(r.take(n)), n);
            if (tds == 0x22)
                p.value = Value{Bytes{std::vector<uint8_t>(bytes.begin(), bytes.end())}};
            else
                p.value = textValue(std::move(bytes), tds == 0x63, coll);
            return;
        }
        default:
            throw ProtocolError("parameter type not supported");
    }
}

RpcCall readCall(BufferReader& r) {
    RpcCall call;
    const uint16_t nameLength = r.u16();
    if (nameLength == 0xFFFF)
        call.procId = r.u16();
    else
        call.procName = r.ucs2(nameLength);
    r.u16();  // option flags
    while (!r.atEnd()) {
        const uint8_t next = r.u8();
        if (next == kBatchFlag || next == kNoExecFlag) break;
        RpcParam p;
        p.name = r.ucs2(next);
        p.output = (r.u8() & kParamOutput) != 0;
        readTypedValue(r, p);
        call.params.push_back(std::move(p));
    }
    return call;
}

}  // namespace

std::string parseSqlBatch(const std::vector<uint8_t>& payload, uint32_t version) {
    BufferReader r(payload);
    skipAllHeaders(r, version);
    if (r.remaining() % 2) throw ProtocolError("odd length of UTF-16 text");
    return r.ucs2(r.remaining() / 2);
}

std::vector<RpcCall> parseRpc(const std::vector<uint8_t>& payload, uint32_t version) {
    BufferReader r(payload);
    skipAllHeaders(r, version);
    std::vector<RpcCall> calls;
    do { calls.push_back(readCall(r)); } while (!r.atEnd());
    return calls;
}

std::vector<std::string> declaredParamNames(std::string_view declaration) {
    std::vector<std::string> names;
    int depth = 0;
    bool expectName = true;
    for (size_t i = 0; i < declaration.size(); ++i) {
        const char c = declaration[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) expectName = true;
        if (c == '@' && expectName) {
            size_t j = i + 1;
            while (j < declaration.size() &&
                   (std::isalnum(uint8_t(declaration[j])) || declaration[j] == '_' || declaration[j] == '@' ||
                    declaration[j] == '#' || declaration[j] == '$' || uint8_t(declaration[j]) >= 0x80))
                ++j;
            names.emplace_back(declaration.substr(i, j - i));
            expectName = false;
            i = j - 1;
        }
    }
    return names;
}

}  // namespace standin::wire
