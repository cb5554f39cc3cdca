/*
 * Appends the LOGINACK token with its interface byte, the negotiated version big-endian, the
 * server name and a fixed program version, then patches the length.
 */
#include "wire/Tokens.h"

namespace standin::wire {

void writeLoginAck(BufferWriter& w, uint32_t version) {
    w.u8(uint8_t(TokenType::LoginAck));
    const size_t lengthAt = w.size();
    w.u16(0);
    w.u8(1);  // SQL_TSQL
    w.u32be(version);
    w.bVarchar("Microsoft SQL Server");
    // 10.50.1600: SQL Server 2008 R2 RTM
    w.u8(10);
    w.u8(50);
    // The build number goes high byte first: 1600 >> 8 is 6 and 1600 & 0xFF is 64.
    w.u8(1600 >> 8);
    w.u8(1600 & 0xFF);
    w.patch16(lengthAt, uint16_t(w.size() - lengthAt - 2));
}

}  // namespace standin::wire
