#include "catalog/SqliteHandle.h"

#include "catalog/TsqlCollation.h"

#include <sqlite3.h>

#include <atomic>

namespace standin {

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {
[[noreturn]] void fail(sqlite3* db, int rc) { throw SqliteFailure(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)); }
}  // namespace

SqliteConnection openSqlite(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) fail(raw, rc);
    registerTsqlCollation(db.get());
    execSql(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
    return db;
}

void execSql(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string what = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw SqliteFailure(rc, what);
    }
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, int64_t v) {
    sqlite3_bind_int64(stmt_, index, v);
    return *this;
}
Statement& Statement::bind(int index, double v) {
    sqlite3_bind_double(stmt_, index, v);
    return *this;
}
Statement& Statement::bind(int index, std::string_view v) {
    sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}
Statement& Statement::bindBlob(int index, const std::vector<uint8_t>& v) {
    sqlite3_bind_blob(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}
Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

Statement& Statement::bindValue(int index, const Value& v) {
    if (auto i = std::get_if<int64_t>(&v.v)) return bind(index, *i);
    if (auto d = std::get_if<double>(&v.v)) return bind(index, *d);
    if (auto s = std::get_if<std::string>(&v.v)) return bind(index, *s);
    if (auto b = std::get_if<Bytes>(&v.v)) return bindBlob(index, b->data);
    return bindNull(index);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const std::string what = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw SqliteFailure(rc, what);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::real(int col) const { return sqlite3_column_double(stmt_, col); }
std::string Statement::text(int col) const {
    const auto* p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
}
std::vector<uint8_t> Statement::blob(int col) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, col));
    return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt_, col)) : std::vector<uint8_t>();
}
std::optional<int64_t> Statement::optInteger(int col) const {
    if (isNull(col)) return std::nullopt;
    return integer(col);
}
std::optional<std::string> Statement::optText(int col) const {
    if (isNull(col)) return std::nullopt;
    return text(col);
}

Savepoint::Savepoint(sqlite3* db) : db_(db) {
    static std::atomic<unsigned> counter{0};
    name_ = "catalog_sp" + std::to_string(++counter);
    execSql(db_, "SAVEPOINT " + name_);
}

Savepoint::~Savepoint() {
    if (done_) return;
    try {
        execSql(db_, "ROLLBACK TO " + name_ + "; RELEASE " + name_);
    } catch (...) {}
}

void Savepoint::commit() {
    execSql(db_, "RELEASE " + name_);
    done_ = true;
}

}  // namespace standin
