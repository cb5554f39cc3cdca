/*
 * Declares the failure exception and policy, the owning connection type, and the statement and
 * savepoint wrappers. sqlite3 and sqlite3_stmt are only forward-declared, so code that includes
 * this header does not need sqlite3.h.
 */
#pragma once
// RAII owners for SQLite connections and statements, throwing on failure.
#include "types/Types.h"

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
    // The SQLite result code that caused the failure.
    int code;
    SqliteFailure(int c, const std::string& what) : std::runtime_error(what), code(c) {}
};

// How a statement reports SQLite's failures. The default throws SqliteFailure;
// the T-SQL executor answers with SQL Server's messages instead.
struct SqliteFailurePolicy {
    virtual ~SqliteFailurePolicy() = default;
    // Called with the connection just before a statement is prepared; the default does nothing.
    virtual void preparing(sqlite3* /*db*/) const {}
    // Overrides must throw or end the program: step has no return value after calling fail, and
    // constructors assume it leaves them.
    [[noreturn]] virtual void fail(int code, const std::string& message, std::string_view sql) const;
};
const SqliteFailurePolicy& throwSqliteFailure();

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens (creating) the file with the TSQL collation registered.
SqliteConnection openSqlite(const std::filesystem::path& file);
void execSql(sqlite3* db, const std::string& sql, const SqliteFailurePolicy& onFailure = throwSqliteFailure());

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql, const SqliteFailurePolicy& onFailure = throwSqliteFailure());
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, int64_t v);
    // Without this overload, a plain int argument would be ambiguous between the int64_t and
    // double versions.
    SqliteStatement& bind(int index, int v) { return bind(index, static_cast<int64_t>(v)); }
    SqliteStatement& bind(int index, double v);
    SqliteStatement& bind(int index, std::string_view v);
    // A string literal would otherwise convert equally well to std::string_view and std::string;
    // this overload routes it to the view.
    SqliteStatement& bind(int index, const char* v) { return bind(index, std::string_view(v)); }
    SqliteStatement& bind(int index, const std::string& v) { return bind(index, std::string_view(v)); }
    SqliteStatement& bindBlob(int index, const std::vector<uint8_t>& v);
    SqliteStatement& bindNull(int index);
    SqliteStatement& bindValue(int index, const Value& v);

    // true: a row is ready.
    bool step();
    // Steps to the end and discards any rows; meant for statements run only for their effect.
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
    int columnCount() const;
    // The handle stays owned by this object and is finalized with it.
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    // Held by reference, so the policy must outlive the statement.
    const SqliteFailurePolicy& onFailure_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs a savepoint: released on commit(), rolled back when destroyed otherwise.
class SqliteSavepoint {
public:
    explicit SqliteSavepoint(sqlite3* db, const SqliteFailurePolicy& onFailure = throwSqliteFailure());
    ~SqliteSavepoint();
    SqliteSavepoint(const SqliteSavepoint&) = delete;
    SqliteSavepoint& operator=(const SqliteSavepoint&) = delete;
    void commit();

private:
    sqlite3* db_;
    const SqliteFailurePolicy& onFailure_;
    std::string name_;
    bool done_ = false;
};

}  // namespace standin
