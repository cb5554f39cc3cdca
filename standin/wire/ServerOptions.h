#pragma once
// The command line of velvane-standin.
#include "wire/FaultPlan.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace standin::wire {

struct ServerOptions {
    std::string host;
    uint16_t port = 0;
    std::filesystem::path dataDir;
    bool seedDemo = false;
    int compatLevel = 80;
    // --tls offers encryption; without --cert and --key a self-signed pair
    // is made at start.
    bool tls = false;
    std::string certFile;
    std::string keyFile;
    // --latency MS: a pause before every reply, as a network link costs per round trip.
    int latencyMs = 0;
    // --fault F: a server that fails on purpose, for tests (see FaultPlan.h).
    bool faults = false;
    Fault fault;
    // --fault control alone lets a client arm a fault with a batch; with any
    // other fault, or none, that batch stays plain SQL.
    bool faultControl = false;
};

// False with error set when the arguments are missing, unknown or unsafe.
bool parseServerOptions(const std::vector<std::string>& args, ServerOptions& options, std::string& error);

extern const char* const kServerUsage;

}  // namespace standin::wire
