#pragma once
// One failure, one box. While a scope is open on the user-interface thread,
// the first failure is reported and later failures to reach the server, from
// steps that could not run for the same reason, stay silent. A collecting
// scope shows nothing: it keeps the first failure for its owner to report
// once, in its own words. Outside any scope every failure is reported.
#include "basics/modFailure.h"

#include <QString>

class FailureOnceScope {
public:
    enum class Mode { ShowFirst, Collect };
    explicit FailureOnceScope(Mode mode = Mode::ShowFirst);
    ~FailureOnceScope();
    FailureOnceScope(const FailureOnceScope&) = delete;
    FailureOnceScope& operator=(const FailureOnceScope&) = delete;

    // A failure to reach the server was met while this scope was open.
    bool F_ServerLost() const { return m_serverLost; }
    // The first failure met while this scope was open.
    const MaybeFailure& F_First() const { return m_first; }

private:
    friend bool F_ReportFailure(long number, const QString& description);
    friend bool F_ServerLostHere();
    Mode m_mode;
    FailureOnceScope* m_outer;
    bool m_serverLost = false;
    MaybeFailure m_first;
};

// A scope open now has met a failure to reach the server: the steps that
// follow in the same action cannot run either.
bool F_ServerLostHere();

// Called where a failure box is about to be shown: notes the failure in every
// open scope and answers whether the box is to be shown.
bool F_ReportFailure(long number, const QString& description);
