/*
 * Parses the command line into ServerOptions. Arguments are read left to right; a flag that takes
 * a value reads it through the value lambda, which moves i past it. Each value is checked at once,
 * and the first error returns false with error set. After the loop, the cert, key and tls flags
 * are checked against one another, and --listen and --data are both required, otherwise the usage
 * text becomes the error.
 */
#include "wire/ServerOptions.h"

#include "wire/Server.h"

#include <charconv>

namespace standin::wire {

const char* const kServerUsage =
    "usage: velvane-standin --listen 127.0.0.1:PORT --data DIR [--seed demo] [--compat 80|100]"
    " [--tls [--cert FILE --key FILE]]"
    " [--latency MS] [--fault control|drop-after-rows=N|drop-after-statements=N|"
    "refuse-after-statements=N|refuse-logins]";

namespace {

bool parsePort(const std::string& text, uint16_t& port) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts no sign, so empty text, trailing characters or values over 65535 are
    // rejected. "0" passes and means any free port.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 65535) return false;
    port = uint16_t(value);
    return true;
}

}  // namespace

bool parseServerOptions(const std::vector<std::string>& args, ServerOptions& options, std::string& error) {
    bool haveListen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i past the value it takes, so the loop does not read the value as a flag. A
        // flag given twice keeps its last value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--listen") {
            if (!value(v)) return false;
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || !parsePort(v.substr(colon + 1), options.port)) {
                error = "--listen wants HOST:PORT, got " + v;
                return false;
            }
            options.host = v.substr(0, colon);
            // The same loopback test that Server::listen makes, so a bad host fails here at parse
            // time.
            if (!isLoopbackHost(options.host)) {
                error = "refusing to listen on " + options.host + ": only 127.0.0.1 is allowed";
                return false;
            }
            haveListen = true;
        } else if (arg == "--data") {
            if (!value(v)) return false;
            options.dataDir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (v != "demo") {
                error = "unknown seed " + v;
                return false;
            }
            options.seedDemo = true;
        } else if (arg == "--compat") {
            if (!value(v)) return false;
            if (v != "80" && v != "100") {
                error = "--compat takes 80 or 100";
                return false;
            }
            // stoi cannot fail here, since v is already "80" or "100".
            options.compatLevel = std::stoi(v);
        } else if (arg == "--latency") {
            if (!value(v)) return false;
            unsigned ms = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
            // "250" is accepted, while "250ms" fails the end check and "70000" fails the range.
            if (ec != std::errc() || end != v.data() + v.size() || v.empty() || ms > 60000) {
                error = "--latency takes milliseconds from 0 to 60000, got " + v;
                return false;
            }
            options.latencyMs = int(ms);
        } else if (arg == "--fault") {
            if (!value(v)) return false;
            if (!parseFault(v, options.fault, error)) return false;
            options.faults = true;
            // faultControl is set only for the exact value "control". Every other accepted fault
            // leaves it false.
            options.faultControl = v == "control";
        } else if (arg == "--tls") {
            options.tls = true;
        } else if (arg == "--cert") {
            if (!value(options.certFile)) return false;
        } else if (arg == "--key") {
            if (!value(options.keyFile)) return false;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    // Giving either --cert or --key requires both, plus --tls. --tls alone is accepted.
    if ((!options.certFile.empty() || !options.keyFile.empty()) &&
        (!options.tls || options.certFile.empty() || options.keyFile.empty())) {
        error = "--cert and --key go together, with --tls";
        return false;
    }
    if (!haveListen || options.dataDir.empty()) {
        // A missing --listen or --data reports the whole usage text rather than a single message.
        error = kServerUsage;
        return false;
    }
    return true;
}

}  // namespace standin::wire
