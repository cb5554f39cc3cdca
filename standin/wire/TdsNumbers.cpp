// bit, the integers, real and float, money and smallmoney, decimal and numeric.
#include "types/TypeTraits.h"
#include "wire/TdsTypeFamilies.h"
#include "wire/ValueConvert.h"

#include <cstring>

namespace standin::wire {

// Little-endian: n = 2 with bytes 01 02 gives 0x0201 = 513.
uint64_t readUnsigned(BufferReader& r, size_t n) {
    uint64_t v = 0;
    const uint8_t* b = r.take(n);
    for (size_t i = 0; i < n; ++i) v |= uint64_t(b[i]) << (8 * i);
    return v;
}

namespace {
Value intValue(BufferReader& r, size_t n) {
    // Sign is extended by width: two bytes FF FF give -1, while one byte FF gives 255.
    const uint64_t u = readUnsigned(r, n);
    switch (n) {
        case 1:
            return Value{int64_t(uint8_t(u))};  // tinyint is unsigned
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
        // Any other size is treated as BigInt.
        default:
            return SqlType::BigInt;
    }
}

Value floatValue(BufferReader& r, size_t n) {
    if (n == 4) {
        const uint32_t bits = r.u32();
        float f;
        // The bits are reinterpreted with memcpy rather than converted numerically.
        std::memcpy(&f, &bits, 4);
        return Value{double(f)};
    }
    const uint64_t bits = r.u64();
    double d;
    std::memcpy(&d, &bits, 8);
    return Value{d};
}

// money travels as a count of 1/10000 units; the 8-byte form high half first.
Value moneyValue(BufferReader& r, size_t n) {
    int64_t cents;
    if (n == 4) {
        // smallmoney: 100000 (0x000186A0) becomes Decimal 10.0000 at scale 4.
        cents = int32_t(r.u32());
    } else {
        const uint64_t hi = r.u32();
        const uint64_t lo = r.u32();
        // The high half comes first on the wire, so the two halves are joined as hi << 32 | lo.
        cents = int64_t(hi << 32 | lo);
    }
    return Value{Decimal{cents, 4}};
}

Value decimalValue(BufferReader& r, size_t n, uint8_t scale) {
    // n counts the sign byte, so at most 16 magnitude bytes remain, which fits an __int128.
    if (n < 1 || n > 17) throw ProtocolError("decimal length out of range");
    // Only a sign byte of 1 means positive; any other value makes the number negative.
    const bool positive = r.u8() == 1;
    unsigned __int128 magnitude = 0;
    const uint8_t* b = r.take(n - 1);
    for (size_t i = 0; i < n - 1; ++i) magnitude |= (unsigned __int128)b[i] << (8 * i);
    const auto v = static_cast<__int128>(magnitude);
    return Value{Decimal{positive ? v : -v, scale}};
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
}  // namespace

void readFixedNumber(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    type.type = d.sql;
    // Bit is handled inside the Int case. Any family other than Int and Approx is read as money.
    switch (familyOf(d.sql)) {
        case Family::Int:
            value = d.sql == SqlType::Bit ? Value{int64_t(r.u8() != 0)} : intValue(r, d.size);
            return;
        case Family::Approx:
            value = floatValue(r, d.size);
            return;
        default:
            value = moneyValue(r, d.size);
            return;
    }
}

// INTN, BITN, FLTN and MONEYN: the largest size in TYPE_INFO names the type
// (4 for real, 8 for float), then each value has its own length, 0 for NULL.
void readNullableNumber(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    const TdsType code = d.code;
    const uint8_t max = r.u8();
    // The largest size picks the integer type: 4 gives Int and 8 gives BigInt.
    if (code == TdsType::IntN) type.type = intType(max);
    if (code == TdsType::BitN) type.type = SqlType::Bit;
    if (code == TdsType::FltN) type.type = max == 4 ? SqlType::Real : SqlType::Float;
    if (code == TdsType::MoneyN) type.type = max == 4 ? SqlType::SmallMoney : SqlType::Money;
    const uint8_t n = r.u8();
    // Length 0 is NULL and leaves value as it was, after the type is already set.
    if (n == 0) return;
    const bool sizeOk = code == TdsType::IntN   ? (n == 1 || n == 2 || n == 4 || n == 8)
                        : code == TdsType::BitN ? n == 1
                                                : (n == 4 || n == 8);
    if (!sizeOk) throw ProtocolError("parameter length out of range");
    // Values are read with their own length n, not the largest size, so an INTN declared 8 can
    // carry 4 bytes.
    if (code == TdsType::IntN) value = intValue(r, n);
    if (code == TdsType::BitN) value = Value{int64_t(r.u8() != 0)};
    if (code == TdsType::FltN) value = floatValue(r, n);
    if (code == TdsType::MoneyN) value = moneyValue(r, n);
}

void readDecimal(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    r.u8();  // largest size: the precision decides it
    type.type = d.sql;
    type.precision = r.u8();
    type.scale = r.u8();
    // Precision 10 with scale 2 passes; scale 12 with precision 10 throws.
    if (type.precision < 1 || type.precision > 38 || type.scale > type.precision)
        throw ProtocolError("decimal precision out of range");
    const uint8_t n = r.u8();
    // Length 0 is NULL and leaves value unset.
    if (n) value = decimalValue(r, n, type.scale);
}

// Writes only the value bytes, with no length byte. Types not listed write nothing.
void writeNumberBody(BufferWriter& w, const WireType& t, const Value& v) {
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
        default:
            break;
    }
}

// Sign byte (1 positive) then the magnitude little-endian, in as many bytes
// as the precision needs.
void writeDecimalBody(BufferWriter& w, const WireType& t, const Value& v) {
    __int128 unscaled = valueUnscaled(v, t.scale);
    const auto size = uint8_t(decimalBytes(t.precision));
    // The size written counts the sign byte, so the loop writes size - 1 magnitude bytes.
    w.u8(size);
    // Sign byte 0 means negative and 1 means positive, as decimalValue reads it.
    w.u8(unscaled < 0 ? 0 : 1);
    if (unscaled < 0) unscaled = -unscaled;
    const auto magnitude = static_cast<unsigned __int128>(unscaled);
    // Magnitude bytes are written low byte first, as decimalValue reads them back.
    for (int i = 0; i < size - 1; ++i) w.u8(uint8_t(magnitude >> (8 * i)));
}

}  // namespace standin::wire
