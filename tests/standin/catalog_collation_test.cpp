#include "catalog/SqliteHandle.h"
#include "catalog/TsqlCollation.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(TsqlCollation, compares_latin_letters_without_case_and_ignores_trailing_spaces) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } const cases[] = {
        {"abc", "ABC", 0},    {"abc  ", "ABC", 0}, {"ＡＢＣ", "ａｂｃ", 0},  // full-width Latin letters fold too
        {"ＡＢＣ", "ABC", 1},                    // but full width stays apart from half width
        {"社員", "社員 ", 0}, {"あ", "ア", -1},  // kana kinds stay apart
        {" abc", "abc", -1},                     // leading spaces count
        {"a_b", "aab", -1},                      // '_' sorts before letters
        {"", "   ", 0},
    };
    for (const auto& c : cases) {
        const int got = compareTsql(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(TsqlCollation, orders_and_groups_sqlite_text_columns) {
    auto db = openSqlite(":memory:");
    execSql(db.get(), "CREATE TABLE t (v TEXT COLLATE TSQL); INSERT INTO t VALUES ('b'), ('A'), ('a '), ('B'), ('c')");
    SqliteStatement st(db.get(), "SELECT COUNT(DISTINCT v) FROM t");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 3);
    SqliteStatement first(db.get(), "SELECT v FROM t ORDER BY v DESC LIMIT 1");
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.text(0), "c");
}

}  // namespace
}  // namespace standin
