// velvane-standin: a loopback TDS server standing in for SQL Server in tests.
#include "engine/Engine.h"
#include "wire/Server.h"
#include "wire/ServerOptions.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

int stopPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &c, 1);
}

bool installStopSignals() {
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace standin;
    wire::ServerOptions options;
    std::string error;
    if (!wire::parseServerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!installStopSignals()) {
        std::perror("pipe");
        return 1;
    }
    EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.compatLevel = options.compatLevel;
    if (const char* password = std::getenv("VELVANE_STANDIN_PASSWORD"); password && *password)
        engineOptions.saPassword = password;
    else
        std::fprintf(stderr, "VELVANE_STANDIN_PASSWORD is not set: the login sa cannot log in\n");

    auto engine = openEngine(engineOptions, error);
    if (!engine) {
        std::fprintf(stderr, "cannot open %s: %s\n", options.dataDir.string().c_str(), error.c_str());
        return 1;
    }
    if (options.seedDemo) engine->seedDemo();
    {
        wire::Server server(*engine);
        if (!server.listen(options.host, options.port, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("listening on 127.0.0.1:%u\n", unsigned(server.port()));
        std::fflush(stdout);
        server.run(stopPipe[0]);
    }
    engine.reset();
    return 0;
}
