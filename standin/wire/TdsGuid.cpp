// uniqueidentifier: 16 bytes, the first three groups little-endian.
#include "wire/TdsTypeFamilies.h"
#include "wire/ValueConvert.h"

namespace standin::wire {

namespace {
// Maps wire order to text order: the first 4 bytes are reversed, the next two pairs are swapped,
// and the last 8 stay as they are. The map is its own inverse, so both conversions use it.
constexpr int kByteOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
}

void readGuid(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    // The largest-size byte of TYPE_INFO is read and ignored.
    r.u8();
    type.type = d.sql;
    const uint8_t n = r.u8();
    // Length 0 is NULL and leaves value as it was.
    if (n == 0) return;
    if (n != 16) throw ProtocolError("uniqueidentifier length out of range");
    value = Value{guidBytesToText(r.take(16))};
}

void writeGuidBody(BufferWriter& w, const Value& v) {
    uint8_t b[16] = {};
    guidTextToBytes(valueText(v), b);
    w.u8(16);
    w.bytes(b, 16);
}

bool guidTextToBytes(std::string_view text, uint8_t out[16]) {
    // The braced 38-character form is cut to its inner 36 characters.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return false;
    uint8_t raw[16];
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        // Dash positions of the 8-4-4-4-12 layout. Every group has an even length, so text[i + 1]
        // below stays in bounds.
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
    for (int i = 0; i < 16; ++i) out[i] = raw[kByteOrder[i]];
    return true;
}

std::string guidBytesToText(const uint8_t in[16]) {
    // Output is always uppercase hex with dashes, without braces.
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        const uint8_t b = in[kByteOrder[i]];
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace standin::wire
