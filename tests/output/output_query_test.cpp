/*
 * Checks the SELECT text that F_OutputQuery builds from a schema-qualified name, a free-text where
 * box and a default ordering, and that F_OutputCountQuery drops any ordering from its count. The
 * cases cover trimming, line breaks turned into spaces, and when an ORDER BY inside the where text
 * replaces the default one.
 */
#include "output/modOthers_S_Design.h"

#include <gtest/gtest.h>

TEST(OutputQuery, the_where_text_becomes_a_condition_and_its_order_by_an_ordering) {
    struct Case {
        const char* where;
        const char* expected;
    };
    // An ORDER BY in any case, even split across line breaks, takes over from the default, but one
    // inside quotes or brackets does not.
    const Case cases[] = {
        {"", "SELECT * FROM [dbo].[T1] ORDER BY [A], [B]"},
        {"  A = 1\r\n  AND B = 2  ", "SELECT * FROM [dbo].[T1] WHERE A = 1 AND B = 2 ORDER BY [A], [B]"},
        {"A = 1 order by B desc", "SELECT * FROM [dbo].[T1] WHERE A = 1 order by B desc"},
        {"ORDER BY B", "SELECT * FROM [dbo].[T1] ORDER BY B"},
        {"A = 1\r\norder\r\nby B", "SELECT * FROM [dbo].[T1] WHERE A = 1 order by B"},
        {"C = 'ORDER BY' ", "SELECT * FROM [dbo].[T1] WHERE C = 'ORDER BY' ORDER BY [A], [B]"},
        {"[ORDER] = 1", "SELECT * FROM [dbo].[T1] WHERE [ORDER] = 1 ORDER BY [A], [B]"},
        {"A = 1\n  AND B = 2\n", "SELECT * FROM [dbo].[T1] WHERE A = 1 AND B = 2 ORDER BY [A], [B]"},
        {"A = 1\rAND B = 2", "SELECT * FROM [dbo].[T1] WHERE A = 1 AND B = 2 ORDER BY [A], [B]"},
        {"A = 1\norder by B", "SELECT * FROM [dbo].[T1] WHERE A = 1 order by B"},
        {"A = 1\r\n\nAND\n\r\nB = 2", "SELECT * FROM [dbo].[T1] WHERE A = 1  AND  B = 2 ORDER BY [A], [B]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F_OutputQuery(ObjectName{"dbo", "T1"}, QString::fromUtf8(c.where), QStringLiteral("[A], [B]")),
                  QString::fromUtf8(c.expected))
            << c.where;
    // With no where text and no ordering, neither clause is added.
    EXPECT_EQ(F_OutputQuery(ObjectName{"dbo", "T1"}, QString(), QString()), QStringLiteral("SELECT * FROM [dbo].[T1]"));
    EXPECT_EQ(F_OutputCountQuery(ObjectName{"dbo", "T1"}, QStringLiteral("A = 1 ORDER BY B")),
              QStringLiteral("SELECT COUNT(*) FROM [dbo].[T1] WHERE A = 1"));
}
