/*
 * Appends one DONE-family token; the row count goes as 64 bits when the version has long lengths
 * and is cut to 32 bits otherwise.
 */
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"

namespace standin::wire {

void writeDone(BufferWriter& w, TokenType type, uint16_t status, uint16_t curCmd, uint64_t rowCount, uint32_t version) {
    w.u8(uint8_t(type));
    w.u16(status);
    w.u16(curCmd);
    if (hasLongLengths(version))
        w.u64(rowCount);
    else
        w.u32(uint32_t(rowCount));
}

}  // namespace standin::wire
