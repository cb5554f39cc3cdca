#include "basics/modIdentifiers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(Identifiers, bracket_wraps_once_whatever_quoting_the_name_came_with) {
    const Case cases[] = {
        {"A", "[A]"},
        {"[A]", "[A]"},
        {"\"A\"", "[A]"},
        {"[A]]", "[A]"},
        {"dbo.T", "[dbo.T]"},
        {"", "[]"},
        {"社員 マスタ", "[社員 マスタ]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F_AddBracket(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(Identifiers, owner_bracket_splits_at_the_first_dot_only) {
    const Case cases[] = {
        {"dbo.T", "[dbo].[T]"},
        {"[dbo].[T]", "[dbo].[T]"},
        {"\"dbo\".\"T\"", "[dbo].[T]"},
        {"T", "[T]"},
        {"[T]", "[T]"},
        {".T", "[].[T]"},
        {"dbo.", "[dbo].[]"},
        {"dbo.A.B", "[dbo].[A.B]"},
        {"Sales.受注 明細", "[Sales].[受注 明細]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F_AddOwnerBracket(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(Identifiers, split_keeps_a_dotless_name_untouched_quotes_included) {
    struct SplitCase {
        const char* input;
        const char* owner;
        const char* name;
    } const cases[] = {
        {"\"T\"", "", "\"T\""},        {"T", "", "T"},
        {"dbo.T", "dbo", "T"},         {"\"dbo\".\"T\"", "dbo", "T"},
        {" Dbo . t ", " Dbo ", " t "}, {"a.b.c", "a", "b.c"},
        {"[dbo].[T]", "[dbo]", "[T]"},
    };
    for (const auto& c : cases) {
        QString owner = QStringLiteral("stale");
        QString name = QStringLiteral("stale");
        S_SplitOwnerName(QString::fromUtf8(c.input), owner, name);
        EXPECT_EQ(owner, QString::fromUtf8(c.owner)) << c.input;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.input;
    }
}

TEST(Identifiers, bracket_list_separates_only_at_comma_space) {
    const Case cases[] = {
        {"A, B, C", "[A], [B], [C]"},
        {"A,B", "[A,B]"},
        {"A", "[A]"},
        {"A,  B", "[A], [ B]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F_AddBracketList(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(Identifiers, object_name_is_the_text_after_the_first_dot) {
    const Case cases[] = {{"dbo.T", "T"}, {"T", "T"}, {"dbo.A.B", "A.B"}, {".T", "T"}, {"dbo.", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(F_GetObjectName(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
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
