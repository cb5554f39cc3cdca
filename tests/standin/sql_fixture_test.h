/*
 * Test base that opens an engine over a temporary data folder, logs in to a test database and runs
 * SQL batches, collecting every reply callback into an Answer. RecordingSink implements ReplySink
 * by appending each callback to its Answer: a column list starts a new ResultSet and later rows
 * join the most recent one. EngineFixture::open makes the folder once, makes sure the database
 * exists through the catalogue, then opens the engine and a session. run and ok give each batch a
 * fresh sink, and TearDown releases the session and engine before removing the folder.
 */
#pragma once
// An engine over a temporary data folder and a sink that records one answer.
#include "catalog/Catalog.h"
#include "engine/Engine.h"
#include "sql/Values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace standin::testing {

struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<Value>> rows;
    // Row r, column c as text ("NULL" for NULL), in the style CONVERT(VARCHAR) gives.
    std::string at(size_t r, size_t c) const {
        // rows.at and columns.at throw std::out_of_range on a bad index, so an answer that is
        // shorter than a test expects fails the test instead of reading past the end.
        return sql::valueText(rows.at(r).at(c), columns.at(c).type,
                              columns.at(c).type.type == SqlType::DateTime ? 121 : 0);
    }
};

struct Answer {
    std::vector<ResultSet> sets;
    std::vector<Message> errors;
    std::vector<Message> infos;
    struct Done {
        bool countValid;
        uint64_t rows;
        bool error;
    };
    std::vector<Done> dones;
    std::vector<std::string> databaseChanges;
    std::vector<int32_t> returnStatuses;

    // Gives 0 when there is no error, so a test can compare the result with an expected error
    // number whatever happened.
    int firstError() const { return errors.empty() ? 0 : errors.front().number; }
    const ResultSet& set(size_t i = 0) const { return sets.at(i); }
};

class RecordingSink : public ReplySink {
public:
    Answer answer;
    void columns(const std::vector<ResultColumn>& cols) override { answer.sets.push_back({cols, {}}); }
    bool row(const std::vector<Value>& values) override {
        // Rows go to the last set, so the engine must send columns before any row of a result.
        answer.sets.back().rows.push_back(values);
        return true;
    }
    void info(const Message& m) override { answer.infos.push_back(m); }
    void error(const Message& m) override { answer.errors.push_back(m); }
    void done(bool countValid, uint64_t rows, bool error) override {
        answer.dones.push_back({countValid, rows, error});
    }
    void databaseChanged(const std::string& from, const std::string& to) override {
        // Both names are joined into one text, for example "master>testdb".
        answer.databaseChanges.push_back(from + ">" + to);
    }
    void returnStatus(int32_t s) override { answer.returnStatuses.push_back(s); }
};

class EngineFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Session> session;

    void SetUp() override { open(80); }

    void open(int compat) {
        // The session is released before the engine it came from, and both before a reopen, so
        // open can be called again with another compatibility level over the same folder and data.
        session.reset();
        engine.reset();
        // The folder is made only on the first open, so tables made before a reopen are still
        // there afterwards.
        if (dir.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "sqlexec-XXXXXX").string();
            // mkdtemp replaces the trailing XXXXXX in place; a failed ASSERT here returns from
            // open only.
            ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
            dir = tmpl;
        }
        {
            // The test database is made through the catalogue before the engine opens the folder.
            auto server = openServer(dir, "Secret-1");
            ASSERT_TRUE(server);
            // The database is created only when missing, so reopening the same folder does not
            // create it twice.
            if (!server->database("testdb")) server->createDatabase("testdb");
        }
        EngineOptions o;
        o.dataDir = dir;
        o.compatLevel = compat;
        o.saPassword = "Secret-1";
        std::string error;
        engine = openEngine(o, error);
        ASSERT_TRUE(engine) << error;
        Message failure;
        session = engine->login("sa", "Secret-1", "testdb", failure);
        ASSERT_TRUE(session) << failure.text;
    }

    void TearDown() override {
        session.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    Answer run(const std::string& sql) {
        // A new sink per batch keeps replies from earlier batches out of this answer.
        RecordingSink sink;
        session->executeBatch(sql, sink);
        return sink.answer;
    }

    // Runs and expects no error.
    Answer ok(const std::string& sql) {
        Answer a = run(sql);
        // The streamed message is built only when the expectation fails, so errors.front() is read
        // only when there is at least one error.
        EXPECT_TRUE(a.errors.empty()) << sql << "\n -> " << a.errors.front().number << " " << a.errors.front().text;
        return a;
    }
};

}  // namespace standin::testing
