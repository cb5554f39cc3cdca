// Statement texts of the index, view and user creation screens.
#include "basics/modSqlSecrets.h"
#include "schema/modCreateIDX.h"
#include "schema/modCreateUSR.h"
#include "schema/modCreateVW.h"

#include <gtest/gtest.h>

namespace {

// An index line is a direction word, a full-width space and the column name; a new line starts
// ascending, and toggling swaps the word. F_CreateIndexSQL keeps the list order, maps each word to
// ASC or DESC, adds UNIQUE on request and brackets the schema and table.
TEST(CreateIndexText, keeps_the_list_order_and_each_direction) {
    const QString lines[] = {F_ToggleIndexDirection(F_IndexColumnLine(QStringLiteral("B"))),
                             F_IndexColumnLine(QStringLiteral("A"))};
    EXPECT_EQ(lines[0], QStringLiteral("降順　B"));
    EXPECT_EQ(F_ToggleIndexDirection(lines[0]), QStringLiteral("昇順　B"));
    EXPECT_EQ(F_CreateIndexSQL(QStringLiteral("IX_1"), ObjectName{"dbo", "T"}, {lines[0], lines[1]}, false),
              QStringLiteral("CREATE INDEX [IX_1]\r\nON [dbo].[T]([B] DESC, [A] ASC)"));
    EXPECT_EQ(F_CreateIndexSQL(QStringLiteral("UX"), ObjectName{"sales", "見積"}, {lines[1]}, true),
              QStringLiteral("CREATE UNIQUE INDEX [UX]\r\nON [sales].[見積]([A] ASC)"));
}

// The column list interleaves an object entry ("ORDERS o") with that object's bracketed columns. A
// column whose name already came from an earlier object gets an alias made from its prefix, and
// each pair of objects sharing a column name gives one equality after WHERE.
TEST(CreateViewText, joins_objects_on_columns_of_the_same_name) {
    const QList<ViewSource> objects{{QStringLiteral("ORDERS"), QStringLiteral("o")},
                                    {QStringLiteral("CUSTOMERS"), QStringLiteral("c")}};
    // Name and alias, joined by a tab.
    EXPECT_EQ(F_ViewObjectLine(objects[0]), QStringLiteral("ORDERS\to"));
    const QStringList columns{QStringLiteral("ORDERS o"),      QStringLiteral("[o].[ORDER_ID]"),
                              QStringLiteral("[o].[CUST_ID]"), QStringLiteral("CUSTOMERS c"),
                              QStringLiteral("[c].[CUST_ID]"), QStringLiteral("[c].[NAME]")};
    EXPECT_EQ(
        F_ProposeViewSelect(objects, columns),
        QStringLiteral("SELECT [o].[ORDER_ID],\r\n       [o].[CUST_ID],\r\n       [c].[CUST_ID] AS [c_CUST_ID],\r\n"
                       "       [c].[NAME]\r\n"
                       "  FROM [ORDERS] [o],\r\n       [CUSTOMERS] [c]\r\n"
                       " WHERE [o].[CUST_ID] = [c].[CUST_ID]\r\n"));
}

// With no alias the table name is the prefix, so B's ID becomes B_ID. Three tables give the pairs
// A–B, A–C and B–C: the first after WHERE, the others after AND.
TEST(CreateViewText, three_tables_sharing_an_id_give_three_conditions) {
    const QList<ViewSource> objects{{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}, {QStringLiteral("C"), {}}};
    const QStringList columns{QStringLiteral("A"),        QStringLiteral("[A].[ID]"), QStringLiteral("B"),
                              QStringLiteral("[B].[ID]"), QStringLiteral("C"),        QStringLiteral("[C].[ID]")};
    EXPECT_EQ(
        F_ProposeViewSelect(objects, columns),
        QStringLiteral("SELECT [A].[ID],\r\n       [B].[ID] AS [B_ID],\r\n       [C].[ID] AS [C_ID]\r\n"
                       "  FROM [A],\r\n       [B],\r\n       [C]\r\n"
                       " WHERE [A].[ID] = [B].[ID]\r\n   AND [A].[ID] = [C].[ID]\r\n   AND [B].[ID] = [C].[ID]\r\n"));
}

TEST(CreateViewText, a_single_table_lists_its_columns_without_a_where) {
    // One object shares nothing, so no WHERE line follows FROM.
    EXPECT_EQ(F_ProposeViewSelect({{QStringLiteral("T"), {}}},
                                  {QStringLiteral("T"), QStringLiteral("[T].[A]"), QStringLiteral("[T].[B]")}),
              QStringLiteral("SELECT [T].[A],\r\n       [T].[B]\r\n  FROM [T]\r\n"));
    // A name taken by an earlier alias gets a number; names compare without case, as the server does.
    EXPECT_EQ(F_ProposeViewSelect({{QStringLiteral("X"), {}}, {QStringLiteral("Y"), {}}},
                                  {QStringLiteral("X"), QStringLiteral("[X].[y_id]"), QStringLiteral("[X].[ID]"),
                                   QStringLiteral("Y"), QStringLiteral("[Y].[id]")}),
              QStringLiteral("SELECT [X].[y_id],\r\n       [X].[ID],\r\n       [Y].[id] AS [Y_id2]\r\n"
                             "  FROM [X],\r\n       [Y]\r\n"));
    EXPECT_EQ(F_CreateViewHead(QStringLiteral("V1")), QStringLiteral("CREATE VIEW [V1] AS"));
    // Names of tables and views that hold brackets and dots stay whole.
    EXPECT_EQ(F_ProposeViewSelect({{QStringLiteral("dbo.x]y"), QStringLiteral("a]")}}, {}),
              QStringLiteral("SELECT *\r\n  FROM [dbo.x]]y] [a]]]\r\n"));
    EXPECT_EQ(F_CreateViewHead(QStringLiteral("v]1")), QStringLiteral("CREATE VIEW [v]]1] AS"));
}

// One sp_addlogin case: login, password, and the full expected text.
struct LoginCase {
    const char* login;
    const char* password;
    const char* expected;
};

// The login, password and database become N'...' literals with apostrophes doubled; commas, spaces
// and trailing blanks stay inside the literal.
TEST(CreateUserText, every_value_is_a_unicode_literal_with_apostrophes_doubled) {
    const LoginCase cases[] = {
        {"u1", "p,w", "EXEC sp_addlogin N'u1',N'p,w',N'demo'"},
        {"o'brien", "it's", "EXEC sp_addlogin N'o''brien',N'it''s',N'demo'"},
        {"u2", "a b ", "EXEC sp_addlogin N'u2',N'a b ',N'demo'"},
        {"x", "'); DROP TABLE T; --", "EXEC sp_addlogin N'x',N'''); DROP TABLE T; --',N'demo'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_AddLoginSQL(QString::fromUtf8(c.login), QString::fromUtf8(c.password), QStringLiteral("demo")),
                  QString::fromUtf8(c.expected));
    // What the trace keeps of it.
    EXPECT_EQ(F_MaskSecrets(F_AddLoginSQL(QStringLiteral("o'b"), QStringLiteral("p,w'd"), QStringLiteral("demo"))),
              QStringLiteral("EXEC sp_addlogin N'o''b',********,N'demo'"));
    // Unlike sp_addlogin, the two arguments here are separated by ", " with a space.
    EXPECT_EQ(F_GrantDBAccessSQL(QStringLiteral("o'brien"), QStringLiteral("ユーザ")),
              QStringLiteral("EXEC sp_grantdbaccess N'o''brien', N'ユーザ'"));
}

}  // namespace
