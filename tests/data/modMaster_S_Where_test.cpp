// The WHERE text: finding ORDER BY as a keyword and building the search queries.
#include "data/modMaster_S_Where.h"

#include <gtest/gtest.h>

// Each case pairs a text with the index F_FindSqlKeyword should return, or -1. Matches inside a
// longer word, a quoted string, brackets, double quotes, a line comment or a nested block comment
// do not count. Any run of blanks or CRLF between the two words still matches. For "A =
// 1\r\norder", the five characters "A = 1" plus CR and LF put the keyword at 7.
TEST(WhereKeyword, finds_order_by_only_as_a_keyword) {
    struct Case {
        QString text;
        qsizetype at;
    };
    const std::vector<Case> cases = {
        {"A = 1 ORDER BY B", 6},
        {"A = 1 order  by B", 6},
        {"A = 1\r\norder\r\nby B", 7},
        {"BORDER = 1", -1},
        {"BORDER = 1 ORDER BY BORDER", 11},
        {"NAME = 'ORDER BY' ", -1},
        {"NAME = 'it''s ORDER BY'", -1},
        {"[ORDER BY] = 1", -1},
        {"\"ORDER BY\" = 1", -1},
        {"A = 1 -- ORDER BY B\r\n", -1},
        {"A = 1 /* ORDER BY /* nested */ B */", -1},
        {"A = 1 ORDERBY B", -1},
        {"A = 1 ORDER BYX", -1},
        {"ORDERS = 1 ORDER BY A", 11},
        {"X_ORDER BY = 1", -1},
        {"(A = 1)ORDER BY B", 7},
    };
    // The failing text is streamed after the assertion so a report names the case.
    for (const Case& c : cases)
        EXPECT_EQ(F_FindSqlKeyword(c.text, QStringLiteral("ORDER BY")), c.at) << c.text.toStdString();
}

// The text before ORDER BY, with its trailing CRLF, goes into both queries. The user's own ORDER
// BY is appended to the list query after a further CRLF and replaces the key order even though a
// key list is passed. The count query stops before it.
TEST(WhereSearch, user_order_by_wins_over_the_key_order) {
    const SearchSQL sql = F_BuildSearchSQL(ObjectName{"dbo", "T1"}, QStringLiteral("A = 1\r\norder by B DESC"), true,
                                           QStringLiteral("[ID], [SUBNO]"));
    EXPECT_EQ(sql.strList, "SELECT *\r\n  FROM [dbo].[T1]\r\n WHERE A = 1\r\n\r\norder by B DESC");
    EXPECT_EQ(sql.strCount, "SELECT COUNT(*)\r\n  FROM [dbo].[T1]\r\n WHERE A = 1\r\n");
}

// The trailing blanks are trimmed, but the blank inside the quotes stays. With the key flag set,
// the key list follows on its own line as " ORDER BY [ID]".
TEST(WhereSearch, key_order_follows_a_condition_without_order_by) {
    const SearchSQL sql =
        F_BuildSearchSQL(ObjectName{"dbo", "T1"}, QStringLiteral("BORDER = 'ORDER '   "), true, QStringLiteral("[ID]"));
    EXPECT_EQ(sql.strList, "SELECT *\r\n  FROM [dbo].[T1]\r\n WHERE BORDER = 'ORDER '\r\n ORDER BY [ID]");
    EXPECT_EQ(sql.strCount, "SELECT COUNT(*)\r\n  FROM [dbo].[T1]\r\n WHERE BORDER = 'ORDER '");
}

// Blank or whitespace-only text writes no WHERE. An empty schema gives just [T1].
TEST(WhereSearch, blank_texts_add_no_condition) {
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\r\n\r\n  ")}) {
        const SearchSQL sql = F_BuildSearchSQL(ObjectName{"", "T1"}, text, false, QString());
        EXPECT_EQ(sql.strList, "SELECT *\r\n  FROM [T1]");
        EXPECT_EQ(sql.strCount, "SELECT COUNT(*)\r\n  FROM [T1]");
    }
    // A text that is only an ORDER BY gives no WHERE. Its order is kept on the next line without
    // the leading blank the key order gets, and the count query omits it.
    const SearchSQL only = F_BuildSearchSQL(ObjectName{"dbo", "T1"}, QStringLiteral("ORDER BY A"), true, "[ID]");
    EXPECT_EQ(only.strList, "SELECT *\r\n  FROM [dbo].[T1]\r\nORDER BY A");
    EXPECT_EQ(only.strCount, "SELECT COUNT(*)\r\n  FROM [dbo].[T1]");
}

// F_TidyWherePart trims each line's end and drops lines left empty. Text made only of blanks and
// breaks becomes empty.
TEST(WhereSearch, tidying_drops_trailing_blanks_and_blank_lines) {
    EXPECT_EQ(F_TidyWherePart(QStringLiteral("A = 1   \r\n   \r\n\r\nAND B = 2  ")), "A = 1\r\nAND B = 2");
    EXPECT_EQ(F_TidyWherePart(QStringLiteral(" \r\n ")), "");
}

// The boundaries are inclusive: 999 asks nothing, 1000 through 9999 give the first question, and
// 10000 gives the longer one, which also says that rows from the 10,000th on are not listed.
TEST(WhereSearch, count_questions_start_at_one_and_ten_thousand) {
    EXPECT_EQ(F_CountQuestion(999), "");
    EXPECT_TRUE(F_CountQuestion(1000).startsWith(QStringLiteral("データ件数が1,000件を超えています！")));
    EXPECT_TRUE(F_CountQuestion(9999).startsWith(QStringLiteral("データ件数が1,000件を超えています！")));
    EXPECT_EQ(F_CountQuestion(10000), QStringLiteral("データ件数が10,000件を超えています！\r\n"
                                                     "かなり時間がかかる可能性がありますが検索しますか？\r\n\r\n"
                                                     "(10,000件目以降のデータはリストに表示されません)"));
}
