#pragma once
// Logged-in links kept for reuse while a reuse scope is open. A record set
// opened with a connection string logs in anew each time; a walk over the
// catalogue of hundreds of objects runs thousands of such small queries, and
// the logins would cost more than the queries. Within a scope a released link
// waits, idle, for the next open with the same string; when the last scope
// closes the idle links are closed. A link whose database changed, or that
// broke, is never handed out again.
#include <QString>
#include <memory>

class OdbcLink;

class AdoLinkReuseScope {
public:
    AdoLinkReuseScope();
    ~AdoLinkReuseScope();
    AdoLinkReuseScope(const AdoLinkReuseScope&) = delete;
    AdoLinkReuseScope& operator=(const AdoLinkReuseScope&) = delete;
};

// For OdbcLink::open: an idle link for the string, or null.
std::shared_ptr<OdbcLink> F_TakeIdleLink(const QString& connectString);
// A new link handed out, to come back to the pool when released in a scope.
std::shared_ptr<OdbcLink> F_ShareLink(std::unique_ptr<OdbcLink> link, const QString& connectString);
