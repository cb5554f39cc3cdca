#pragma once
// The LOGIN7 message: who logs in, to which database, with which packet size.
#include <cstdint>
#include <string>
#include <vector>

namespace standin::wire {

struct Login7 {
    uint32_t tdsVersion = 0;
    uint32_t packetSize = 0;
    bool integratedSecurity = false;
    std::string hostName;
    std::string userName;
    std::string password;  // decoded; never logged
    std::string appName;
    std::string serverName;
    std::string language;
    std::string database;
};

// Throws ProtocolError when lengths or offsets do not fit the message.
Login7 parseLogin7(const std::vector<uint8_t>& payload);

// The client's password scrambling: swap the nibbles, then XOR with 0xA5.
std::vector<uint8_t> scramblePassword(const std::string& utf16le);

}  // namespace standin::wire
