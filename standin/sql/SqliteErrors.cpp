/*
 * Turns SQLite failures met during a T-SQL statement into T-SQL errors, through one static policy
 * returned by tsqlFailures. Before each prepare, preparing clears any error a function left behind
 * and starts watching the handle for interrupts. fail then tests its cases in a fixed order: a
 * function's error, a constraint, an interrupt, integer overflow, and finally a logged message
 * 8180.
 */
#include "sql/SqliteErrors.h"

#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/Interrupt.h"

#include <sqlite3.h>

#include <cstdio>

namespace standin::sql {

namespace {
struct TsqlFailures : SqliteFailurePolicy {
    void preparing(sqlite3* db) const override {
        pendingFunctionError().reset();
        watchInterrupts(db);
    }

    [[noreturn]] void fail(int code, const std::string& message, std::string_view sql) const override {
        // A function's error is tested before SQLite's code. It is reset before the throw, so it
        // cannot be reported a second time.
        if (auto& p = pendingFunctionError()) {
            Message m = *p;
            p.reset();
            throw SqlError(m);
        }
        // The low byte reduces an extended result code to its primary code, so every kind of
        // constraint failure matches here.
        if ((code & 0xFF) == SQLITE_CONSTRAINT) throw ConstraintFailure(message);
        if (code == SQLITE_INTERRUPT) raise(3617, 25, 1, "");
        // SQLite's sum() of integers past 64 bits.
        if (message == "integer overflow") overflow("bigint");
        std::fprintf(stderr, "velvane-standin: sqlite: %s\n  in: %.*s\n", message.c_str(), static_cast<int>(sql.size()),
                     sql.data());
        raise(8180, 16, 1, "Statement(s) could not be prepared.");
    }
};
}  // namespace

const SqliteFailurePolicy& tsqlFailures() {
    static const TsqlFailures policy;
    return policy;
}

}  // namespace standin::sql
