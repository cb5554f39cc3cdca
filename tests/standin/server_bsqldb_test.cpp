// Messages of control-of-flow batches as FreeTDS's bsqldb shows them: each
// with its number, level, state and line, in the order the batch sent them
// (bsqldb stops at the first error, so that comes last).
#include "standin_fixture.h"
#include "wire/Server.h"

#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace standin::testing {
namespace {

class BsqldbMessages : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Ignoring SIGPIPE keeps a write to a client that hung up from killing the test process.
        std::signal(SIGPIPE, SIG_IGN);
        // The read end goes to run; TearDown writes one byte to the write end and then joins the
        // thread, which ends once run returns.
        ASSERT_EQ(::pipe(stop_), 0);
        server_ = std::make_unique<wire::Server>(*engine);
        std::string error;
        // Port 0 lets the system pick a free port, which is read back later through port().
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, error)) << error;
        thread_ = std::thread([this] { server_->run(stop_[0]); });
    }
    void TearDown() override {
        // The stop byte and join happen only if SetUp got far enough to start the thread.
        if (thread_.joinable()) {
            const char c = 1;
            EXPECT_EQ(::write(stop_[1], &c, 1), 1);
            thread_.join();
        }
        server_.reset();
        ::close(stop_[0]);
        ::close(stop_[1]);
        EngineFixture::TearDown();
    }

    // What bsqldb printed on its error stream for the batches of the script.
    std::string bsqldbMessages(const std::string& script) {
        const std::string file = (folder.path() / "script.sql").string();
        std::ofstream(file, std::ios::binary) << script;
        // 2>&1 >/dev/null sends bsqldb's error stream into the pipe and drops its normal output,
        // and timeout keeps a stuck client from hanging the test.
        const std::string cmd = "LC_ALL=C.UTF-8 TDSVER=7.4 TDSPORT=" + std::to_string(server_->port()) +
                                " timeout 30 bsqldb -S 127.0.0.1 -U sa -P Secret-1 -D testdb -i '" + file +
                                "' 2>&1 >/dev/null";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            ::pclose(p);
        }
        return out;
    }

private:
    std::unique_ptr<wire::Server> server_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

TEST_F(BsqldbMessages, shows_print_and_raiserror_in_order_with_their_lines) {
    const std::string out = bsqldbMessages(
        "DECLARE @i int = 0\n"
        "WHILE @i < 2 BEGIN\n"
        "  SET @i = @i + 1\n"
        "  PRINT 'pass ' + CONVERT(varchar, @i)\n"
        "END\n"
        "RAISERROR('informed %s', 0, 1, 'you') WITH NOWAIT\n"
        "PRINT 'then'\n"
        "IF @i = 2 RAISERROR('failed at %d', 16, 3, @i)\n"
        "go\n");
    const std::vector<std::string> expected = {
        "pass 1", "pass 2", "informed you", "then", "Msg 50000, Level 16, State 3", "Line 8", "failed at 2"};
    size_t at = 0;
    for (const std::string& piece : expected) {
        // Each search starts just after the last match, so the pieces must show up in this order,
        // though other text may come between them.
        const size_t found = out.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << out;
        at = found + piece.size();
    }
}

}  // namespace
}  // namespace standin::testing
