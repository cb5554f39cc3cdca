#include "sql_fixture_test.h"

namespace standin::testing {
namespace {

class EngineSession : public EngineFixture {};

TEST_F(EngineSession, answers_a_catalogue_select_with_convert_cut_to_thirty_characters) {
    ok("CREATE TABLE abcdefghijklmnopqrstuvwxyz0123456789 (id int NOT NULL PRIMARY KEY)");
    Answer a = ok("SELECT CONVERT(VARCHAR, O.name) AS NAME, UPPER(CONVERT(VARCHAR, U.name)) AS OWNER\r\n"
                  "  FROM sysobjects O, sysusers U\r\n WHERE O.uid = U.uid\r\n   AND O.type = 'U'\r\n");
    ASSERT_EQ(a.sets.size(), 1u);
    const ResultSet& r = a.set();
    EXPECT_EQ(r.columns[0].name, "NAME");
    EXPECT_EQ(r.columns[0].type.type, SqlType::VarChar);
    EXPECT_EQ(r.columns[0].type.length, 30);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, 0), "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(r.at(0, 1), "DBO");
}

}  // namespace
}  // namespace standin::testing
