/*
 * Checks that a running batch ends soon after its sink's stopRequested turns true, and that the
 * session is usable again afterwards. StoppingSink turns true at a deadline fixed when it is
 * built, so each test builds it just before starting its clock and calling executeBatch. SetUp
 * fills a ten-row table, and kEndless cross-joins it ten times so that only a stop can end it. Two
 * tests run the endless batch on the fixture's session in a thread while a second login queries,
 * to show what the stop means for the other session.
 */
#include "standin_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace standin::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Says stop once its deadline has passed, as a client's cancel would.
class StoppingSink : public RecordingSink {
public:
    // The deadline counts from construction, not from the call to executeBatch, so the sink should
    // be built right before the batch starts.
    explicit StoppingSink(Clock::duration after) : deadline_(Clock::now() + after) {}
    // Once true it stays true, because a steady clock never goes back.
    bool stopRequested() override { return Clock::now() >= deadline_; }

private:
    Clock::time_point deadline_;
};

class EngineInterrupt : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ok("CREATE TABLE n (v int NOT NULL PRIMARY KEY)");
        std::string fill;
        // Ten single-row inserts in one batch give the values 0 to 9, so each further copy of n in
        // a join multiplies the row count by ten.
        for (int i = 0; i < 10; ++i) fill += "INSERT INTO n VALUES (" + std::to_string(i) + ") ";
        ok(fill);
    }
    // 10^10 rows to count: never ends on its own within a test.
    static constexpr const char* kEndless = "SELECT COUNT(*) FROM n a, n b, n c, n d, n e, n f, n g, n h, n i, n j";
};

TEST_F(EngineInterrupt, a_statement_stops_soon_after_its_client_asks) {
    StoppingSink sink(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    session->executeBatch(kEndless, sink);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    // Either no result set came back, or it came back without its count row.
    EXPECT_TRUE(sink.answer.sets.empty() || sink.answer.sets[0].rows.empty());
    // The session goes on as before.
    Answer a = ok("SELECT COUNT(*) FROM n");
    EXPECT_EQ(a.set().at(0, 0), "10");
}

TEST_F(EngineInterrupt, another_session_waits_only_until_the_stop) {
    Message failure;
    auto other = engine->login("sa", "Secret-1", "testdb", failure);
    ASSERT_TRUE(other) << failure.text;
    std::thread runner([&] {
        StoppingSink sink(std::chrono::milliseconds(300));
        session->executeBatch(kEndless, sink);
    });
    // Gives the runner time to start its statement before the other session sends its query.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    RecordingSink sink;
    other->executeBatch("SELECT COUNT(*) FROM n", sink);
    // The join comes before the timing check, so the one-second bound covers the rest of the
    // runner's 300 ms as well as the short count.
    runner.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(sink.answer.sets.size(), 1u);
    EXPECT_EQ(sink.answer.set().at(0, 0), "10");
}

TEST_F(EngineInterrupt, a_request_waiting_for_another_session_stops_without_its_turn) {
    Message failure;
    auto other = engine->login("sa", "Secret-1", "testdb", failure);
    ASSERT_TRUE(other) << failure.text;
    std::thread runner([&] {
        // Three seconds is past the two-second bound below, so the waiting request can only finish
        // in time by stopping on its own sink.
        StoppingSink sink(std::chrono::seconds(3));
        session->executeBatch(kEndless, sink);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StoppingSink waiting(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    other->executeBatch("SELECT COUNT(*) FROM n", waiting);
    const auto waited = Clock::now() - start;
    runner.join();
    EXPECT_LT(waited, std::chrono::seconds(2)) << "the cancel waited for the other session's statement";
    // The waiting request gave up before it ran, so it sent no result set.
    EXPECT_TRUE(waiting.answer.sets.empty());
}

TEST_F(EngineInterrupt, a_batch_of_endless_short_statements_stops_too) {
    // Each step is a statement far too short for SQLite to ask about.
    const char* const endless[] = {
        "DECLARE @i int = 0 WHILE 1 = 1 SET @i = @i + 1",
        "DECLARE @i int = 0 again: SET @i = @i + 1 GOTO again",
    };
    for (const char* batch : endless) {
        StoppingSink sink(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        session->executeBatch(batch, sink);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << batch;
        Answer a = ok("SELECT 1");
        EXPECT_EQ(a.set().at(0, 0), "1") << batch;
    }
}

TEST_F(EngineInterrupt, a_sink_that_never_asks_lets_the_statement_finish) {
    // Four copies of n give 10 × 10 × 10 × 10 = 10000 rows, which is small enough to finish, so
    // the full count comes back.
    Answer a = ok("SELECT COUNT(*) FROM n a, n b, n c, n d");
    EXPECT_EQ(a.set().at(0, 0), "10000");
}

}  // namespace
}  // namespace standin::testing
