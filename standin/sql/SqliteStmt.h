#pragma once
// RAII owners of a prepared SQLite statement and of a statement savepoint.
#include "engine/Types.h"

#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace standin::sql {

// SQLite refused a row for a UNIQUE / NOT NULL / other constraint.
struct ConstraintFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Stmt {
public:
    Stmt(sqlite3* db, const std::string& sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    sqlite3_stmt* get() const { return st_; }
    void bind(int idx, const Value& v);
    // true: a row is ready. Throws SqlError (function errors) or ConstraintFailure.
    bool step();
    void reset();
    int columnCount() const;

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void execSqlite(sqlite3* db, const std::string& sql);

class StatementSavepoint {
public:
    explicit StatementSavepoint(sqlite3* db);
    ~StatementSavepoint();
    StatementSavepoint(const StatementSavepoint&) = delete;
    StatementSavepoint& operator=(const StatementSavepoint&) = delete;
    void commit();

private:
    sqlite3* db_;
    bool open_ = true;
};

}  // namespace standin::sql
