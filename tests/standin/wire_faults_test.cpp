// Faults on purpose, as the tests of the program's long operations use them:
// a connection dropped after a number of rows or requests, requests refused,
// logins refused, and the control batch that arms them.
#include "wire/Connection.h"
#include "wire/FaultPlan.h"
#include "wire/ServerOptions.h"
#include "wire/TdsVersion.h"
#include "wire_fake_engine.h"
#include "wire_test_client.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

using namespace standin;
using namespace standin::wire;
using namespace wiretest;
using Bytes8 = std::vector<uint8_t>;

namespace {

// Two clients of one server with a fault plan: the first arms, the second
// is the one the faults fall on.
class TwoClients {
public:
    // control decides whether the plan accepts arming batches. Both connections share one plan and
    // one engine, and setFaults tells them apart by ids 1 and 2.
    explicit TwoClients(bool control = true) {
        std::signal(SIGPIPE, SIG_IGN);
        if (control) plan.allowControl();
        for (int i = 0; i < 2; ++i) {
            int fds[2];
            EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
            client[i] = fds[0];
            threads[i] = std::thread([this, i, fd = fds[1]] {
                Connection c(fd, engine);
                c.setFaults(&plan, uint64_t(i + 1));
                c.run();
            });
        }
    }
    ~TwoClients() {
        // Closing each client lets its connection's run() end, so the join returns.
        for (int i = 0; i < 2; ++i) {
            ::close(client[i]);
            threads[i].join();
        }
    }
    Bytes8 login(int i) {
        EXPECT_TRUE(sendMessage(client[i], PacketType::PreLogin, preloginRequest()));
        EXPECT_FALSE(readReply(client[i]).empty());
        EXPECT_TRUE(sendMessage(client[i], PacketType::Login7, login7Request("sa", "s3cret!", "", kTds74, false)));
        return readReply(client[i]);
    }
    Bytes8 batch(int i, const std::string& sql) {
        EXPECT_TRUE(sendMessage(client[i], PacketType::SqlBatch, batchRequest(sql, true)));
        return readReply(client[i]);
    }
    // Every byte until the server closes; ended: whether a whole reply (EOM) came.
    Bytes8 untilClosed(int i, bool& ended) {
        Bytes8 all;
        ended = false;
        // readPacket appends each packet and returns a negative value once the server has closed;
        // bit 0 of its result marks a packet that ended a message.
        for (int status; (status = readPacket(client[i], all)) >= 0;) ended = ended || (status & 1) != 0;
        return all;
    }

    FakeEngine engine;
    FaultPlan plan;
    int client[2] = {-1, -1};
    std::thread threads[2];
};

long occurrences(const Bytes8& bytes, std::string_view what) {
    long n = 0;
    // The search restarts one byte past each match, so overlapping matches are counted too.
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), what.begin(), what.end())) != bytes.end(); ++it)
        ++n;
    return n;
}

}  // namespace

TEST(WireFaults, a_drop_after_rows_sends_exactly_those_rows_and_closes_mid_reply) {
    TwoClients s;
    s.login(0);
    s.login(1);
    EXPECT_FALSE(s.batch(0, "VELVANE FAULT drop-after-rows=3").empty());
    ASSERT_TRUE(sendMessage(s.client[1], PacketType::SqlBatch, batchRequest("many 1000", true)));
    bool ended = true;
    const Bytes8 got = s.untilClosed(1, ended);
    EXPECT_EQ(occurrences(got, "row number "), 3);
    // The connection closed before any packet that ended the reply.
    EXPECT_FALSE(ended);
    // The engine hears of it just after the client does.
    for (int i = 0; i < 200 && s.engine.stats.rowsRefused == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(s.engine.stats.rowsRefused, 1);
    // The arming client is left alone, and a drop happens once.
    EXPECT_EQ(occurrences(s.batch(0, "many 10"), "row number "), 10);
}

TEST(WireFaults, requests_are_dropped_or_refused_after_the_count_and_a_refusal_lasts_until_cleared) {
    TwoClients s;
    s.login(0);
    s.login(1);
    s.batch(0, "VELVANE FAULT refuse-after-statements=1");
    // Counting starts at arming, so the first batch on client 1 afterwards is still served in
    // full.
    EXPECT_EQ(occurrences(s.batch(1, "many 2"), "row number "), 2);
    // The refusal persists: both following batches get an error reply and no rows.
    for (int i = 0; i < 2; ++i) {
        const Bytes8 refused = s.batch(1, "many 2");
        EXPECT_EQ(occurrences(refused, "row number "), 0);
        EXPECT_EQ(refused.front(), 0xAA);  // ERROR
    }
    // "none" clears the plan, and client 1 is served again.
    s.batch(0, "VELVANE FAULT none");
    EXPECT_EQ(occurrences(s.batch(1, "many 2"), "row number "), 2);

    s.batch(0, "VELVANE FAULT drop-after-statements=1");
    EXPECT_EQ(occurrences(s.batch(1, "many 2"), "row number "), 2);
    ASSERT_TRUE(sendMessage(s.client[1], PacketType::SqlBatch, batchRequest("many 2", true)));
    bool ended = true;
    // After one served statement, the second is dropped before any byte of its reply is sent.
    EXPECT_TRUE(s.untilClosed(1, ended).empty());
}

TEST(WireFaults, the_next_login_is_refused_once) {
    TwoClients s;
    s.login(0);
    s.batch(0, "VELVANE FAULT refuse-logins");
    const Bytes8 refused = s.login(1);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.front(), 0xAA);
    // The plan reports no pending refusal afterwards, as the one refusal was spent on client 1's
    // login.
    EXPECT_FALSE(s.plan.refuseLogin());
}

TEST(WireFaults, the_control_batch_is_plain_sql_without_fault_on_the_command_line) {
    TwoClients s(false);
    s.login(0);
    s.login(1);
    // The engine's batch count is taken before arming, to show the text reached the engine and was
    // not taken by the plan.
    const int before = s.engine.stats.batches;
    s.batch(0, "VELVANE FAULT drop-after-rows=0");
    EXPECT_EQ(s.engine.stats.batches, before + 1);  // the engine got it as a batch
    // Without control, drop-after-rows=0 was never armed, so all five rows arrive.
    EXPECT_EQ(occurrences(s.batch(1, "many 5"), "row number "), 5);
}

TEST(WireFaults, the_command_line_takes_only_known_faults_and_only_control_lets_a_batch_arm_one) {
    struct Case {
        const char* fault;
        bool accepted;
        bool control;
    } const cases[] = {{"control", true, true},
                       {"none", true, false},
                       {"drop-after-rows=0", true, false},
                       {"drop-after-statements=12", true, false},
                       {"refuse-logins", true, false},
                       {"CONTROL", false, false},
                       {"drop-after-rows=", false, false},
                       {"drop-after-rows=-1", false, false},
                       {"drop-after-rows=1x", false, false},
                       {"explode", false, false}};
    // faults must equal acceptance, so a rejected value leaves faults off. Only the exact
    // lower-case "control" also sets faultControl.
    for (const Case& c : cases) {
        ServerOptions options;
        std::string error;
        const bool ok =
            parseServerOptions({"--listen", "127.0.0.1:0", "--data", "/tmp/x", "--fault", c.fault}, options, error);
        EXPECT_EQ(ok, c.accepted) << c.fault << ": " << error;
        EXPECT_EQ(options.faults, c.accepted) << c.fault;
        EXPECT_EQ(options.faultControl, c.control) << c.fault;
    }
    // Without --fault, both switches stay off.
    ServerOptions plain;
    std::string error;
    ASSERT_TRUE(parseServerOptions({"--listen", "127.0.0.1:0", "--data", "/tmp/x"}, plain, error));
    EXPECT_FALSE(plain.faults);
    EXPECT_FALSE(plain.faultControl);
}
