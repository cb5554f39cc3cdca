// The server on a loopback port with a scripted engine, driven by FreeTDS's
// own client (tsql): login, results, errors and several clients at once.
#include "wire/Server.h"
#include "wire_fake_engine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <future>
#include <thread>

using namespace wiretest;

namespace {

// Owns a server listening on a loopback port and runs its loop on a background thread. Shutdown
// relies on the loop ending once a byte arrives on the pipe whose read end it was given. The
// destructor writes that byte and then joins the thread, so it would block if the loop ignored the
// pipe.
class RunningServer {
public:
    RunningServer() {
        // Without this, a client that closes its socket while the server is still writing would
        // kill the whole test process with SIGPIPE instead of failing the write.
        std::signal(SIGPIPE, SIG_IGN);
        EXPECT_EQ(::pipe(stop_), 0);
        std::string error;
        // Port 0 lets the system pick a free port, and port() reads back the one it chose.
        EXPECT_TRUE(server_.listen("127.0.0.1", 0, error)) << error;
        thread_ = std::thread([this] { server_.run(stop_[0]); });
    }
    ~RunningServer() {
        const char c = 1;
        // The byte must be written before join, since join waits for run to return.
        EXPECT_EQ(::write(stop_[1], &c, 1), 1);
        thread_.join();
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    uint16_t port() const { return server_.port(); }

    // Runs tsql with the batches on its input; returns what it printed.
    std::string tsql(const std::string& input, const std::string& password = "s3cret!",
                     const std::string& version = "7.4") {
        // The batches go through a file because popen in "r" mode gives only the child's output;
        // tsql reads this file as its stdin.
        char path[] = "/tmp/velvane-tsql-XXXXXX";
        const int fd = ::mkstemp(path);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, input.data(), input.size()), ssize_t(input.size()));
        ::close(fd);
        // TDSVER selects the protocol version, and timeout stops a hung client after 30 seconds.
        // 2>&1 brings login failures and server messages into the captured text, and the UTF-8
        // locale lets the Japanese text print as is.
        const std::string cmd = "LC_ALL=C.UTF-8 TDSVER=" + version + " timeout 30 tsql -H 127.0.0.1 -p " +
                                std::to_string(port()) + " -U sa -P '" + password + "' -D demo -o q < " + path +
                                " 2>&1";
        std::string out;
        // If popen fails, out stays empty and every find-based expectation fails.
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            ::pclose(p);
        }
        ::unlink(path);
        return out;
    }

    // Declared before server_ so that it is built before the server that is given it and outlives
    // it.
    FakeEngine engine;

private:
    standin::wire::Server server_{engine};
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace

TEST(ServerTsql, logs_in_answers_two_result_sets_and_stays_usable_after_an_error) {
    RunningServer server;
    // "go" ends each batch. The "many 3" batch after "fail" shows the same connection still
    // answers after an error.
    const std::string out = server.tsql("two\ngo\nfail\ngo\nmany 3\ngo\nexit\n");
    EXPECT_NE(out.find("一"), std::string::npos) << out;
    EXPECT_NE(out.find("日本語"), std::string::npos) << out;
    EXPECT_NE(out.find("Invalid object name 'nosuch'."), std::string::npos) << out;
    EXPECT_NE(out.find("row number 2"), std::string::npos) << out;
}

TEST(ServerTsql, every_tds_version_from_7_1_logs_in) {
    RunningServer server;
    for (const char* version : {"7.1", "7.2", "7.3", "7.4"}) {
        const std::string out = server.tsql("two\ngo\nexit\n", "s3cret!", version);
        EXPECT_NE(out.find("日本語"), std::string::npos) << version << ": " << out;
    }
}

TEST(ServerTsql, a_wrong_password_is_refused_with_login_failed) {
    RunningServer server;
    const std::string out = server.tsql("two\ngo\nexit\n", "wrong");
    EXPECT_NE(out.find("Login failed for user 'sa'."), std::string::npos) << out;
    EXPECT_EQ(out.find("日本語"), std::string::npos) << out;
}

// Eight tsql processes run on one server, each pulling 5000 rows so their connections overlap.
// clients is destroyed before server, so every future is finished first.
TEST(ServerTsql, eight_clients_at_once_are_all_served) {
    RunningServer server;
    std::vector<std::future<std::string>> clients;
    for (int i = 0; i < 8; ++i)
        clients.push_back(
            std::async(std::launch::async, [&] { return server.tsql("many 5000\ngo\ntwo\ngo\nexit\n"); }));
    for (auto& c : clients) {
        const std::string out = c.get();
        EXPECT_NE(out.find("row number 4999"), std::string::npos);
        EXPECT_NE(out.find("日本語"), std::string::npos);
    }
}
