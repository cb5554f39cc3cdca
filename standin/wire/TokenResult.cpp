/*
 * Writes COLMETADATA and ROW tokens from the same column list. Both map each column through
 * wireTypeFor with its nullability, so a row's value encodings match the type descriptions sent in
 * the metadata.
 */
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"
#include "wire/TypeInfo.h"

namespace standin::wire {

namespace {

constexpr uint16_t kNullable = 0x0001;
constexpr uint16_t kUpdatableUnknown = 0x0008;
constexpr uint16_t kIdentity = 0x0010;

// Example: a nullable identity column gives 0x0011, a nullable computed column only 0x0001, and a
// NOT NULL plain table column 0x0008.
uint16_t columnFlags(const ResultColumn& c) {
    uint16_t flags = c.nullable ? kNullable : 0;
    // Table columns are updatable as far as the server knows; identity,
    // timestamp and expression columns are read-only.
    if (c.identity)
        flags |= kIdentity;
    else if (!c.computed && c.type.type != SqlType::Timestamp)
        flags |= kUpdatableUnknown;
    return flags;
}

}  // namespace

void writeColMetadata(BufferWriter& w, const std::vector<ResultColumn>& cols, uint32_t version) {
    w.u8(uint8_t(TokenType::ColMetadata));
    w.u16(uint16_t(cols.size()));
    for (const auto& c : cols) {
        const WireType t = wireTypeFor(c.type, c.nullable);
        // The user type is four bytes with long lengths and two bytes before them.
        if (hasLongLengths(version))
            w.u32(t.userType);
        else
            w.u16(uint16_t(t.userType));
        w.u16(columnFlags(c));
        writeTypeInfo(w, t, version);
        w.bVarchar(c.name);
    }
}

void writeRow(BufferWriter& w, const std::vector<ResultColumn>& cols, const std::vector<Value>& values) {
    w.u8(uint8_t(TokenType::Row));
    // The loop runs over the columns, so missing trailing values go as null and extra values are
    // never written.
    for (size_t i = 0; i < cols.size(); ++i) {
        const WireType t = wireTypeFor(cols[i].type, cols[i].nullable);
        writeValue(w, t, i < values.size() ? values[i] : Value::null());
    }
}

}  // namespace standin::wire
