#pragma once
// Fixtures of the stand-in's own tests: a temporary data folder, a catalogue
// over it, an engine with a recording sink.
#include "catalog/Catalog.h"
#include "catalog/SqliteHandle.h"
#include "engine/Engine.h"
#include "sql/Values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace standin::testing {

// A fresh folder under the temporary directory, removed with everything in it.
class TempDataFolder {
public:
    TempDataFolder() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable buffer
        // of its final length; afterwards the string holds the created path.
        std::string tmpl = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = tmpl;
    }
    ~TempDataFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted so that only one object ever removes the folder.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // db_ points at a database the server owns, so it stays valid only until server_ is reset.
        server_ = openServer(folder_.path(), "Secret#1");
        db_ = &server_->createDatabase("shop");
    }
    // The server is closed here, so it is gone before folder_ is destroyed and the folder removed.
    void TearDown() override { server_.reset(); }

    // First column of the first row as text, empty when there is none.
    std::string scalar(const std::string& sql) {
        SqliteStatement st(db_->handle(), sql);
        return st.step() ? st.text(0) : std::string();
    }
    int64_t number(const std::string& sql) {
        SqliteStatement st(db_->handle(), sql);
        // -1 stands for "no row", so a query whose real answer is -1 cannot be told apart from an
        // empty one.
        return st.step() ? st.integer(0) : -1;
    }
    std::vector<std::string> column(const std::string& sql) {
        SqliteStatement st(db_->handle(), sql);
        std::vector<std::string> out;
        while (st.step()) out.push_back(st.text(0));
        return out;
    }
    int32_t idOf(const std::string& name) {
        // The lookup is in schema dbo, and 0 means no object was found.
        auto ref = db_->findObject("", name, "dbo");
        return ref ? ref->id : 0;
    }

    static ColumnDef col(const std::string& name, SqlType type, int32_t length = 0, bool nullable = true) {
        ColumnDef c;
        c.name = name;
        c.type.type = type;
        c.type.length = length;
        c.nullable = nullable;
        return c;
    }
    static ConstraintDef key(ConstraintKind kind, std::vector<std::string> cols, std::string name = "") {
        ConstraintDef c;
        c.kind = kind;
        c.name = std::move(name);
        // Only primary keys are marked clustered, and each column is added with its second field
        // false.
        c.clustered = kind == ConstraintKind::PrimaryKey;
        for (auto& n : cols) c.columns.push_back({n, false});
        return c;
    }

    // Declared first so it is destroyed last, after server_.
    TempDataFolder folder_;
    std::unique_ptr<Server> server_;
    Database* db_ = nullptr;
};

// The number of the SqlError the statement throws, 0 when none.
template <class F>
int32_t errorNumber(F&& f) {
    try {
        // Only SqlError is caught; any other exception propagates, and a call that returns
        // normally gives 0.
        f();
    } catch (const SqlError& e) { return e.msg.number; }
    return 0;
}

struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<Value>> rows;
    // Row r, column c as text ("NULL" for NULL), in the style CONVERT(VARCHAR) gives.
    std::string at(size_t r, size_t c) const {
        // rows.at and columns.at throw std::out_of_range for an index past the end.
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

    int firstError() const { return errors.empty() ? 0 : errors.front().number; }
    const ResultSet& set(size_t i = 0) const { return sets.at(i); }
};

class RecordingSink : public ReplySink {
public:
    Answer answer;
    // Each column list opens a new set, and the rows that follow go to the latest one.
    void columns(const std::vector<ResultColumn>& cols) override { answer.sets.push_back({cols, {}}); }
    bool row(const std::vector<Value>& values) override {
        answer.sets.back().rows.push_back(values);
        // Always accepting, so the engine is never asked to stop sending rows.
        return true;
    }
    void info(const Message& m) override { answer.infos.push_back(m); }
    void error(const Message& m) override { answer.errors.push_back(m); }
    void done(bool countValid, uint64_t rows, bool error) override {
        answer.dones.push_back({countValid, rows, error});
    }
    void databaseChanged(const std::string& from, const std::string& to) override {
        // A switch from testdb to master is stored as "testdb>master".
        answer.databaseChanges.push_back(from + ">" + to);
    }
    void returnStatus(int32_t s) override { answer.returnStatuses.push_back(s); }
};

class EngineFixture : public ::testing::Test {
protected:
    TempDataFolder folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Session> session;

    void SetUp() override { open(80); }

    void open(int compat) {
        // The session goes before the engine, the reverse of their creation, so open can be called
        // again mid-test to reopen the folder at another compatibility level.
        session.reset();
        engine.reset();
        {
            // The test database is made through the catalogue before the engine opens the folder.
            auto server = openServer(folder.path(), "Secret-1");
            ASSERT_TRUE(server);
            // The folder persists across reopenings, so testdb is created only when it is missing.
            if (!server->database("testdb")) server->createDatabase("testdb");
        }
        // The catalogue server was destroyed at the closing brace above, before the engine opens
        // the same folder.
        EngineOptions o;
        o.dataDir = folder.path();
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
    }

    Answer run(const std::string& sql) {
        // A fresh sink for each call, so every Answer holds only this batch's events.
        RecordingSink sink;
        session->executeBatch(sql, sink);
        return sink.answer;
    }

    // Runs and expects no error.
    Answer ok(const std::string& sql) {
        Answer a = run(sql);
        // The streamed text is evaluated only when the expectation fails, so errors.front() is
        // reached only when the list is non-empty.
        EXPECT_TRUE(a.errors.empty()) << sql << "\n -> " << a.errors.front().number << " " << a.errors.front().text;
        return a;
    }
};

}  // namespace standin::testing
