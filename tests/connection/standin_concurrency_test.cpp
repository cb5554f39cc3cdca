// Several clients at once against the stand-in through FreeTDS: every write
// lands exactly once, keys stay unique, and a failing client harms no other.
#include "support/StandinFixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

class StandinConcurrency : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        startWith({
            "CREATE TABLE dbo.W (id int IDENTITY(1,1) NOT NULL CONSTRAINT PK_W PRIMARY KEY,"
            " client int NOT NULL, seq int NOT NULL, note nvarchar(20) NULL,"
            " CONSTRAINT UQ_W UNIQUE (client, seq))",
        });
    }
    static void TearDownTestSuite() { stop(); }
};

TEST_F(StandinConcurrency, eight_clients_writing_at_once_leave_every_row_exactly_once) {
    constexpr int kClients = 8;
    constexpr int kRows = 40;
    // failures is atomic because all client threads add to it. Each error string has its own slot
    // indexed by client, so threads never write the same element.
    std::atomic<int> failures{0};
    std::vector<QString> errors(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // Each thread opens its own session, and c is captured by value so each thread keeps its
        // own client number.
        clients.emplace_back([&, c] {
            try {
                AdoConnection session;
                session.Open(connectString());
                for (int seq = 0; seq < kRows; ++seq) {
                    session.Execute(QStringLiteral("INSERT INTO dbo.W (client, seq, note) VALUES (%1, %2, N'書込%1')")
                                        .arg(c)
                                        .arg(seq));
                    // A duplicate from the same client is refused and changes nothing.
                    if (seq % 10 == 0) {
                        // For seq 0, 10, 20 and 30 the same (client, seq) is inserted again. A
                        // success counts as a failure, and the expected AdoError is swallowed.
                        try {
                            session.Execute(
                                QStringLiteral("INSERT INTO dbo.W (client, seq) VALUES (%1, %2)").arg(c).arg(seq));
                            ++failures;
                        } catch (const AdoError&) {}
                    }
                    // The count runs on a fresh connection. After insert seq it must see exactly
                    // seq + 1 rows, which shows each row is visible to another session and the
                    // duplicate added none.
                    AdoRecordset check;
                    check.Open(QStringLiteral("SELECT COUNT(*) AS N FROM dbo.W WHERE client = %1").arg(c),
                               connectString());
                    if (check.Field(0).Value().toInt() != seq + 1) ++failures;
                }
            } catch (const AdoError& e) {
                // Any unexpected error ends that client's loop, and its text is kept for the
                // report below.
                errors[size_t(c)] = e.text();
                ++failures;
            }
        });
    }
    for (auto& t : clients) t.join();
    for (int c = 0; c < kClients; ++c) EXPECT_TRUE(errors[size_t(c)].isEmpty()) << qPrintable(errors[size_t(c)]);
    EXPECT_EQ(failures.load(), 0);

    // 8 clients × 40 rows = 320 rows; 320 distinct ids shows no identity value was handed out
    // twice.
    auto totals = query(QStringLiteral("SELECT COUNT(*) AS N, COUNT(DISTINCT id) AS D FROM dbo.W"));
    EXPECT_EQ(totals->Field(QStringLiteral("N")).Value().toInt(), kClients * kRows);
    EXPECT_EQ(totals->Field(QStringLiteral("D")).Value().toInt(), kClients * kRows);
}

}  // namespace
