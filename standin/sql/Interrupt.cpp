/*
 * Links each SQLite connection's progress callback to the innermost InterruptScope of the thread
 * that steps it. Scopes nest: constructing one makes it current and remembers the previous one in
 * outer_, and destroying it restores that one, so scopes must end in reverse order of creation.
 * stopNow asks the sink at most once per kLookEvery and keeps a yes once it gets one.
 */
#include "sql/Interrupt.h"

#include "sql/Errors.h"
#include "types/Reply.h"

#include <sqlite3.h>

namespace standin {

namespace {

thread_local InterruptScope* current = nullptr;

// Virtual machine steps between two looks at the clock.
constexpr int kStepsPerLook = 10000;
// Looks at the socket at most this often.
constexpr std::chrono::milliseconds kLookEvery{20};

// A nonzero return makes SQLite abandon the running statement. With no scope on this thread,
// statements are never interrupted.
int onProgress(void*) { return current && current->stopNow() ? 1 : 0; }

}  // namespace

InterruptScope::InterruptScope(ReplySink& sink) : sink_(sink), outer_(current) {
    nextLook_ = std::chrono::steady_clock::now() + kLookEvery;
    current = this;
}

InterruptScope::~InterruptScope() { current = outer_; }

bool InterruptScope::stopNow() {
    if (stopped_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return false;
    nextLook_ = now + kLookEvery;
    // Once true, stopped_ short-circuits every later call without looking at the clock or the
    // sink.
    stopped_ = sink_.stopRequested();
    return stopped_;
}

void watchInterrupts(sqlite3* db) { sqlite3_progress_handler(db, kStepsPerLook, onProgress, nullptr); }

void stopIfCancelled() {
    if (current && current->stopNow()) sql::raise(3617, 25, 1, "");
}

}  // namespace standin
