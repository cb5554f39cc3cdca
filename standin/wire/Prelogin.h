#pragma once
// PRELOGIN: the client's options in, the server's answer out. The stand-in
// has no certificate, so it never encrypts.
#include <cstdint>
#include <vector>

namespace standin::wire {

enum class Encryption : uint8_t { Off = 0, On = 1, NotSupported = 2, Required = 3 };

struct PreloginRequest {
    Encryption encryption = Encryption::Off;
};

// Throws ProtocolError when the option table does not fit the message.
PreloginRequest parsePrelogin(const std::vector<uint8_t>& payload);
std::vector<uint8_t> preloginResponse();

}  // namespace standin::wire
