#pragma once
// Stopping the request that runs on this thread when its client cancels.
// SQLite asks now and then, from inside a long statement, whether the request
// of the thread that steps it is to stop; other sessions are never touched.
#include <chrono>

struct sqlite3;

namespace standin {

class ReplySink;

// While it lives, statements stepped on this thread stop (SQLite answers
// SQLITE_INTERRUPT) once the sink says the client asked to stop.
class InterruptScope {
public:
    explicit InterruptScope(ReplySink& sink);
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

    bool stopNow();

private:
    ReplySink& sink_;
    InterruptScope* outer_;
    std::chrono::steady_clock::time_point nextLook_;
    bool stopped_ = false;
};

// Lets the statements of db ask the scope of the thread that steps them.
void watchInterrupts(sqlite3* db);

// For work done between SQLite statements (a loop of short statements, a
// WHILE of the batch, rows written one by one): SQLite's own question comes
// only from inside one long statement. Throws the cancel's error (3617) once
// the client of this thread's request asked to stop.
void stopIfCancelled();

}  // namespace standin
