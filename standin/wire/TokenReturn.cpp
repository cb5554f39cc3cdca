/*
 * Writes the RETURNSTATUS and RETURNVALUE tokens for procedure results.
 */
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"
#include "wire/TypeInfo.h"

namespace standin::wire {

void writeReturnStatus(BufferWriter& w, int32_t status) {
    w.u8(uint8_t(TokenType::ReturnStatus));
    w.u32(uint32_t(status));
}

void writeReturnValue(BufferWriter& w, uint16_t ordinal, std::string_view name, const ColumnType& type,
                      const Value& value, uint32_t version) {
    w.u8(uint8_t(TokenType::ReturnValue));
    w.u16(ordinal);
    w.bVarchar(name);
    w.u8(0x01);  // output parameter
    // Output parameters are always described as nullable, so fixed-size types go in their N forms
    // and can carry a null. This matches the fixed flags 0x0009 written below.
    const WireType wt = wireTypeFor(type, true);
    if (hasLongLengths(version))
        w.u32(wt.userType);
    else
        w.u16(uint16_t(wt.userType));
    w.u16(0x0001 | 0x0008);  // nullable, updatable unknown
    writeTypeInfo(w, wt, version);
    writeValue(w, wt, value);
}

}  // namespace standin::wire
