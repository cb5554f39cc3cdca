// openEngine: logins and sessions over the catalogue's Server, one request
// at a time under the server lock.
#include "engine/Engine.h"

#include "catalog/Catalog.h"
#include "seed/DemoSeed.h"
#include "sql/Errors.h"
#include "sql/Executor.h"
#include "sql/Interrupt.h"
#include "sql/Lexer.h"
#include "sql/Parser.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace standin {

namespace {
// Session ids come from this counter, which is shared by every engine in the process. It starts at
// 51 and is incremented atomically for each login that succeeds.
std::atomic<int> nextSpid{51};

// Discards everything: the seed runs its texts without a client.
class NullSink : public ReplySink {
public:
    // Keeps only the first error, which seedDemo throws as a SqlError once the text has run.
    std::optional<Message> failure;
    void columns(const std::vector<ResultColumn>&) override {}
    bool row(const std::vector<Value>&) override { return true; }
    void info(const Message&) override {}
    void error(const Message& m) override {
        if (!failure) failure = m;
    }
    void done(bool, uint64_t, bool) override {}
    void databaseChanged(const std::string&, const std::string&) override {}
    void returnStatus(int32_t) override {}
};

// Waits for the server's turn while listening to the client: a request queued
// behind another session's long statement is still cancelled at once. False
// when the client asked to stop first; the request then does nothing.
bool takeTurn(std::mutex& lock, ReplySink& sink, std::unique_lock<std::mutex>& turn) {
    // Polls with try_lock every 2 ms rather than blocking, and checks stopRequested at most every
    // 20 ms. On true, the caller owns the server lock through turn until turn is destroyed. On
    // false, no lock is held.
    turn = std::unique_lock<std::mutex>(lock, std::try_to_lock);
    auto nextLook = std::chrono::steady_clock::now();
    while (!turn.owns_lock()) {
        if (std::chrono::steady_clock::now() >= nextLook) {
            if (sink.stopRequested()) return false;
            nextLook = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        turn = std::unique_lock<std::mutex>(lock, std::try_to_lock);
    }
    return true;
}

class SessionImpl : public Session {
public:
    SessionImpl(Server& server, sql::SessionState state) : server_(server), state_(std::move(state)) {}

    ~SessionImpl() override {
        // Takes the server lock directly rather than through takeTurn, since there is no sink to
        // poll. The ROLLBACK runs only while the session's database still exists.
        if (state_.tranCount > 0) {
            // An open transaction of a session that goes away is rolled back.
            std::lock_guard<std::mutex> g(server_.lock());
            if (Database* d = server_.database(state_.database)) {
                NullSink sink;
                sql::Executor(state_, sink).runBatch("ROLLBACK");
                (void)d;
            }
        }
    }

    void executeBatch(std::string_view sql, ReplySink& sink) override {
        std::unique_lock<std::mutex> turn;
        if (!takeTurn(server_.lock(), sink, turn)) return;
        InterruptScope interrupt(sink);
        // Variables are cleared for each request, so a batch never sees values that an earlier
        // request declared or passed.
        state_.variables.clear();
        sql::Executor(state_, sink).runBatch(sql);
    }

    void executeWithParams(std::string_view sql, std::vector<Param> params, ReplySink& sink) override {
        std::unique_lock<std::mutex> turn;
        if (!takeTurn(server_.lock(), sink, turn)) return;
        InterruptScope interrupt(sink);
        state_.variables.clear();
        // Each parameter becomes a variable under its ASCII-uppercased name.
        for (auto& p : params) {
            sql::Variable v;
            v.type = p.type;
            v.value = std::move(p.value);
            state_.variables[upperAscii(p.name)] = std::move(v);
        }
        // A prepared statement comes again and again with new values: its
        // text is parsed once.
        if (sql != parsedSql_) {
            // The cache holds one text. parsed_ is replaced and parsedSql_ set only after a parse
            // succeeds. On a parse error the cache is emptied, so the next call parses again, and
            // the text is run as an ordinary batch instead.
            try {
                parsed_ = sql::parseBatch(sql);
                parsedSql_ = sql;
            } catch (const SqlError&) {
                parsedSql_.clear();
                sql::Executor(state_, sink).runBatch(sql);
                return;
            }
        }
        // parsed_ here always matches sql, either freshly parsed or reused from an earlier call
        // with the same text.
        sql::Executor(state_, sink).runStatements(parsed_);
    }

    void executeProcedure(std::string_view name, const std::vector<Param>& params, ReplySink& sink) override {
        std::unique_lock<std::mutex> turn;
        if (!takeTurn(server_.lock(), sink, turn)) return;
        InterruptScope interrupt(sink);
        state_.variables.clear();
        sql::Executor(state_, sink).runProcedure(std::string(name), params);
    }

    void executeBulkLoad(const BulkRows& rows, ReplySink& sink) override {
        std::unique_lock<std::mutex> turn;
        if (!takeTurn(server_.lock(), sink, turn)) return;
        InterruptScope interrupt(sink);
        state_.variables.clear();
        sql::Executor(state_, sink).runBulkLoad(rows);
    }

    std::string database() const override { return state_.database; }
    std::string login() const override { return state_.login; }

private:
    Server& server_;
    sql::SessionState state_;
    std::string parsedSql_;
    std::vector<sql::StmtPtr> parsed_;
};

class EngineImpl : public Engine {
public:
    EngineImpl(std::unique_ptr<Server> server, EngineOptions options)
        : server_(std::move(server)), options_(std::move(options)) {}

    std::unique_ptr<Session> login(const std::string& user, const std::string& password, const std::string& database,
                                   Message& failure) override {
        // The whole login runs under the server lock, so it never interleaves with a request.
        std::lock_guard<std::mutex> g(server_->lock());
        if (!server_->checkLogin(user, password)) {
            failure = sql::makeMessage(18456, 14, 1, "Login failed for user '" + user + "'.");
            return nullptr;
        }
        // An empty database request falls back to the login's default database, then to master
        // when that is empty too.
        std::string dbName = database.empty() ? server_->defaultDatabase(user) : database;
        if (dbName.empty()) dbName = "master";
        Database* db = server_->database(dbName);
        std::optional<std::string> dbUser = db ? db->userOfLogin(user) : std::nullopt;
        // Error 4060 covers both a missing database and a database that maps no user to this
        // login.
        if (!db || !dbUser) {
            failure = sql::makeMessage(
                4060, 11, 1, "Cannot open database \"" + dbName + "\" requested by the login. The login failed.");
            return nullptr;
        }
        sql::SessionState st;
        st.server = server_.get();
        st.login = user;
        st.user = *dbUser;
        st.database = db->name();
        st.databaseUse = server_->useDatabase(db->name());
        st.compatLevel = options_.compatLevel;
        // The spid is taken only here, after every check has passed, so refused logins use no
        // number.
        st.spid = nextSpid++;
        return std::make_unique<SessionImpl>(*server_, std::move(st));
    }

    void seedDemo() override {
        // The server lock is held for the entire seed, across every text that the callback runs.
        std::lock_guard<std::mutex> g(server_->lock());
        // Each text runs in a fresh state as sa, mapped to dbo, in demo. The first error any
        // statement reports is thrown out of the callback as a SqlError.
        seedDemoDatabase(*server_, [this](std::string_view text) {
            sql::SessionState st;
            st.server = server_.get();
            st.login = "sa";
            st.user = "dbo";
            st.database = "demo";
            st.compatLevel = options_.compatLevel;
            NullSink sink;
            sql::Executor(st, sink).runBatch(text);
            if (sink.failure) throw SqlError(*sink.failure);
        });
    }

private:
    std::unique_ptr<Server> server_;
    EngineOptions options_;
};
}  // namespace

std::unique_ptr<Engine> openEngine(const EngineOptions& options, std::string& error) {
    // Exceptions from opening the data folder become the error text, and a null server gets a
    // fixed message. Either way the result is nullptr.
    try {
        auto server = openServer(options.dataDir, options.saPassword);
        if (!server) {
            error = "cannot open the data folder";
            return nullptr;
        }
        return std::make_unique<EngineImpl>(std::move(server), options);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace standin
