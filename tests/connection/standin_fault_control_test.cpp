// The stand-in lets a client arm a fault with the batch "VELVANE FAULT ..."
// only when it was started with --fault control. Started without --fault, or
// with any other fault, that batch is plain SQL, refused as SQL Server refuses
// a batch it cannot parse, and nothing fails on purpose.
#include "support/StandinFaults.h"
#include "support/StandinFixture.h"

namespace {

std::unique_ptr<StandinProcess> serverWithFault(const QString& fault) {
    ensureStandinApplication();
    StandinOptions options;
    options.faults = !fault.isEmpty();
    options.fault = fault;
    return std::make_unique<StandinProcess>(options);
}

// SELECT 1 on a connection of its own: its value, or the refusal's text.
QString selectOne(const StandinProcess& server) {
    try {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT 1 AS ONE"), server.connectionString());
        return rs.Field(QStringLiteral("ONE")).Value().toString();
    } catch (const AdoError& e) { return e.text(); }
}

TEST(StandinFaultControl, without_control_the_fault_batch_is_a_syntax_error_and_arms_nothing) {
    // "" starts the server without --fault at all.
    for (const QString& fault : {QString(), QStringLiteral("none"), QStringLiteral("drop-after-rows=1000")}) {
        SCOPED_TRACE(fault.toStdString());
        const auto server = serverWithFault(fault);
        ASSERT_TRUE(server->isRunning()) << server->errorText().toStdString();
        for (const QString& armed : {QStringLiteral("refuse-after-statements=0"), QStringLiteral("refuse-logins"),
                                     QStringLiteral("drop-after-statements=0")}) {
            const QString refusal = armStandinFault(*server, armed);
            EXPECT_TRUE(refusal.contains(QStringLiteral("[SQL Server 102] Incorrect syntax near")))
                << refusal.toStdString();
            EXPECT_FALSE(refusal.contains(QStringLiteral("unknown fault"))) << refusal.toStdString();
        }
        // Logins and requests after those batches go through.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(selectOne(*server), QStringLiteral("1"));
    }
}

TEST(StandinFaultControl, with_control_the_batch_arms_a_fault_and_clears_it) {
    const auto server = serverWithFault(QStringLiteral("control"));
    ASSERT_TRUE(server->isRunning()) << server->errorText().toStdString();
    EXPECT_EQ(armStandinFault(*server, QStringLiteral("refuse-after-statements=0")), QString());
    EXPECT_TRUE(selectOne(*server).contains(QStringLiteral("fault on purpose")));
    EXPECT_EQ(armStandinFault(*server, QStringLiteral("none")), QString());
    EXPECT_EQ(selectOne(*server), QStringLiteral("1"));
}

}  // namespace
