// The stand-in under a soak: 50 sessions for 5 minutes, each running a mix of
// lists, searches, inserts, updates, deletes, cancels and disconnects, every
// answer checked against what the session knows it wrote. The server's
// resident memory at the end may be at most 10 % over its memory after the
// first minute, and every session must get answers throughout.
//   standin_soak_bench [SECONDS [SESSIONS]]   (300 and 50 by default)
// With fewer than 120 seconds the first-minute mark is a fifth of the run.
#include "BenchSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using bench::Clock;

std::atomic<bool> stopping{false};
std::atomic<long> statements{0};
std::atomic<long> failures{0};
std::mutex reportMutex;

void fail(int session, const std::string& what) {
    const long n = ++failures;
    std::lock_guard lock(reportMutex);
    if (n <= 20) std::fprintf(stderr, "session %d: %s\n", session, what.c_str());
}

// Resident memory of another process, in MB.
double residentMb(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Every row of the result as text cells joined by '|'; nullopt when the
// statement failed.
std::optional<std::vector<std::string>> rows(const bench::Odbc& odbc, const std::string& sql) {
    bench::Stmt stmt(odbc);
    ++statements;
    if (!stmt.run(sql)) return std::nullopt;
    std::vector<std::string> out;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.get(), &columns);
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt.get());
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return std::nullopt;
        std::string row;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            char cell[256];
            SQLLEN indicator = 0;
            SQLGetData(stmt.get(), c, SQL_C_CHAR, cell, sizeof cell, &indicator);
            if (c > 1) row += '|';
            row += indicator == SQL_NULL_DATA ? "NULL" : std::string(cell);
        }
        out.push_back(row);
    }
    return out;
}

// Rows changed by a statement without a result; -1 when it failed.
long changed(const bench::Odbc& odbc, const std::string& sql) {
    bench::Stmt stmt(odbc);
    ++statements;
    if (!stmt.run(sql)) return -1;
    SQLLEN count = -1;
    SQLRowCount(stmt.get(), &count);
    return long(count);
}

struct SessionLog {
    long answers = 0;
    double longestWait = 0;  // seconds between two answers
    long answersLastQuarter = 0;
};

class Session {
public:
    Session(int id, std::string connect, std::vector<std::string> tables, SessionLog& log)
        : id_(id), connect_(std::move(connect)), tables_(std::move(tables)), log_(log), random_(unsigned(id) * 7919u) {}

    void run(Clock::time_point lastQuarter) {
        odbc_ = std::make_unique<bench::Odbc>(connect_);
        if (!odbc_->connected()) fail(id_, "could not log in");
        auto last = Clock::now();
        while (!stopping) {
            step();
            const auto now = Clock::now();
            log_.longestWait = std::max(log_.longestWait, std::chrono::duration<double>(now - last).count());
            last = now;
            ++log_.answers;
            if (now >= lastQuarter) ++log_.answersLastQuarter;
        }
        odbc_.reset();
    }

private:
    std::string key(int seq) const { return std::to_string(id_) + ", " + std::to_string(seq); }

    void step() {
        switch (std::uniform_int_distribution<int>(0, 19)(random_)) {
            case 0:
            case 1:
            case 2:
            case 3:
                list();
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                search();
                break;
            case 8:
            case 9:
            case 10:
            case 11:
                insert();
                break;
            case 12:
            case 13:
            case 14:
                update();
                break;
            case 15:
            case 16:
                remove();
                break;
            case 17:
                cancel();
                break;
            default:
                reconnect();
                break;
        }
    }

    // The object list the main screen reads: the same user tables every time.
    void list() {
        const auto got = rows(*odbc_,
                              "SELECT u.name, o.name FROM sysobjects o INNER JOIN sysusers u ON o.uid = u.uid "
                              "WHERE o.xtype = 'U' ORDER BY u.name, o.name");
        if (!got) return fail(id_, "list failed");
        std::vector<std::string> names;
        for (const auto& r : *got) names.push_back(r.substr(r.find('|') + 1));
        if (names != tables_) fail(id_, "list gave " + std::to_string(names.size()) + " tables");
    }

    // A search of the session's own rows, as the data search screen runs one.
    void search() {
        const auto got = rows(*odbc_, "SELECT seq, val FROM dbo.soak WHERE sess = " + std::to_string(id_) +
                                          " AND val LIKE 'v%' ORDER BY seq");
        if (!got) return fail(id_, "search failed");
        std::vector<std::string> expected;
        for (const auto& [seq, val] : mine_) expected.push_back(std::to_string(seq) + "|" + val);
        if (*got != expected)
            fail(id_, "search gave " + std::to_string(got->size()) + " rows, " + std::to_string(expected.size()) +
                          " expected");
    }

    void insert() {
        // The session's rows stay few: the soak measures leaks, not a growing table.
        if (mine_.size() >= 40) return remove();
        const int seq = next_++;
        const std::string val = "v" + std::to_string(seq);
        if (changed(*odbc_, "INSERT INTO dbo.soak VALUES (" + key(seq) + ", '" + val + "')") != 1)
            return fail(id_, "insert failed");
        mine_[seq] = val;
    }

    void update() {
        if (mine_.empty()) return insert();
        auto it = std::next(mine_.begin(), std::uniform_int_distribution<long>(0, long(mine_.size()) - 1)(random_));
        const std::string val = "v" + std::to_string(it->first) + "u" + std::to_string(++updates_);
        if (changed(*odbc_, "UPDATE dbo.soak SET val = '" + val + "' WHERE sess = " + std::to_string(id_) +
                                " AND seq = " + std::to_string(it->first)) != 1)
            return fail(id_, "update failed");
        it->second = val;
    }

    void remove() {
        if (mine_.empty()) return insert();
        const int seq = mine_.begin()->first;
        if (changed(*odbc_, "DELETE FROM dbo.soak WHERE sess = " + std::to_string(id_) +
                                " AND seq = " + std::to_string(seq)) != 1)
            return fail(id_, "delete failed");
        mine_.erase(seq);
    }

    // A query that would run for minutes, cancelled from another thread as
    // the console's Stop does; the session answers at once afterwards.
    void cancel() {
        bool fetched = false;
        {
            bench::Stmt stmt(*odbc_);
            std::atomic<bool> back{false};
            // Until the query is back: a cancel that comes before it started would be lost.
            std::thread stopper([&] {
                while (!back) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    SQLCancel(stmt.get());
                }
            });
            ++statements;
            const bool finished = stmt.run(
                "SELECT COUNT(*) FROM dbo.digit a, dbo.digit b, dbo.digit c, dbo.digit d, dbo.digit e, dbo.digit f, "
                "dbo.digit g, dbo.digit h, dbo.digit i");
            back = true;
            stopper.join();
            if (finished) fetched = SQL_SUCCEEDED(SQLFetch(stmt.get()));
        }
        if (fetched) fail(id_, "a cancelled query ran to its end");
        const auto one = rows(*odbc_, "SELECT 1");
        if (!one || *one != std::vector<std::string>{"1"}) fail(id_, "no answer after a cancel");
    }

    // The session goes away and logs in again; its rows are still there.
    void reconnect() {
        odbc_.reset();
        odbc_ = std::make_unique<bench::Odbc>(connect_);
        if (!odbc_->connected()) return fail(id_, "could not log in again");
        search();
    }

    int id_;
    std::string connect_;
    std::vector<std::string> tables_;
    SessionLog& log_;
    std::mt19937 random_;
    std::unique_ptr<bench::Odbc> odbc_;
    std::map<int, std::string> mine_;
    int next_ = 1;
    long updates_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int sessions = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 60) : 50;
    const int firstMark = seconds >= 120 ? 60 : seconds / 5;

    StandinOptions options;
    StandinProcess server(options);
    if (!server.isRunning()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    const std::string connect = server.connectionString(QStringLiteral("msdb")).toStdString();
    std::vector<std::string> tables;
    {
        bench::Odbc setup(connect);
        std::string digits = "CREATE TABLE dbo.digit (n int NOT NULL)";
        for (int i = 0; i < 10; ++i) digits += " INSERT INTO dbo.digit VALUES (" + std::to_string(i) + ")";
        bool made = false;
        {
            // Freed before the next statement: a batch's pending results keep the link busy.
            bench::Stmt soak(setup);
            bench::Stmt digit(setup);
            made = soak.run(
                       "CREATE TABLE dbo.soak (sess int NOT NULL, seq int NOT NULL, val varchar(40) NULL, "
                       "PRIMARY KEY (sess, seq))") &&
                   digit.run(digits);
        }
        if (!made) {
            std::puts("could not make the tables");
            return 1;
        }
        const auto names = rows(setup,
                                "SELECT u.name, o.name FROM sysobjects o INNER JOIN sysusers u ON o.uid = u.uid "
                                "WHERE o.xtype = 'U' ORDER BY u.name, o.name");
        if (!names || names->size() < 2) {
            std::printf("the tables are not listed (%s)\n", names ? std::to_string(names->size()).c_str() : "failed");
            return 1;
        }
        for (const auto& r : *names) tables.push_back(r.substr(r.find('|') + 1));
    }
    statements = 0;

    const auto t0 = Clock::now();
    const auto lastQuarter = t0 + std::chrono::seconds(seconds * 3 / 4);
    std::vector<SessionLog> logs(static_cast<size_t>(sessions));
    std::vector<std::thread> threads;
    for (int i = 0; i < sessions; ++i)
        threads.emplace_back([&, i] { Session(i + 1, connect, tables, logs[size_t(i)]).run(lastQuarter); });

    std::this_thread::sleep_for(std::chrono::seconds(firstMark));
    const double firstMb = residentMb(server.processId());
    std::printf("after %d s: %.1f MB resident, %ld statements\n", firstMark, firstMb, statements.load());
    std::fflush(stdout);
    std::this_thread::sleep_until(t0 + std::chrono::seconds(seconds));
    const double endMb = residentMb(server.processId());
    stopping = true;
    for (auto& t : threads) t.join();
    const double elapsed = bench::secondsSince(t0);

    long fewest = -1, fewestLate = -1;
    double longest = 0;
    for (const SessionLog& log : logs) {
        fewest = fewest < 0 ? log.answers : std::min(fewest, log.answers);
        fewestLate = fewestLate < 0 ? log.answersLastQuarter : std::min(fewestLate, log.answersLastQuarter);
        longest = std::max(longest, log.longestWait);
    }
    // Starved: a session that got no answer in the last quarter of the run,
    // or waited a tenth of the run for one.
    const bool starved = fewestLate == 0 || longest > seconds / 10.0;
    std::printf("%d sessions, %.0f s: %ld statements, %ld failures\n", sessions, elapsed, statements.load(),
                failures.load());
    std::printf("answers per session: fewest %ld (%ld in the last quarter), longest wait %.2f s%s\n", fewest,
                fewestLate, longest, starved ? " STARVED" : "");
    std::printf("stand-in resident memory: %.1f MB after %d s, %.1f MB at the end\n", firstMb, firstMark, endMb);
    const double ratio = firstMb > 0 ? endMb / firstMb : 0.0;
    std::printf("ratio %.2f\n", ratio);
    return failures == 0 && !starved && ratio <= 1.10 ? 0 : 1;
}
