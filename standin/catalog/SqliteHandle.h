#pragma once
// RAII owners for SQLite connections and statements, throwing on failure.
#include "engine/Types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

struct SqliteFailure : std::runtime_error {
    int code;
    SqliteFailure(int c, const std::string& what) : std::runtime_error(what), code(c) {}
};

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens (creating) the file with the TSQL collation registered.
SqliteConnection openSqlite(const std::filesystem::path& file);
void execSql(sqlite3* db, const std::string& sql);

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t v);
    Statement& bind(int index, int v) { return bind(index, static_cast<int64_t>(v)); }
    Statement& bind(int index, double v);
    Statement& bind(int index, std::string_view v);
    Statement& bind(int index, const char* v) { return bind(index, std::string_view(v)); }
    Statement& bind(int index, const std::string& v) { return bind(index, std::string_view(v)); }
    Statement& bindBlob(int index, const std::vector<uint8_t>& v);
    Statement& bindNull(int index);
    Statement& bindValue(int index, const Value& v);

    // true: a row is ready.
    bool step();
    void run() {
        while (step()) {}
    }
    void reset();

    bool isNull(int col) const;
    int64_t integer(int col) const;
    double real(int col) const;
    std::string text(int col) const;
    std::vector<uint8_t> blob(int col) const;
    std::optional<int64_t> optInteger(int col) const;
    std::optional<std::string> optText(int col) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs a savepoint: released on commit(), rolled back when destroyed otherwise.
class Savepoint {
public:
    explicit Savepoint(sqlite3* db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void commit();

private:
    sqlite3* db_;
    std::string name_;
    bool done_ = false;
};

}  // namespace standin
