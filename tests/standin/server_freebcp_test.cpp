// Bulk load as FreeTDS's own freebcp does it: it asks for the table's shape
// (SET FMTONLY ON), sends INSERT BULK, then the rows in a bulk-load message.
#include "standin_fixture.h"
#include "wire/Server.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace standin::testing {
namespace {

class FreebcpLoad : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::signal(SIGPIPE, SIG_IGN);
        // TearDown writes one byte to the write end and joins the thread once run returns on the
        // read end.
        ASSERT_EQ(::pipe(stop_), 0);
        server_ = std::make_unique<wire::Server>(*engine);
        std::string error;
        // Port 0 asks the system for a free port, which the command below reads back through
        // port().
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, error)) << error;
        thread_ = std::thread([this] { server_->run(stop_[0]); });
    }
    void TearDown() override {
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

    // Loads the lines (UTF-8, comma-separated) into dbo.<table>; what freebcp printed.
    std::string freebcp(const std::string& table, const std::string& lines) {
        const std::string file = (folder.path() / "in.csv").string();
        std::ofstream(file, std::ios::binary) << lines;
        const std::string cmd = "LC_ALL=C.UTF-8 TDSVER=7.4 TDSPORT=" + std::to_string(server_->port()) +
                                " timeout 30 freebcp dbo." + table + " in '" + file +
                                "' -c -t , -S 127.0.0.1 -U sa -P Secret-1 -D testdb 2>&1";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            ::pclose(p);
        }
        return out;
    }

    // Every row, each as its columns' texts joined by "|".
    std::vector<std::string> rows(const std::string& select) {
        Answer a = ok(select);
        std::vector<std::string> out;
        const ResultSet& r = a.set();
        for (size_t i = 0; i < r.rows.size(); ++i) {
            std::string line;
            for (size_t c = 0; c < r.columns.size(); ++c) {
                // A bar goes between two columns, never before the first one.
                if (c) line += '|';
                line += r.at(i, c);
            }
            out.push_back(line);
        }
        return out;
    }

private:
    std::unique_ptr<wire::Server> server_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

TEST_F(FreebcpLoad, loads_a_file_and_the_rows_read_back_with_nulls_japanese_text_and_limits) {
    ok("CREATE TABLE bt (a int NOT NULL PRIMARY KEY, b varchar(10) NULL, c nvarchar(20) NULL,"
       " d decimal(38,10) NULL, e datetime NULL, f money NULL, g real NULL, h bit NULL, i ntext NULL,"
       " j smallint NULL DEFAULT (7))");
    // Row 2 leaves every column after a empty, so each of them loads as NULL except j, which takes
    // its default of 7; row 4 leaves i empty the same way.
    const std::string out = freebcp("bt",
                                    "1,abc,日本語テキスト,1.5,2024-01-02 03:04:05,12.34,1.5,1,長い本文,-3\n"
                                    "2,,,,,,,,,\n"
                                    "3,ｶﾅ,y,-1234567890123456789012345678.1234567890,1753-01-01,"
                                    "922337203685477.5807,0,0,x,32767\n"
                                    "4,z,z,9999999999999999999999999999.9999999999,9999-12-31 23:59:59.997,"
                                    "-922337203685477.5808,-2.5,0,,0\n");
    EXPECT_NE(out.find("4 rows copied"), std::string::npos) << out;
    // d reads back with ten decimals, e in the style 121 form with milliseconds, and f in style 2
    // with four decimals.
    const std::vector<std::string> expected{
        "1|abc|日本語テキスト|1.5000000000|2024-01-02 03:04:05.000|12.3400|1.5|1|長い本文|-3",
        "2|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|7",
        "3|ｶﾅ|y|-1234567890123456789012345678.1234567890|1753-01-01 00:00:00.000|922337203685477.5807|0|0|x|32767",
        "4|z|z|9999999999999999999999999999.9999999999|9999-12-31 23:59:59.997|-922337203685477.5808|-2.5|0|NULL|0",
    };
    EXPECT_EQ(rows("SELECT a, b, c, d, CONVERT(varchar(23), e, 121), CONVERT(varchar(30), f, 2), g, h, "
                   "CONVERT(nvarchar(20), i), j"
                   " FROM bt ORDER BY a"),
              expected);
}

TEST_F(FreebcpLoad, a_refused_row_stores_none_of_the_load) {
    ok("CREATE TABLE bk (a int NOT NULL PRIMARY KEY, b varchar(3) NOT NULL)");
    ok("INSERT INTO bk VALUES (1, 'old')");
    struct Case {
        const char* why;
        const char* lines;
        const char* message;
    };
    // Each case starts with a good row, so the check below shows that the refusal undid the whole
    // load, not just the bad row.
    const Case cases[] = {
        {"duplicate key", "5,new\n1,dup\n", "Violation of PRIMARY KEY constraint"},
        {"NULL into NOT NULL", "5,new\n6,\n", "Cannot insert the value NULL into column 'b'"},
    };
    for (const Case& c : cases) {
        const std::string out = freebcp("bk", c.lines);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.why << ": " << out;
        // After both cases only the row inserted before the loads remains.
        EXPECT_EQ(rows("SELECT a, b FROM bk ORDER BY a"), std::vector<std::string>{"1|old"}) << c.why;
    }
}

// freebcp cuts a long text to the column itself, so the server's refusal is
// shown on the engine.
TEST_F(FreebcpLoad, a_text_longer_than_its_column_is_refused) {
    ok("CREATE TABLE bk (a int NOT NULL PRIMARY KEY, b varchar(3) NOT NULL)");
    // INSERT BULK names the target first; the rows then follow through executeBulkLoad, in place
    // of a client's bulk-load message.
    ok("INSERT BULK bk (a int, b varchar(3))");
    BulkRows load;
    // The load declares b as varchar(4) while the table has varchar(3), so the four-character
    // 'long' fits the load's own shape and meets the table's limit.
    load.columns = {{"a", {SqlType::Int}}, {"b", {SqlType::VarChar, 4}}};
    load.rows = {{Value{int64_t(5)}, Value{std::string("new")}}, {Value{int64_t(6)}, Value{std::string("long")}}};
    RecordingSink sink;
    session->executeBulkLoad(load, sink);
    EXPECT_EQ(sink.answer.firstError(), 4815);
    // The first row fits, yet nothing is stored, so one refused row keeps the whole load out.
    EXPECT_TRUE(rows("SELECT a FROM bk").empty());
}

TEST_F(FreebcpLoad, fmtonly_describes_a_select_without_its_rows_and_changes_nothing) {
    ok("CREATE TABLE f (a int NOT NULL)");
    ok("INSERT INTO f VALUES (1)");
    // With FMTONLY on, the SELECT returns its columns with no rows, and the INSERT is not applied,
    // as the read-back below shows.
    Answer a = ok("SET FMTONLY ON SELECT * FROM f INSERT INTO f VALUES (2) SET FMTONLY OFF");
    ASSERT_EQ(a.sets.size(), 1u);
    EXPECT_EQ(a.set().columns.size(), 1u);
    EXPECT_TRUE(a.set().rows.empty());
    EXPECT_EQ(rows("SELECT a FROM f"), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace standin::testing
