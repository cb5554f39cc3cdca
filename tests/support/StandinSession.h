#pragma once
// The suite's stand-in opened as the session of every test (gstrConnect,
// gcnDB, gstrDefaultOwner dbo), as a login leaves the program. Typed suites
// run once per level of CompatLevels: 80 takes the old =* join, 100 refuses it.
#include "basics/modCommon.h"
#include "services/modSession.h"
#include "support/StandinFixture.h"

class StandinSessionFixture : public StandinSuite {
protected:
    static void TearDownTestSuite() { stop(); }

    void SetUp() override {
        StandinSuite::SetUp();
        if (HasFatalFailure()) return;
        gstrConnect = connectString();
        gcnDB = openSession();
        gstrDefaultOwner = QStringLiteral("dbo");
    }
    void TearDown() override { gcnDB.reset(); }
};

template <int Level>
struct CompatLevel {
    static constexpr int level = Level;
};
using CompatLevels = testing::Types<CompatLevel<80>, CompatLevel<100>>;

template <class Compat>
class StandinSessionSuite : public StandinSessionFixture {
protected:
    static void startAtLevel(const QStringList& schema) {
        StandinOptions options;
        options.compatLevel = Compat::level;
        startWith(schema, options);
    }
};
