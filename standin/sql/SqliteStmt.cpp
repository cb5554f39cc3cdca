/*
 * Owns a prepared SQLite statement (Stmt) and a statement savepoint (StatementSavepoint). Failures
 * are mapped in the same order as the failure policy: a function's error first, then a constraint,
 * an interrupt, and otherwise a logged message 8180. The savepoint is opened on construction and
 * released by commit. If it is destroyed without commit, it rolls back the statement's changes.
 */
#include "sql/SqliteStmt.h"

#include "engine/Interrupt.h"
#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/Values.h"

#include <sqlite3.h>

#include <cstdio>

namespace standin::sql {

namespace {
[[noreturn]] void internalError(sqlite3* db, const std::string& sql) {
    std::fprintf(stderr, "velvane-standin: sqlite: %s\n  in: %s\n", sqlite3_errmsg(db), sql.c_str());
    raise(8180, 16, 1, "Statement(s) could not be prepared.");
}
}  // namespace

Stmt::Stmt(sqlite3* db, const std::string& sql) : db_(db) {
    // Clears any stale function error first, so that a failing prepare reports only an error left
    // during this prepare.
    pendingFunctionError().reset();
    watchInterrupts(db);
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK) {
        // Finalizing a null pointer is a no-op in SQLite. Setting st_ to null leaves the object
        // holding no statement.
        sqlite3_finalize(st_);
        st_ = nullptr;
        if (auto& p = pendingFunctionError()) {
            Message m = *p;
            p.reset();
            throw SqlError(m);
        }
        internalError(db, sql);
    }
}

Stmt::~Stmt() { sqlite3_finalize(st_); }

void Stmt::bind(int idx, const Value& v) { bindValue(st_, idx, v, ColumnType{}); }

bool Stmt::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (auto& p = pendingFunctionError()) {
        Message m = *p;
        p.reset();
        // Resets the statement before throwing, so it can be stepped again later.
        sqlite3_reset(st_);
        throw SqlError(m);
    }
    // The message is copied before sqlite3_reset, since the reset can replace the connection's
    // error text.
    const std::string msg = sqlite3_errmsg(db_);
    sqlite3_reset(st_);
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) throw ConstraintFailure(msg);
    if (rc == SQLITE_INTERRUPT) raise(3617, 25, 1, "");
    std::fprintf(stderr, "velvane-standin: sqlite step: %s\n  in: %s\n", msg.c_str(), sqlite3_sql(st_));
    raise(8180, 16, 1, "Statement(s) could not be prepared.");
}

// Also clears the bindings, so a reused statement starts with every parameter NULL.
void Stmt::reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int Stmt::columnCount() const { return sqlite3_column_count(st_); }

void execSqlite(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "";
        sqlite3_free(err);
        std::fprintf(stderr, "velvane-standin: sqlite exec: %s\n  in: %s\n", m.c_str(), sql.c_str());
        raise(8180, 16, 1, "Statement(s) could not be prepared.");
    }
}

StatementSavepoint::StatementSavepoint(sqlite3* db) : db_(db) { execSqlite(db, "SAVEPOINT tsql_stmt"); }

// After commit, open_ is false and this destructor does nothing. Errors are ignored here because a
// destructor must not throw.
StatementSavepoint::~StatementSavepoint() {
    if (!open_) return;
    sqlite3_exec(db_, "ROLLBACK TO tsql_stmt", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "RELEASE tsql_stmt", nullptr, nullptr, nullptr);
}

void StatementSavepoint::commit() {
    execSqlite(db_, "RELEASE tsql_stmt");
    open_ = false;
}

}  // namespace standin::sql
