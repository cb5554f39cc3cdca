/*
 * Keeps logged-in ODBC links for reuse while at least one AdoLinkReuseScope is alive. A link
 * handed out by F_ShareLink or F_TakeIdleLink carries a deleter. On release, that deleter returns
 * the link to the idle list when a scope is still open, the link is alive and its current database
 * is the one it had when handed out. In every other case it closes the link. Scopes are counted
 * under the pool's mutex, and the last scope to close takes the whole idle list.
 */
#include "connection/OdbcLinkPool.h"

#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <mutex>
#include <vector>

namespace {

struct IdleLink {
    QString connectString;
    QString database;
    std::unique_ptr<OdbcLink> link;
};

// scopes counts the open AdoLinkReuseScope objects. idle is searched from the front and released
// links are appended, so the oldest matching link is taken first.
struct LinkPool {
    std::mutex mutex;
    int scopes = 0;
    std::vector<IdleLink> idle;
};

// Shared so that a link released during the program's exit finds out the
// pool is gone rather than touching it.
std::shared_ptr<LinkPool> pool() {
    static const auto instance = std::make_shared<LinkPool>();
    return instance;
}

QString databaseOf(const OdbcLink& link) {
    // The length passed leaves room for a terminating character; a failed call yields an empty
    // name.
    SQLWCHAR name[256] = {};
    SQLINTEGER bytes = 0;
    if (!SQL_SUCCEEDED(
            SQLGetConnectAttrW(link.dbc(), SQL_ATTR_CURRENT_CATALOG, name, sizeof name - sizeof(SQLWCHAR), &bytes)))
        return {};
    return fromSqlText(name);
}

std::shared_ptr<OdbcLink> share(std::unique_ptr<OdbcLink> link, const QString& connectString, const QString& database) {
    const std::weak_ptr<LinkPool> weak = pool();
    auto giveBack = [weak, connectString, database](OdbcLink* released) {
        std::unique_ptr<OdbcLink> owned(released);
        const auto p = weak.lock();
        // The pool is held only weakly, so a release after the static pool is gone just closes the
        // link. The database check drops a link whose session switched catalogs.
        if (!p || owned->isDead() || databaseOf(*owned) != database) return;
        const std::lock_guard lock(p->mutex);
        if (p->scopes > 0) p->idle.push_back({connectString, database, std::move(owned)});
    };
    return std::shared_ptr<OdbcLink>(link.release(), giveBack);
}

}  // namespace

AdoLinkReuseScope::AdoLinkReuseScope() {
    const auto p = pool();
    const std::lock_guard lock(p->mutex);
    ++p->scopes;
}

AdoLinkReuseScope::~AdoLinkReuseScope() {
    const auto p = pool();
    std::vector<IdleLink> closing;
    {
        const std::lock_guard lock(p->mutex);
        if (--p->scopes == 0) closing.swap(p->idle);
    }
    // The links disconnect here, outside the lock.
}

std::shared_ptr<OdbcLink> F_TakeIdleLink(const QString& connectString) {
    const auto p = pool();
    IdleLink taken;
    {
        const std::lock_guard lock(p->mutex);
        if (p->scopes == 0) return nullptr;
        for (auto it = p->idle.begin(); it != p->idle.end(); ++it) {
            if (it->connectString != connectString) continue;
            taken = std::move(*it);
            p->idle.erase(it);
            break;
        }
    }
    if (!taken.link) return nullptr;
    return share(std::move(taken.link), taken.connectString, taken.database);
}

std::shared_ptr<OdbcLink> F_ShareLink(std::unique_ptr<OdbcLink> link, const QString& connectString) {
    const auto p = pool();
    {
        const std::lock_guard lock(p->mutex);
        // Outside any scope the link gets an ordinary deleter and closes when released, even if a
        // scope opens before then.
        if (p->scopes == 0) return std::shared_ptr<OdbcLink>(std::move(link));
    }
    const QString database = databaseOf(*link);
    return share(std::move(link), connectString, database);
}
