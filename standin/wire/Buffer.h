#pragma once
// Little-endian byte building and bounds-checked reading for TDS messages.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace standin::wire {

// Input that does not follow the protocol; the connection answers or drops.
struct ProtocolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A length or field that runs past the end of the message.
struct ShortMessage : ProtocolError {
    using ProtocolError::ProtocolError;
};

class BufferWriter {
public:
    void u8(uint8_t v) { buf_.push_back(v); }
    void u16(uint16_t v);
    void u16be(uint16_t v);
    void u32(uint32_t v);
    void u32be(uint32_t v);
    void u64(uint64_t v);
    void bytes(const void* data, size_t n);
    void bytes(std::string_view s) { bytes(s.data(), s.size()); }
    // UTF-8 in, UTF-16LE out; returns the number of UTF-16 code units.
    size_t ucs2(std::string_view utf8);
    // Length-prefixed UTF-16 strings: B_VARCHAR (byte count of chars), US_VARCHAR.
    void bVarchar(std::string_view utf8);
    void usVarchar(std::string_view utf8);
    void patch16(size_t pos, uint16_t v);

    size_t size() const { return buf_.size(); }
    const std::vector<uint8_t>& data() const { return buf_; }
    std::vector<uint8_t>& data() { return buf_; }
    void clear() { buf_.clear(); }

private:
    std::vector<uint8_t> buf_;
};

class BufferReader {
public:
    BufferReader(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    explicit BufferReader(const std::vector<uint8_t>& v) : p_(v.data()), n_(v.size()) {}

    uint8_t u8();
    uint16_t u16();
    uint16_t u16be();
    uint32_t u32();
    uint32_t u32be();
    uint64_t u64();
    const uint8_t* take(size_t n);
    void skip(size_t n) { take(n); }
    // n UTF-16 code units, returned as UTF-8.
    std::string ucs2(size_t units);
    std::string bVarchar() { return ucs2(u8()); }

    size_t pos() const { return pos_; }
    size_t remaining() const { return n_ - pos_; }
    bool atEnd() const { return pos_ >= n_; }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

}  // namespace standin::wire
