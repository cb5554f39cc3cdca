/*
 * Gives the wire tests an Engine whose answers are chosen by the batch text, so connection
 * behaviour can be checked without a real database. FakeEngine::login checks the user, password
 * and database, and hands out FakeSessions that share its FakeStats by reference. The tests read
 * those counters from their own thread while the connection's thread writes them. Each session
 * keeps its current database name, which only the "use demo" batch changes.
 */
#pragma once
// A scripted engine for the wire tests: the batch text names the answer.
#include "engine/Engine.h"

#include <atomic>
#include <mutex>
#include <string>

namespace wiretest {

using namespace standin;

struct FakeStats {
    // Atomic because the connection's thread increments it while the test thread reads it.
    std::atomic<int> rowsRefused{0};  // row() returned false
    std::atomic<int> batches{0};
    // Guards lastPassword, the only field that is not atomic.
    std::mutex mutex;
    std::string lastPassword;
};

class FakeSession : public Session {
public:
    FakeSession(FakeStats& stats, std::string db) : stats_(stats), db_(std::move(db)) {}

    void executeBatch(std::string_view sql, ReplySink& sink) override {
        ++stats_.batches;
        std::string text(sql);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (text == "two") {
            sink.columns({{"a", {SqlType::Int}, false}, {"b", {SqlType::NVarChar, 10}, true}});
            sink.row({Value{int64_t(1)}, Value{std::string("一")}});
            sink.row({Value{int64_t(2)}, Value::null()});
            sink.done(true, 2, false);
            sink.columns({{"c", {SqlType::VarChar, 20}, true}});
            sink.row({Value{std::string("日本語")}});
            sink.done(true, 1, false);
        } else if (text == "fail") {
            sink.error(Message{208, 1, 16, "Invalid object name 'nosuch'.", "", 1});
            sink.done(false, 0, true);
        } else if (text.rfind("many ", 0) == 0) {
            // The count follows "many ", and a count that is not a number makes std::stol throw
            // std::invalid_argument out of executeBatch.
            const long n = std::stol(text.substr(5));
            sink.columns({{"n", {SqlType::Int}, false}, {"s", {SqlType::VarChar, 30}, true}});
            long i = 0;
            for (; i < n; ++i)
                if (!sink.row({Value{int64_t(i)}, Value{std::string("row number ") + std::to_string(i)}})) {
                    ++stats_.rowsRefused;
                    break;
                }
            // i counts the rows accepted before any refusal; for "many 3" with no refusal the done
            // reports 3.
            sink.done(true, uint64_t(i), false);
        } else if (text == "use demo") {
            // The change is reported before db_ is updated, so "from" carries the old name.
            sink.databaseChanged(db_, "demo");
            db_ = "demo";
            sink.done(false, 0, false);
        } else if (text == "throw") {
            throw std::runtime_error("engine fault");
        } else {
            sink.columns({{"text", {SqlType::NVarChar, 4000}, true, false, true}});
            sink.row({Value{text}});
            sink.done(true, 1, false);
        }
    }

    void executeWithParams(std::string_view sql, std::vector<Param> params, ReplySink& sink) override {
        sink.columns({{"sql", {SqlType::NVarChar, 4000}, true},
                      {"name", {SqlType::NVarChar, 128}, true},
                      {"type", {SqlType::NVarChar, 30}, true},
                      {"value", {SqlType::NVarChar, 4000}, true}});
        for (const auto& p : params) {
            // NULL stays "NULL" because no alternative matches. A Decimal prints as unscaled value
            // then scale, so -12345 at scale 2 gives "-12345e-2".
            std::string value = "NULL";
            if (const auto* i = std::get_if<int64_t>(&p.value.v)) value = std::to_string(*i);
            if (const auto* s = std::get_if<std::string>(&p.value.v)) value = *s;
            if (const auto* d = std::get_if<Decimal>(&p.value.v))
                value = std::to_string(int64_t(d->unscaled)) + "e-" + std::to_string(d->scale);
            if (const auto* f = std::get_if<double>(&p.value.v)) value = std::to_string(*f);
            if (const auto* dt = std::get_if<DateTime>(&p.value.v))
                value = std::to_string(dt->days) + "d" + std::to_string(dt->ticks) + "t";
            sink.row({Value{std::string(sql)}, Value{p.name}, Value{typeName(p.type.type)}, Value{value}});
        }
        sink.done(true, params.size(), false);
    }

    void executeProcedure(std::string_view name, const std::vector<Param>& params, ReplySink& sink) override {
        sink.columns({{"proc", {SqlType::VarChar, 128}, true}, {"params", {SqlType::Int}, true}});
        sink.row({Value{std::string(name)}, Value{int64_t(params.size())}});
        sink.done(true, 1, false);
        // The return status follows the done of the single row.
        sink.returnStatus(7);
    }

    void executeBulkLoad(const BulkRows& rows, ReplySink& sink) override { sink.done(true, rows.rows.size(), false); }

    std::string database() const override { return db_; }
    std::string login() const override { return "sa"; }

private:
    FakeStats& stats_;
    std::string db_;
};

class FakeEngine : public Engine {
public:
    std::unique_ptr<Session> login(const std::string& user, const std::string& password, const std::string& database,
                                   Message& failure) override {
        {
            std::lock_guard lock(stats.mutex);
            // The password is recorded before any check, so refused attempts are seen too.
            stats.lastPassword = password;
        }
        if (user != "sa" || password != "s3cret!") {
            failure = Message{18456, 1, 14, "Login failed for user '" + user + "'.", "", 1};
            return nullptr;
        }
        // An empty name means master; only master and demo are accepted.
        if (!database.empty() && database != "master" && database != "demo") {
            failure = Message{
                4060, 1, 11, "Cannot open database \"" + database + "\" requested by the login. The login failed.",
                "",   1};
            return nullptr;
        }
        return std::make_unique<FakeSession>(stats, database.empty() ? "master" : database);
    }
    void seedDemo() override {}

    FakeStats stats;
};

}  // namespace wiretest
