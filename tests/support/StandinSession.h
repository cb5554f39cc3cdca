#pragma once
// A stand-in at a chosen compatibility level, opened as the session of every
// test (gstrConnect, gcnDB, gstrDefaultOwner dbo). Typed suites run once per
// level of CompatLevels: 80 takes the old =* join, 100 refuses it.
#include "basics/modCommon.h"
#include "services/modSession.h"
#include "support/StandinFixture.h"

template <int Level>
struct CompatLevel {
    static constexpr int level = Level;
};
using CompatLevels = testing::Types<CompatLevel<80>, CompatLevel<100>>;

template <class Compat>
class StandinSessionSuite : public StandinSuite {
protected:
    static void startAtLevel(const QStringList& schema) {
        StandinOptions options;
        options.compatLevel = Compat::level;
        startWith(schema, options);
    }
    static void TearDownTestSuite() { stop(); }

    void SetUp() override {
        StandinSuite::SetUp();
        gstrConnect = connectString();
        gcnDB = openSession();
        gstrDefaultOwner = QStringLiteral("dbo");
    }
    void TearDown() override { gcnDB.reset(); }
};
