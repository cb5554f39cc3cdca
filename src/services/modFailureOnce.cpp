/*
 * Keeps a chain of open FailureOnceScope objects for each thread, innermost first, linked through
 * m_outer. A constructor pushes its scope and a destructor pops it, so scopes must end in the
 * reverse order of their creation.
 */
#include "services/modFailureOnce.h"

#include "connection/AdoError.h"

namespace {

thread_local FailureOnceScope* tInnermost = nullptr;

}  // namespace

FailureOnceScope::FailureOnceScope(Mode mode) : m_mode(mode), m_outer(tInnermost) { tInnermost = this; }

FailureOnceScope::~FailureOnceScope() { tInnermost = m_outer; }

bool F_ReportFailure(long number, const QString& description) {
    const bool lost = number == AdoErrorNumber::ConnectionFailed;
    bool show = true;
    for (FailureOnceScope* scope = tInnermost; scope; scope = scope->m_outer) {
        if (scope->m_mode == FailureOnceScope::Mode::Collect) show = false;
        if (lost && scope->m_serverLost) show = false;
    }
    // Whether to show is settled over every scope before any is updated, so the first lost
    // connection in a scope is still shown.
    for (FailureOnceScope* scope = tInnermost; scope; scope = scope->m_outer) {
        if (!scope->m_first) scope->m_first = Failure{number, description};
        if (lost) scope->m_serverLost = true;
    }
    return show;
}

bool F_ServerLostHere() {
    for (FailureOnceScope* scope = tInnermost; scope; scope = scope->m_outer)
        if (scope->m_serverLost) return true;
    return false;
}
