// One connection served over a socket pair with a scripted engine: the login
// exchange, answers, cancels, malformed input and clients that vanish.
#include "wire/Connection.h"
#include "wire/TdsVersion.h"
#include "wire_fake_engine.h"
#include "wire_test_client.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <csignal>
#include <thread>

using namespace standin;
using namespace standin::wire;
using namespace wiretest;
using Bytes8 = std::vector<uint8_t>;

namespace {

// Runs one Connection over a FakeEngine on the server end of a socket pair, in its own thread, and
// gives the test the client end. finished becomes true only once run() has returned.
class Served {
public:
    Served() {
        // With SIGPIPE ignored, a write to a socket whose peer has closed returns an error instead
        // of ending the test process, as happens when a test closes its end mid-reply.
        std::signal(SIGPIPE, SIG_IGN);
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        client = fds[0];
        // The thread starts only after engine and client are set up, because it uses engine at
        // once.
        thread = std::thread([this, fd = fds[1]] {
            Connection c(fd, engine);
            c.run();
            finished = true;
        });
    }
    ~Served() {
        // Closing the client lets the server's reads see end of stream, so run() can return before
        // the join.
        closeClient();
        thread.join();
    }
    void closeClient() {
        if (client >= 0) ::close(client);
        client = -1;
    }
    // Waits for the server side to end after the client has gone quiet.
    bool serverEnds() {
        ::shutdown(client, SHUT_WR);
        char buf[4096];
        // Only the write half was shut above, so the server sees end of input while its remaining
        // replies can still be read. This loop discards them until the server closes its end (recv
        // returns 0) or the read fails.
        while (::recv(client, buf, sizeof buf, 0) > 0) {}
        thread.join();
        // A joinable empty thread replaces the joined one, so the destructor's join has something
        // to wait on.
        thread = std::thread([] {});
        return finished;
    }
    Bytes8 login(uint32_t version = kTds74, const std::string& password = "s3cret!", const std::string& db = "",
                 bool integrated = false) {
        // PreLogin must get some reply before LOGIN7 is sent; the LOGIN7 reply is returned whole
        // for the test to search.
        EXPECT_TRUE(sendMessage(client, PacketType::PreLogin, preloginRequest()));
        EXPECT_FALSE(readReply(client).empty());
        EXPECT_TRUE(sendMessage(client, PacketType::Login7, login7Request("sa", password, db, version, integrated)));
        return readReply(client);
    }
    Bytes8 batch(const std::string& sql, bool headers = true) {
        EXPECT_TRUE(sendMessage(client, PacketType::SqlBatch, batchRequest(sql, headers)));
        return readReply(client);
    }

    FakeEngine engine;
    int client = -1;
    std::atomic<bool> finished{false};
    std::thread thread;
};

// Builds the 13-byte done token expected after a TDS 7.4 login. It holds the type, the status in
// two little-endian bytes and two zero bytes, then the count's two low bytes and six zeros, so it
// only matches counts under 65536.
Bytes8 doneToken(uint8_t type, uint16_t status, uint64_t count) {
    return {type, uint8_t(status), uint8_t(status >> 8), 0, 0, uint8_t(count), uint8_t(count >> 8), 0, 0, 0, 0, 0, 0};
}

bool endsWith(const Bytes8& reply, const Bytes8& tail) {
    // The size is checked first so that reply.end() minus the tail's size never steps before
    // begin.
    return reply.size() >= tail.size() && std::equal(tail.begin(), tail.end(), reply.end() - long(tail.size()));
}

}  // namespace

TEST(WireConnection, a_login_is_answered_as_sql_server_answers_it) {
    Served s;
    const Bytes8 reply = s.login(kTds74, "s3cret!", "demo");
    EXPECT_TRUE(contains(reply, {0xAD, 0x32, 0x00, 0x01, 0x74, 0x00, 0x00, 0x04}));
    EXPECT_TRUE(contains(reply, ucs2Bytes("Changed database context to 'demo'.")));
    EXPECT_TRUE(contains(reply, ucs2Bytes("Changed language setting to us_english.")));
    EXPECT_TRUE(contains(reply, {0xE3, 0x08, 0x00, 0x07, 0x05, 0x11, 0x04, 0xD0, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(endsWith(reply, doneToken(0xFD, 0, 0)));
    {
        // lastPassword is written on the connection's thread, so it is read under the same mutex.
        std::lock_guard lock(s.engine.stats.mutex);
        EXPECT_EQ(s.engine.stats.lastPassword, "s3cret!");
    }
    // A batch after the login still gets a reply, which shows the session is live.
    EXPECT_FALSE(s.batch("select 1").empty());
}

TEST(WireConnection, a_refused_login_gets_the_engines_error_and_the_connection_closes) {
    Served s;
    const Bytes8 reply = s.login(kTds74, "wrong");
    EXPECT_TRUE(contains(reply, {0xAA}));
    EXPECT_TRUE(contains(reply, ucs2Bytes("Login failed for user 'sa'.")));
    EXPECT_TRUE(contains(reply, {0x18, 0x48, 0x00, 0x00, 0x01, 0x0E}));  // 18456, state 1, severity 14
    EXPECT_TRUE(endsWith(reply, doneToken(0xFD, 0x02, 0)));
    // After a refused login the server ends the connection on its own.
    EXPECT_TRUE(s.serverEnds());
}

TEST(WireConnection, a_windows_authentication_login_is_refused_as_untrusted) {
    Served s;
    const Bytes8 reply = s.login(kTds74, "", "", true);
    EXPECT_TRUE(contains(reply, {0x14, 0x48, 0x00, 0x00, 0x01, 0x0E}));  // 18452, state 1, severity 14
    EXPECT_TRUE(contains(reply, ucs2Bytes("Login failed. The login is from an untrusted domain and cannot be used "
                                          "with Windows authentication.")));
    EXPECT_TRUE(s.serverEnds());
}

TEST(WireConnection, two_result_sets_end_with_done_more_then_a_final_done) {
    Served s;
    s.login();
    const Bytes8 reply = s.batch("two");
    EXPECT_TRUE(contains(reply, doneToken(0xFD, 0x11, 2)));                          // COUNT | MORE
    EXPECT_TRUE(endsWith(reply, doneToken(0xFD, 0x10, 1)));                          // COUNT, final
    EXPECT_TRUE(contains(reply, {0x06, 0x00, 0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA}));  // varchar in CP932
}

TEST(WireConnection, an_error_marks_its_done_and_the_connection_stays_usable) {
    Served s;
    // After a TDS 7.1 login, batches go without headers and done tokens are four bytes shorter
    // than doneToken builds (9 against 13), so the expected tails below are written out in full.
    s.login(kTds71);
    const Bytes8 failed = s.batch("fail", false);
    EXPECT_TRUE(contains(failed, ucs2Bytes("Invalid object name 'nosuch'.")));
    EXPECT_TRUE(endsWith(failed, {0xFD, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // Here the engine throws rather than reporting an error, and the reply still ends with an
    // error done.
    const Bytes8 thrown = s.batch("throw", false);
    EXPECT_TRUE(endsWith(thrown, {0xFD, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // The next batch succeeds, so neither failure closed the connection.
    EXPECT_TRUE(contains(s.batch("two", false), {0xFD, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
}

TEST(WireConnection, use_changes_the_database_with_an_envchange_and_message) {
    Served s;
    s.login();
    const Bytes8 reply = s.batch("use demo");
    EXPECT_TRUE(contains(reply, Bytes8{0xE3, 0x17, 0x00, 0x01, 0x04}));
    EXPECT_TRUE(contains(reply, ucs2Bytes("Changed database context to 'demo'.")));
}

TEST(WireConnection, a_procedure_call_ends_with_return_status_and_doneproc) {
    Served s;
    s.login();
    // The headers take 22 bytes (4+4+2+8+4, with the outer length counting itself). Then come the
    // procedure name as a length and UTF-16 text, two zero bytes of options, and one unnamed int
    // parameter of value 3.
    BufferWriter w;
    w.u32(22);
    w.u32(18);
    w.u16(2);
    w.u64(0);
    w.u32(1);
    w.u16(10);
    w.ucs2("sp_columns");
    w.u16(0);
    w.u8(0);
    w.u8(0);
    w.u8(0x26);
    w.u8(4);
    w.u8(4);
    w.u32(3);
    ASSERT_TRUE(sendMessage(s.client, PacketType::Rpc, w.data()));
    const Bytes8 reply = readReply(s.client);
    // The fake's executeProcedure sends one row and a done, then return status 7. So the reply has
    // a DONEINPROC and ends with that status and the final done.
    EXPECT_TRUE(contains(reply, doneToken(0xFF, 0x11, 1)));  // DONEINPROC with MORE
    EXPECT_TRUE(endsWith(reply, Bytes8{0x79, 0x07, 0x00, 0x00, 0x00, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(WireConnection, prepared_statements_return_a_handle_and_run_by_it) {
    Served s;
    s.login();
    // Calls a procedure by number: 0xFFFF stands in place of a name length, then the id follows.
    // The test uses 11 to prepare, 12 to execute by handle and 15 to release a handle.
    auto rpc = [&](uint16_t id, auto params) {
        BufferWriter w;
        w.u32(22);
        w.u32(18);
        w.u16(2);
        w.u64(0);
        w.u32(1);
        w.u16(0xFFFF);
        w.u16(id);
        w.u16(0);
        params(w);
        EXPECT_TRUE(sendMessage(s.client, PacketType::Rpc, w.data()));
        return readReply(s.client);
    };
    // An unnamed input parameter with status 0, a declared length of 8000 bytes and five fixed
    // bytes, then the UTF-16 text preceded by its byte length.
    auto nvarchar = [](BufferWriter& w, const std::string& text) {
        w.u8(0);
        w.u8(0);
        w.u8(0xE7);
        w.u16(8000);
        w.bytes("\x11\x04\xD0\x00\x00", 5);
        const std::string u = utf8ToUtf16le(text);
        w.u16(uint16_t(u.size()));
        w.bytes(u);
    };
    const Bytes8 prepared = rpc(11, [&](BufferWriter& w) {
        w.u8(0);
        w.u8(1);
        w.u8(0x26);
        w.u8(4);
        w.u8(0);  // @handle OUTPUT, NULL
        nvarchar(w, "@P1 int");
        nvarchar(w, "select @P1");
    });
    // RETURNVALUE with handle 1
    EXPECT_TRUE(
        contains(prepared, {0xAC, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0x09, 0x00, 0x26, 0x04, 0x04, 0x01, 0, 0, 0}));
    // Executes handle 1 from above with one int parameter 42. The fake echoes each parameter's
    // name and value as text, so "@P1" and "42" show up in the reply.
    const Bytes8 executed = rpc(12, [&](BufferWriter& w) {
        w.u8(0);
        w.u8(0);
        w.u8(0x38);
        w.u32(1);
        w.u8(0);
        w.u8(0);
        w.u8(0x26);
        w.u8(4);
        w.u8(4);
        w.u32(42);
    });
    EXPECT_TRUE(contains(executed, ucs2Bytes("@P1")));
    EXPECT_TRUE(contains(executed, ucs2Bytes("42")));
    // Releasing the handle makes the next execute by it fail with the not-found message.
    rpc(15, [&](BufferWriter& w) {
        w.u8(0);
        w.u8(0);
        w.u8(0x38);
        w.u32(1);
    });
    const Bytes8 gone = rpc(12, [&](BufferWriter& w) {
        w.u8(0);
        w.u8(0);
        w.u8(0x38);
        w.u32(1);
    });
    EXPECT_TRUE(contains(gone, ucs2Bytes("Could not find prepared statement with handle 1.")));
}

TEST(WireConnection, a_long_result_streams_in_packets_and_stops_on_attention) {
    Served s;
    s.login();
    // 100 million rows is far more than the socket can buffer, so the server is still producing
    // rows when the cancel arrives.
    ASSERT_TRUE(sendMessage(s.client, PacketType::SqlBatch, batchRequest("many 100000000")));
    // Read a few packets of rows, then cancel.
    Bytes8 seen;
    while (seen.size() < 50000) ASSERT_EQ(readPacket(s.client, seen), 0);
    // Sent while the answer is still streaming; readPacket returned 0 above for each packet that
    // did not end the message.
    ASSERT_TRUE(sendAll(s.client, {0x06, 0x01, 0x00, 0x08, 0, 0, 1, 0}));
    // The rest of the answer ends with the token that acknowledges the cancel.
    Bytes8 tail;
    int status;
    while ((status = readPacket(s.client, tail)) == 0) {}
    // 1 means the last packet read ended the message.
    ASSERT_EQ(status, 1);
    EXPECT_TRUE(endsWith(tail, doneToken(0xFD, 0x20, 0)));
    // FakeSession counts the refused row before it sends its done, so the count is already 1 once
    // the acknowledgement has arrived.
    EXPECT_EQ(s.engine.stats.rowsRefused, 1);
    EXPECT_FALSE(s.batch("two").empty());  // still usable
}

TEST(WireConnection, a_late_attention_is_still_acknowledged) {
    Served s;
    s.login();
    ASSERT_TRUE(sendAll(s.client, {0x06, 0x01, 0x00, 0x08, 0, 0, 1, 0}));
    // With no request running, the acknowledgement is the whole reply.
    EXPECT_EQ(readReply(s.client), doneToken(0xFD, 0x20, 0));
}

TEST(WireConnection, a_client_vanishing_mid_result_ends_only_its_connection) {
    Served s;
    s.login();
    ASSERT_TRUE(sendMessage(s.client, PacketType::SqlBatch, batchRequest("many 100000000")));
    uint8_t buf[4096];
    // Waits for the first bytes so the result is streaming before the client goes away.
    ASSERT_GT(::recv(s.client, buf, sizeof buf, 0), 0);
    s.closeClient();
    // The join returns only if the connection's thread ends on its own after its writes fail.
    s.thread.join();
    s.thread = std::thread([] {});
    EXPECT_TRUE(s.finished);
    // The engine was told to stop through one refused row.
    EXPECT_EQ(s.engine.stats.rowsRefused, 1);
}

TEST(WireConnection, malformed_input_drops_or_answers_without_harm) {
    struct Case {
        const char* what;
        Bytes8 bytes;
        bool answered;  // an error reply rather than a dropped connection
    };
    const Case cases[] = {
        {"garbage header", {0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0, 0}, false},
        {"huge length", {0x01, 0x01, 0xFF, 0xFF, 0, 0, 1, 0}, false},
        {"odd batch text", {0x01, 0x01, 0x00, 0x0D, 0, 0, 1, 0, 0x04, 0, 0, 0, 0x41}, true},
        {"headers longer than the batch", {0x01, 0x01, 0x00, 0x0E, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0x41, 0}, true},
        {"rpc name past the end", {0x03, 0x01, 0x00, 0x12, 0, 0, 1, 0, 4, 0, 0, 0, 0x40, 0, 0x41, 0, 0x42, 0}, true},
        {"rpc parameter of an unknown type",
         {0x03, 0x01, 0x00, 0x15, 0, 0, 1, 0, 4, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 0, 0, 0, 0xF1},
         true},
        {"bulk load", {0x07, 0x01, 0x00, 0x09, 0, 0, 1, 0, 0}, true},
    };
    // Each case gets its own server, since some cases are expected to end the connection.
    for (const auto& c : cases) {
        Served s;
        s.login();
        ASSERT_TRUE(sendAll(s.client, c.bytes)) << c.what;
        if (c.answered) {
            const Bytes8 reply = readReply(s.client);
            EXPECT_TRUE(contains(reply, {0xAA})) << c.what;
            // An answered case must leave the connection usable for an ordinary batch.
            EXPECT_FALSE(s.batch("two").empty()) << c.what;
        } else {
            EXPECT_TRUE(s.serverEnds()) << c.what;
        }
    }
}

TEST(WireConnection, a_bulk_row_longer_than_its_message_is_refused_as_sql_server_does) {
    // One nvarchar(10) column, then a row declaring 16 bytes of which 2 came.
    const Bytes8 metadata = {0x81, 0x01, 0x00, 0,    0,    0,    0,    0x01, 0x00, 0xE7,
                             0x14, 0x00, 0x11, 0x04, 0xD0, 0x00, 0x00, 0x01, 0x61, 0x00};
    // Both the two-byte row and the empty row fall short of the declared 16 bytes, and each gets
    // the same refusal.
    for (const Bytes8& row : {Bytes8{0xD1, 0x10, 0x00, 0x41, 0x00}, Bytes8{0xD1, 0x10}}) {
        Bytes8 payload = metadata;
        payload.insert(payload.end(), row.begin(), row.end());
        Served s;
        s.login();
        ASSERT_TRUE(sendMessage(s.client, PacketType::BulkLoad, payload));
        const Bytes8 reply = readReply(s.client);
        // Msg 4804, state 1, level 17.
        EXPECT_TRUE(contains(reply, {0xAA})) << row.size();
        EXPECT_TRUE(contains(reply, {0xC4, 0x12, 0x00, 0x00, 0x01, 0x11})) << row.size();
        // The refusal does not close the connection.
        EXPECT_FALSE(s.batch("two").empty());
    }
}

TEST(WireConnection, a_truncated_login_or_garbage_before_it_ends_the_connection) {
    // No completed prelogin and login precede these bytes, so every case must end the connection,
    // each on its own server.
    for (const Bytes8& first : {Bytes8{0x10, 0x01, 0x00, 0x10, 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                                Bytes8{0x12, 0x01, 0x00, 0x0A, 0, 0, 1, 0, 0x00, 0x00},
                                Bytes8{0x01, 0x01, 0x00, 0x0A, 0, 0, 1, 0, 0x41, 0x00}}) {
        Served s;
        ASSERT_TRUE(sendAll(s.client, first));
        EXPECT_TRUE(s.serverEnds());
    }
}
