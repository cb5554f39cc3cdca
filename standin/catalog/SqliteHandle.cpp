#include "catalog/SqliteHandle.h"

#include "catalog/StoredValue.h"
#include "catalog/TsqlCollation.h"

#include <sqlite3.h>

#include <atomic>

namespace standin {

// sqlite3_close_v2 defers the real close while statements on the connection are still unfinalized,
// so the connection may be released before its statements.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteFailurePolicy::fail(int code, const std::string& message, std::string_view) const {
    throw SqliteFailure(code, message);
}

const SqliteFailurePolicy& throwSqliteFailure() {
    // One function-local instance, created on first use, serves as the default policy argument
    // everywhere.
    static const SqliteFailurePolicy policy;
    return policy;
}

SqliteConnection openSqlite(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's per-connection locking, so one connection must not be used by two
    // threads at once.
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is owned before rc is checked because SQLite may allocate one even when opening
    // fails; the throw below then closes it.
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) throw SqliteFailure(rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    registerTsqlCollation(db.get());
    execSql(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
    return db;
}

void execSql(sqlite3* db, const std::string& sql, const SqliteFailurePolicy& onFailure) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer; with no buffer, the
        // generic text for the code is used.
        std::string what = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        onFailure.fail(rc, what, sql);
    }
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, const SqliteFailurePolicy& onFailure)
    : db_(db), onFailure_(onFailure) {
    onFailure_.preparing(db);
    // The explicit byte length means sql need not be NUL-terminated; with no tail pointer, any
    // text after the first statement is ignored.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        onFailure_.fail(rc, sqlite3_errmsg(db), sql);
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, int64_t v) {
    sqlite3_bind_int64(stmt_, index, v);
    return *this;
}
SqliteStatement& SqliteStatement::bind(int index, double v) {
    sqlite3_bind_double(stmt_, index, v);
    return *this;
}
SqliteStatement& SqliteStatement::bind(int index, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end right after the call;
    // bindBlob does the same.
    sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}
SqliteStatement& SqliteStatement::bindBlob(int index, const std::vector<uint8_t>& v) {
    sqlite3_bind_blob(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}
SqliteStatement& SqliteStatement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

SqliteStatement& SqliteStatement::bindValue(int index, const Value& v) {
    // Decimals are bound as doubles and DateTime as its storage text; an alternative matched by
    // none of the branches binds NULL.
    if (auto i = std::get_if<int64_t>(&v.v)) return bind(index, *i);
    if (auto d = std::get_if<double>(&v.v)) return bind(index, *d);
    if (auto s = std::get_if<std::string>(&v.v)) return bind(index, *s);
    if (auto b = std::get_if<Bytes>(&v.v)) return bindBlob(index, b->data);
    if (auto d = std::get_if<Decimal>(&v.v)) return bind(index, decimalToDouble(*d));
    if (auto t = std::get_if<DateTime>(&v.v)) return bind(index, storageText(*t));
    return bindNull(index);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is read before sqlite3_reset returns the statement to its start for reuse; fail
    // then leaves step by throwing.
    const std::string what = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    onFailure_.fail(rc, what, sqlite3_sql(stmt_));
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

void SqliteStatement::reset() {
    // Parameters are cleared to NULL as well, so every parameter must be bound again before the
    // next step.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
int64_t SqliteStatement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
double SqliteStatement::real(int col) const { return sqlite3_column_double(stmt_, col); }
std::string SqliteStatement::text(int col) const {
    const auto* p = sqlite3_column_text(stmt_, col);
    // sqlite3_column_bytes is called after sqlite3_column_text so that it measures the text form;
    // using the length keeps embedded NUL bytes, and a NULL column yields an empty string.
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
}
std::vector<uint8_t> SqliteStatement::blob(int col) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, col));
    return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt_, col)) : std::vector<uint8_t>();
}
std::optional<int64_t> SqliteStatement::optInteger(int col) const {
    if (isNull(col)) return std::nullopt;
    return integer(col);
}
std::optional<std::string> SqliteStatement::optText(int col) const {
    if (isNull(col)) return std::nullopt;
    return text(col);
}

SqliteSavepoint::SqliteSavepoint(sqlite3* db, const SqliteFailurePolicy& onFailure) : db_(db), onFailure_(onFailure) {
    static std::atomic<unsigned> counter{0};
    // The atomic counter gives every savepoint in the process a distinct name, sp1, sp2 and so on,
    // so nested savepoints never share one.
    name_ = "sp" + std::to_string(++counter);
    execSql(db_, "SAVEPOINT " + name_, onFailure_);
}

SqliteSavepoint::~SqliteSavepoint() {
    if (done_) return;
    try {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE follows to remove
        // it; any exception is swallowed because a destructor must not throw.
        execSql(db_, "ROLLBACK TO " + name_ + "; RELEASE " + name_);
    } catch (...) {}
}

void SqliteSavepoint::commit() {
    execSql(db_, "RELEASE " + name_, onFailure_);
    // done_ is set only after RELEASE succeeds; if RELEASE throws, the destructor still rolls
    // back.
    done_ = true;
}

}  // namespace standin
