// sql_variant: a four-byte length, then the base type's code, the count of
// its property bytes, the properties and the value, with no length of its own.
#include "catalog/Utf.h"
#include "wire/TdsTypeFamilies.h"
#include "wire/Tokens.h"

#include <cstring>

namespace standin::wire {

namespace {
// The property count written here must equal the bytes the caller writes right after it, before
// the value.
void baseType(BufferWriter& body, TdsType code, uint8_t propertyBytes) {
    body.u8(static_cast<uint8_t>(code));
    body.u8(propertyBytes);
}
}  // namespace

// The body is built in its own writer, because its total length has to precede it. Example: 5
// becomes Int4, 0 properties and 4 value bytes, so the length is 6. A value of 2^40 does not fit
// in 32 bits and goes as Int8.
void writeVariant(BufferWriter& w, const Value& v) {
    BufferWriter body;
    if (const auto* i = std::get_if<int64_t>(&v.v)) {
        if (*i >= INT32_MIN && *i <= INT32_MAX) {
            baseType(body, TdsType::Int4, 0);
            body.u32(uint32_t(*i));
        } else {
            baseType(body, TdsType::Int8, 0);
            body.u64(uint64_t(*i));
        }
    } else if (const auto* d = std::get_if<double>(&v.v)) {
        // Copies the double's bit pattern unchanged into the eight value bytes.
        uint64_t bits;
        std::memcpy(&bits, d, 8);
        baseType(body, TdsType::Flt8, 0);
        body.u64(bits);
    } else if (const auto* dec = std::get_if<Decimal>(&v.v)) {
        // A decimal goes as numeric with precision 38 and its own scale, which are its two
        // property bytes.
        WireType t;
        t.precision = 38;
        t.scale = dec->scale;
        baseType(body, TdsType::NumericN, 2);
        body.u8(38);
        body.u8(dec->scale);
        BufferWriter num;
        writeDecimalBody(num, t, v);
        // writeDecimalBody begins with a length byte, which is skipped here.
        body.bytes(num.data().data() + 1, num.size() - 1);  // no length byte inside a variant
    } else if (std::holds_alternative<DateTime>(v.v)) {
        baseType(body, TdsType::DateTime, 0);
        writeDateTimeBody(body, 8, v);
    } else if (const auto* b = std::get_if<Bytes>(&v.v)) {
        // The two property bytes are the maximum length, 8000.
        baseType(body, TdsType::BigVarBinary, 2);
        body.u16(8000);
        body.bytes(b->data.data(), b->data.size());
    } else {
        const std::string u16 = utf8ToUtf16le(std::get<std::string>(v.v));
        // There are seven property bytes: five of collation and two of maximum length.
        baseType(body, TdsType::NVarChar, 7);
        body.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
        body.u16(8000);
        body.bytes(u16);
    }
    w.u32(uint32_t(body.size()));
    w.bytes(body.data().data(), body.size());
}

}  // namespace standin::wire
