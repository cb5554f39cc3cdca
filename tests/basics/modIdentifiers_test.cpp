/*
 * Tests for building the server's SQL text from names and values. The functions under test
 * bracket-quote one name, an owner and name pair, and a column list. They also quote text literals
 * with apostrophes, make text safe to place inside a comment, parse a typed two-part name into an
 * ObjectName, and normalise the column marks for NOT NULL and UNIQUE. Each test feeds a table of
 * inputs and compares the exact text produced.
 */
#include "basics/modIdentifiers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* input;
    const char* expected;
};

// The server must read back exactly the name it was given: "]" is doubled,
// nothing is removed, a dot stays inside the name.
TEST(Identifiers, bracket_doubles_the_closing_bracket_and_keeps_everything_else) {
    // Only ']' is doubled. An opening bracket, quotes, a dot, an apostrophe and a semicolon are
    // kept as they are, so the whole input stays a single identifier.
    const Case cases[] = {
        {"A", "[A]"},
        {"[A]", "[[A]]]"},
        {"\"A\"", "[\"A\"]"},
        {"x]y z", "[x]]y z]"},
        {"id];DROP/**/TABLE/**/dbo.victim;--", "[id]];DROP/**/TABLE/**/dbo.victim;--]"},
        {"dbo.T", "[dbo.T]"},
        {"o'k", "[o'k]"},
        {"", "[]"},
        {"全型 テスト]表", "[全型 テスト]]表]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F_AddBracket(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(Identifiers, owner_bracket_quotes_owner_and_name_apart) {
    struct OwnerCase {
        const char* owner;
        const char* name;
        const char* expected;
    } const cases[] = {
        {"dbo", "T", "[dbo].[T]"},
        {"dbo", "x]y z", "[dbo].[x]]y z]"},
        {"dbo", "A.B", "[dbo].[A.B]"},
        {"dbo.A", "B", "[dbo.A].[B]"},
        {"", "T", "[T]"},
        {"Sales", "受注 明細", "[Sales].[受注 明細]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_AddOwnerBracket({QString::fromUtf8(c.owner), QString::fromUtf8(c.name)}),
                  QString::fromUtf8(c.expected))
            << c.owner << " " << c.name;
}

TEST(Identifiers, a_name_shows_as_owner_dot_name_or_alone) {
    EXPECT_EQ((ObjectName{"dbo", "x.y"}).F_Display(), QStringLiteral("dbo.x.y"));
    EXPECT_EQ((ObjectName{"", "T"}).F_Display(), QStringLiteral("T"));
    // The display form joins the parts with a dot, yet equality compares the parts themselves, so
    // two names that display the same still differ.
    EXPECT_NE((ObjectName{"dbo", "a.b"}), (ObjectName{"dbo.a", "b"}));
}

TEST(Identifiers, bracket_list_quotes_every_column) {
    EXPECT_EQ(F_AddBracketList({"A", "B", "C"}), QStringLiteral("[A], [B], [C]"));
    // A comma inside a name stays within its brackets, and an empty list gives an empty string
    // with no brackets.
    EXPECT_EQ(F_AddBracketList({"A, B", "x]"}), QStringLiteral("[A, B], [x]]]"));
    EXPECT_EQ(F_AddBracketList({}), QString());
}

TEST(Identifiers, text_literal_doubles_apostrophes) {
    EXPECT_EQ(F_QuoteText(QStringLiteral("o'k")), QStringLiteral("'o''k'"));
    // Unicode mode adds the N prefix. The full-width apostrophe in the last case is not doubled.
    EXPECT_EQ(F_QuoteText(QStringLiteral("'; DROP TABLE t; --"), TextLiteral::Unicode),
              QStringLiteral("N'''; DROP TABLE t; --'"));
    EXPECT_EQ(F_QuoteText(QString(), TextLiteral::Unicode), QStringLiteral("N''"));
    EXPECT_EQ(F_QuoteText(QStringLiteral("全角’と'")), QStringLiteral("'全角’と'''"));
}

TEST(Identifiers, comment_text_can_neither_end_nor_nest_a_comment) {
    const Case cases[] = {
        {"c*/--", "c* /--"},
        {"/*x*/", "/ *x* /"},
        {"*/*/", "* / * /"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        const QString text = F_CommentText(QString::fromUtf8(c.input));
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.input;
    }
    for (const char* input : {"a/**/b", "*/*/*/", "/*/", "**//**"}) {
        const QString text = F_CommentText(QString::fromUtf8(input));
        EXPECT_FALSE(text.contains(QStringLiteral("*/")) || text.contains(QStringLiteral("/*"))) << input;
    }
}

TEST(Identifiers, a_typed_name_is_read_as_the_server_reads_a_two_part_name) {
    struct TypedCase {
        const char* typed;
        const char* owner;
        const char* name;
    } const cases[] = {
        {"dbo.T", "dbo", "T"},
        {"T", "", "T"},
        {"[dbo].[x]]y z]", "dbo", "x]y z"},
        {"dbo.[a.b]", "dbo", "a.b"},
        {"[own.er].T", "own.er", "T"},
        {"\"dbo\".\"q\"\"t\"", "dbo", "q\"t"},
        {"dbo.A.B", "dbo", "A.B"},
    };
    for (const auto& c : cases) {
        const ObjectName name = F_ParseTypedName(QString::fromUtf8(c.typed));
        EXPECT_EQ(name.owner, QString::fromUtf8(c.owner)) << c.typed;
        EXPECT_EQ(name.name, QString::fromUtf8(c.name)) << c.typed;
    }
}

TEST(Identifiers, marks_normalise_exactly_and_case_sensitively) {
    struct MarkCase {
        const char* text;
        int mode;
        const char* expected;
    } const cases[] = {
        {"NOT NULL", 0, "×"}, {"  NOT NULL  ", 0, "×"}, {"×", 0, "×"},      {" × ", 0, "×"},
        {"not null", 0, ""},  {"NULL", 0, ""},          {"○", 0, ""},       {"", 0, ""},
        {"UNIQUE", 1, "○"},   {" ○ ", 1, "○"},          {"unique", 1, ""},  {"×", 1, ""},
        {"NOT NULL", 1, ""},  {"NOT NULL", 2, ""},      {"UNIQUE", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_NormalizeMark(QString::fromUtf8(c.text), c.mode), QString::fromUtf8(c.expected))
            << c.text << " mode " << c.mode;
}

}  // namespace
