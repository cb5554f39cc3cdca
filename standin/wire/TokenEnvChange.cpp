/*
 * Writes the ENVCHANGE tokens for database, language, packet size and collation. The three text
 * changes share one helper. It reserves a two-byte length, writes the change type and the new and
 * old values, then patches the length. Packet sizes go as decimal text through that helper, while
 * collation has its own fixed-length writer.
 */
#include "wire/Tokens.h"

#include <string>

namespace standin::wire {

namespace {

enum : uint8_t { kDatabase = 1, kLanguage = 2, kPacketSize = 4, kCollation = 7 };

void writeTextChange(BufferWriter& w, uint8_t type, std::string_view newValue, std::string_view oldValue) {
    w.u8(uint8_t(TokenType::EnvChange));
    const size_t lengthAt = w.size();
    w.u16(0);
    w.u8(type);
    w.bVarchar(newValue);
    w.bVarchar(oldValue);
    // The patched length counts every byte after the two-byte field itself, so it can only run
    // once both values are written.
    w.patch16(lengthAt, uint16_t(w.size() - lengthAt - 2));
}

}  // namespace

void writeEnvDatabase(BufferWriter& w, std::string_view newDb, std::string_view oldDb) {
    writeTextChange(w, kDatabase, newDb, oldDb);
}

void writeEnvLanguage(BufferWriter& w, std::string_view newLang, std::string_view oldLang) {
    writeTextChange(w, kLanguage, newLang, oldLang);
}

void writeEnvPacketSize(BufferWriter& w, uint32_t newSize, uint32_t oldSize) {
    writeTextChange(w, kPacketSize, std::to_string(newSize), std::to_string(oldSize));
}

void writeEnvCollation(BufferWriter& w, const std::array<uint8_t, 5>& collation) {
    w.u8(uint8_t(TokenType::EnvChange));
    // Eight bytes follow: the type, a new-value length of 5, the five collation bytes and an empty
    // old value.
    w.u16(1 + 1 + 5 + 1);
    w.u8(kCollation);
    w.u8(5);
    w.bytes(collation.data(), collation.size());
    w.u8(0);
}

}  // namespace standin::wire
