// Logins kept for reuse inside a reuse scope, and only there.
#include "connection/AdoRecordset.h"
#include "connection/OdbcLinkPool.h"
#include "support/StandinFixture.h"

namespace {

class StandinLinkReuse : public StandinSuite {
protected:
    static void SetUpTestSuite() { startWith({}); }
    static void TearDownTestSuite() { stop(); }

    // The session a query ran on, and the database it ran in.
    static std::pair<int, QString> sessionOf(const QString& sql = QStringLiteral("SELECT @@SPID, DB_NAME()")) {
        // The first row gives the session id from column 0 and the database from column 1, so any
        // batch passed in must put those two values first, as the default does.
        auto rs = query(sql);
        rs->MoveFirst();
        return {rs->Field(0).Value().toInt(), rs->Field(1).Value().toString()};
    }
};

TEST_F(StandinLinkReuse, queries_in_a_scope_share_one_login_and_outside_each_logs_in) {
    int pooled = 0;
    {
        const AdoLinkReuseScope scope;
        pooled = sessionOf().first;
        EXPECT_EQ(sessionOf().first, pooled);
        {
            const AdoLinkReuseScope inner;
            EXPECT_EQ(sessionOf().first, pooled);
        }
        // The inner scope closing leaves the outer one's idle login.
        EXPECT_EQ(sessionOf().first, pooled);
    }
    // Once the outer scope has closed, nothing keeps an idle login, so each later query logs in
    // anew and gets an id unlike the pooled one and unlike the query before it.
    const int after = sessionOf().first;
    EXPECT_NE(after, pooled);
    EXPECT_NE(sessionOf().first, after);
}

TEST_F(StandinLinkReuse, two_open_record_sets_get_two_logins) {
    const AdoLinkReuseScope scope;
    // Both record sets are still open when the second query runs, so the first login is busy and
    // the scope cannot hand it out again.
    auto first = query(QStringLiteral("SELECT @@SPID"));
    auto second = query(QStringLiteral("SELECT @@SPID"));
    first->MoveFirst();
    second->MoveFirst();
    EXPECT_NE(first->Field(0).Value().toInt(), second->Field(0).Value().toInt());
}

TEST_F(StandinLinkReuse, a_login_that_moved_to_another_database_is_not_handed_out_again) {
    const AdoLinkReuseScope scope;
    // USE master leaves this login in another database, so the next query must get a different
    // session that runs in kDatabase.
    const auto [moved, movedTo] = sessionOf(QStringLiteral("USE master SELECT @@SPID, DB_NAME()"));
    EXPECT_EQ(movedTo, QStringLiteral("master"));
    const auto [next, database] = sessionOf();
    EXPECT_NE(next, moved);
    EXPECT_EQ(database, kDatabase);
}

}  // namespace
