// The rename statement run on the stand-in: a new name holding "]" or '"'
// arrives whole, and an old name holding them is found.
#include "browser/modObjectOps.h"
#include "support/StandinFixture.h"

namespace {

class RenameOnServer : public StandinSuite {
protected:
    static void SetUpTestSuite() { startWith({QStringLiteral("CREATE TABLE dbo.テスト値 (A int NULL)")}); }
    static void TearDownTestSuite() { stop(); }

    static bool exists(const QString& name) {
        auto rs = query(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE name = N'") + name + QStringLiteral("'"));
        return rs->Value(0).toInt() == 1;
    }
};

TEST_F(RenameOnServer, a_name_with_a_closing_bracket_or_a_quote_arrives_whole_and_back) {
    const auto session = openSession();
    session->Execute(F_RenameSQL({QStringLiteral("dbo"), QStringLiteral("テスト値")}, QStringLiteral("テスト値]改\"")));
    EXPECT_TRUE(exists(QStringLiteral("テスト値]改\""))) << "renamed";
    session->Execute(F_RenameSQL({QStringLiteral("dbo"), QStringLiteral("テスト値]改\"")}, QStringLiteral("テスト値")));
    EXPECT_TRUE(exists(QStringLiteral("テスト値"))) << "renamed back";
}

}  // namespace
