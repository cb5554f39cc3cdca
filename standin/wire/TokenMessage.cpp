/*
 * Writes INFO and ERROR tokens through one private writer; the two differ only in the type byte.
 */
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"

namespace standin::wire {

namespace {

void writeMessage(BufferWriter& w, TokenType type, const Message& msg, std::string_view server, uint32_t version) {
    w.u8(uint8_t(type));
    const size_t lengthAt = w.size();
    w.u16(0);
    w.u32(uint32_t(msg.number));
    w.u8(msg.state);
    w.u8(msg.severity);
    w.usVarchar(msg.text);
    w.bVarchar(server);
    w.bVarchar(msg.procedure);
    // The line number is 32 bits when the version has long lengths and truncated to 16 bits
    // otherwise.
    if (hasLongLengths(version))
        w.u32(uint32_t(msg.line));
    else
        w.u16(uint16_t(msg.line));
    // The length covers everything after the two-byte field, including the variable text, server
    // and procedure fields.
    w.patch16(lengthAt, uint16_t(w.size() - lengthAt - 2));
}

}  // namespace

void writeInfo(BufferWriter& w, const Message& msg, std::string_view server, uint32_t version) {
    writeMessage(w, TokenType::Info, msg, server, version);
}

void writeError(BufferWriter& w, const Message& msg, std::string_view server, uint32_t version) {
    writeMessage(w, TokenType::Error, msg, server, version);
}

}  // namespace standin::wire
