/*
 * Builds messages from little-endian and big-endian integers and UTF-16 strings in a growing byte
 * vector. It reads them back through a cursor that throws ShortMessage before any read past the
 * end. Text is UTF-8 inside and UTF-16LE on the wire, and length prefixes count code units, not
 * bytes.
 */
#include "wire/Buffer.h"

#include "catalog/Utf.h"

namespace standin::wire {

void BufferWriter::u16(uint16_t v) {
    buf_.push_back(uint8_t(v));
    buf_.push_back(uint8_t(v >> 8));
}

// High byte first, for fields the protocol sends in network order.
void BufferWriter::u16be(uint16_t v) {
    buf_.push_back(uint8_t(v >> 8));
    buf_.push_back(uint8_t(v));
}

void BufferWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void BufferWriter::u32be(uint32_t v) {
    for (int i = 3; i >= 0; --i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void BufferWriter::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void BufferWriter::bytes(const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    buf_.insert(buf_.end(), b, b + n);
}

// Counts code units: a character outside the Basic Multilingual Plane counts as two.
size_t BufferWriter::ucs2(std::string_view utf8) {
    const std::string units = utf8ToUtf16le(utf8);
    bytes(units);
    return units.size() / 2;
}

void BufferWriter::bVarchar(std::string_view utf8) {
    std::string units = utf8ToUtf16le(utf8);
    // The one-byte prefix holds at most 255 units, so longer text is cut to its first 255 units
    // before the count is written.
    if (units.size() > 255 * 2) units.resize(255 * 2);
    u8(uint8_t(units.size() / 2));
    bytes(units);
}

void BufferWriter::usVarchar(std::string_view utf8) {
    std::string units = utf8ToUtf16le(utf8);
    // Same as bVarchar with a two-byte prefix, so the cut comes at 65535 units.
    if (units.size() > 65535 * 2) units.resize(65535 * 2);
    u16(uint16_t(units.size() / 2));
    bytes(units);
}

// Overwrites two bytes already written, to fill in a length once what follows it is known. at()
// throws std::out_of_range when pos + 1 is past the end.
void BufferWriter::patch16(size_t pos, uint16_t v) {
    buf_.at(pos) = uint8_t(v);
    buf_.at(pos + 1) = uint8_t(v >> 8);
}

const uint8_t* BufferReader::take(size_t n) {
    // The test compares n with the bytes remaining rather than adding n to pos_, so a huge n
    // cannot wrap around and pass.
    if (n > n_ - pos_) throw ShortMessage("message shorter than its fields");
    const uint8_t* at = p_ + pos_;
    pos_ += n;
    return at;
}

uint8_t BufferReader::u8() { return *take(1); }

uint16_t BufferReader::u16() {
    const uint8_t* b = take(2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint16_t BufferReader::u16be() {
    const uint8_t* b = take(2);
    return uint16_t((b[0] << 8) | b[1]);
}

uint32_t BufferReader::u32() {
    const uint8_t* b = take(4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t BufferReader::u32be() {
    const uint8_t* b = take(4);
    return uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24;
}

uint64_t BufferReader::u64() {
    // The low half comes first on the wire, so it is read first.
    const uint64_t lo = u32();
    const uint64_t hi = u32();
    return lo | hi << 32;
}

std::string BufferReader::ucs2(size_t units) {
    // units * 2 bytes are checked by take before any decoding.
    const uint8_t* b = take(units * 2);
    return utf16leToUtf8(b, units * 2);
}

}  // namespace standin::wire
