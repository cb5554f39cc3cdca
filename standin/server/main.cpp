// velvane-standin: a loopback TDS server standing in for SQL Server in tests.
#include "engine/Engine.h"
#include "wire/Server.h"
#include "wire/ServerOptions.h"
#include "wire/Tls.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Self-pipe: the signal handler writes to end [1], and the server loop is handed end [0] to learn
// that it should stop.
int stopPipe[2] = {-1, -1};

// Only a one-byte write(), which may be called from a signal handler; the result is ignored
// because nothing useful can be done there.
extern "C" void onStopSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &c, 1);
}

bool installStopSignals() {
    // O_CLOEXEC keeps the pipe out of any child process.
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, writing to a socket the client closed returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Without VELVANE_STANDIN_PASSWORD the login sa has no password at all, so it
// must not get in with an empty one whatever the data folder holds.
class NoPasswordlessSa : public standin::Engine {
public:
    explicit NoPasswordlessSa(std::unique_ptr<standin::Engine> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<standin::Session> login(const std::string& user, const std::string& password,
                                            const std::string& database, standin::Message& failure) override {
        // Catches the four case spellings of "sa" with an empty password before the wrapped engine
        // is asked; any other login goes through unchanged.
        if (password.empty() && (user == "sa" || user == "SA" || user == "Sa" || user == "sA")) {
            // Error 18456, state 1, severity 14: a plain login failure.
            failure = standin::Message{18456, 1, 14, "Login failed for user '" + user + "'.", "", 1};
            return nullptr;
        }
        return inner_->login(user, password, database, failure);
    }
    void seedDemo() override { inner_->seedDemo(); }

private:
    std::unique_ptr<standin::Engine> inner_;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace standin;
    wire::ServerOptions options;
    std::string error;
    // Bad options exit with 2; other start-up failures exit with 1.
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

    std::unique_ptr<Engine> engine = openEngine(engineOptions, error);
    if (!engine) {
        std::fprintf(stderr, "cannot open %s: %s\n", options.dataDir.string().c_str(), error.c_str());
        return 1;
    }
    // The wrapper is added only when no password came from the environment.
    if (engineOptions.saPassword.empty()) engine = std::make_unique<NoPasswordlessSa>(std::move(engine));
    if (options.seedDemo) engine->seedDemo();
    std::unique_ptr<wire::TlsContext> tls;
    if (options.tls) {
        tls = wire::TlsContext::create(options.certFile, options.keyFile, error);
        if (!tls) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // The certificate in use, for clients that are to trust it.
        if (FILE* out = std::fopen((options.dataDir / "standin-cert.pem").c_str(), "w")) {
            std::fputs(tls->certificatePem().c_str(), out);
            std::fclose(out);
        }
    }
    {
        // The block ends the server before engine.reset(), since the server holds a reference to
        // the engine.
        wire::Server server(*engine, tls ? tls->get() : nullptr);
        server.setLatency(options.latencyMs);
        if (options.faults) server.enableFaults(options.fault, options.faultControl);
        if (!server.listen(options.host, options.port, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("listening on 127.0.0.1:%u\n", unsigned(server.port()));
        std::fflush(stdout);
        // Serves until a signal makes the stop pipe readable.
        server.run(stopPipe[0]);
    }
    engine.reset();
    return 0;
}
