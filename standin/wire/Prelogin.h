#pragma once
// PRELOGIN: the client's options in, the server's answer out.
#include <cstdint>
#include <vector>

namespace standin::wire {

enum class Encryption : uint8_t { Off = 0, On = 1, NotSupported = 2, Required = 3 };

struct PreloginRequest {
    Encryption encryption = Encryption::Off;
};

// Throws ProtocolError when the option table does not fit the message.
PreloginRequest parsePrelogin(const std::vector<uint8_t>& payload);
// The answer to the client's encryption choice: without a certificate
// always "not supported"; with one, ON for a client that wants it, OFF
// (the login packet alone encrypted) for one that merely can.
Encryption answerEncryption(Encryption client, bool haveCertificate);
std::vector<uint8_t> preloginResponse(Encryption encryption = Encryption::NotSupported);

}  // namespace standin::wire
