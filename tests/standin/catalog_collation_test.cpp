#include "catalog/SqliteHandle.h"
#include "catalog/TsqlCollation.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(TsqlCollation, compares_as_japanese_ci_as_without_case_width_or_kana_kind_and_ignores_trailing_spaces) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } const cases[] = {
        {"abc", "ABC", 0},    {"abc  ", "ABC", 0},   {"ＡＢＣ", "ａｂｃ", 0},
        {"ＡＢＣ", "ABC", 0},                                              // width does not count
        {"あ", "ア", 0},                                                   // nor the kana kind
        {"ｶﾞｷﾞ", "がぎ", 0},                                               // half-width kana with their voiced marks
        {"社員", "社員 ", 0}, {"社員", "社員　", 0},                       // a full-width space is a space
        {"が", "か", 1},                                                   // voiced marks count, as accents do
        {"é", "e", 1},        {"É", "é", 0},         {" abc", "abc", -1},  // leading spaces count
        {"a_b", "aab", -1},                                                // '_' sorts before letters
        {"a", "B", -1},       {"", "   ", 0},
    };
    for (const auto& c : cases) {
        const int got = compareTsql(c.a, c.b);
        // (got > 0) - (got < 0) reduces any integer to its sign, so 37 gives 1 and -2 gives -1.
        EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(TsqlCollation, a_declared_collation_tells_apart_what_it_names) {
    // Each case gives a collation name, two strings, and whether they compare equal under that
    // collation.
    struct Case {
        const char* collation;
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"Japanese_BIN", "abc", "ABC", false},     {"Japanese_BIN", "abc  ", "abc", true},
        {"Latin1_General_BIN2", "ａ", "a", false}, {"Japanese_CS_AS", "abc", "ABC", false},
        {"Japanese_CS_AS", "ａ", "a", true},       {"Japanese_CI_AS_KS", "あ", "ア", false},
        {"Japanese_CI_AS_KS", "ｱ", "ア", true},    {"Japanese_CI_AS_WS", "ａ", "A", false},
        {"Japanese_CI_AS_WS", "ｱ", "ア", false},   {"Japanese_CI_AI", "é", "E", true},
        {"Japanese_CI_AI", "が", "か", true},      {"Japanese_90_CS_AS_KS_WS", "Ａ", "A", false},
    };
    for (const auto& c : cases) {
        // An unknown name, or a bare language name with no suffixes, gives an empty result, as the
        // checks after the loop show.
        const auto rules = collationRules(c.collation);
        ASSERT_TRUE(rules) << c.collation;
        EXPECT_EQ(compareTsql(c.a, c.b, *rules) == 0, c.equal) << c.collation << ": " << c.a << " vs " << c.b;
    }
    EXPECT_FALSE(collationRules("Japanese"));
    EXPECT_FALSE(collationRules("NoSuch_Thing"));
    // Only case told apart: lower case first, as SQL Server sorts.
    EXPECT_LT(compareTsql("a", "A", *collationRules("Japanese_CS_AS")), 0);
    EXPECT_LT(compareTsql("A", "b", *collationRules("Japanese_CS_AS")), 0);
}

TEST(TsqlCollation, orders_and_groups_sqlite_text_columns) {
    auto db = openSqlite(":memory:");
    // b and B count as one value, and A and a with a trailing space as another, because case and
    // trailing spaces are ignored; with c that makes three distinct values.
    execSql(db.get(), "CREATE TABLE t (v TEXT COLLATE TSQL); INSERT INTO t VALUES ('b'), ('A'), ('a '), ('B'), ('c')");
    SqliteStatement st(db.get(), "SELECT COUNT(DISTINCT v) FROM t");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 3);
    // Descending order puts c first, after the b and a groups.
    SqliteStatement first(db.get(), "SELECT v FROM t ORDER BY v DESC LIMIT 1");
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.text(0), "c");
}

}  // namespace
}  // namespace standin
