/*
 * Pins the pure helpers behind the main screen's object operations with fixed inputs and no
 * server. It covers which list column names an item and how owner and name are bracket-quoted into
 * TRUNCATE, DROP, ALTER and sp_rename statements. It also covers who may rename, how the
 * information and CREATE INDEX texts are laid out, how find wraps round the list, and how the
 * saved list text ends each line. Each test builds its inputs with the two local helpers and
 * compares whole strings, so a changed space, bracket or line ending fails.
 */
#include "browser/modObjectOps.h"

#include <gtest/gtest.h>

namespace {

// Converts through UTF-8 so the Japanese literals in the expectations reach QString intact.
QString q(const char* text) { return QString::fromUtf8(text); }
// Builds an ObjectName as {owner, name}; the two parts stay apart so each statement builder can
// quote them one by one.
ObjectName n(const char* owner, const char* name) { return {q(owner), q(name)}; }

}  // namespace

// The spaces around both inputs show that the chosen column is trimmed; for the Constraint kind
// the first argument is not used even though it holds text.
TEST(ObjectOps, item_name_is_column_one_for_constraints_and_column_zero_otherwise) {
    EXPECT_EQ(F_ItemName(ObjectKind::Table, q(" dbo.T1 "), q("2004/03/15 14:07:09")), q("dbo.T1"));
    EXPECT_EQ(F_ItemName(ObjectKind::Constraint, q("CK"), q(" dbo.CK_T1 ")), q("dbo.CK_T1"));
    EXPECT_EQ(F_ItemName(ObjectKind::Index, q("dbo.IX_A"), q("--/--")), q("dbo.IX_A"));
}

// Inside brackets only ']' is doubled ("x]y z" becomes [x]]y z]), while a quote and a dot stay as
// they are. Inside the N'...' literals of sp_rename only the quote is doubled, so a new name
// carrying "', @newname = N'x" stays one literal. The kind code passed to F_DropSQL picks the
// keyword, and an unlisted code such as PKGHD yields an empty statement.
TEST(ObjectOps, statements_quote_owner_and_name_apart) {
    struct Case {
        QString got;
        const char* want;
    };
    const Case cases[] = {
        {F_TruncateSQL(n("dbo", "T1")), "TRUNCATE TABLE [dbo].[T1]"},
        {F_TruncateSQL(n("dbo", "O'K")), "TRUNCATE TABLE [dbo].[O'K]"},
        {F_TruncateSQL(n("dbo", "x]y z")), "TRUNCATE TABLE [dbo].[x]]y z]"},
        {F_DropSQL(n("dbo", "T1"), q("TABLE")), "DROP TABLE [dbo].[T1]"},
        {F_DropSQL(n("dbo", "V1"), q("VIEW")), "DROP VIEW [dbo].[V1]"},
        {F_DropSQL(n("dbo", "P1"), q("PROCE")), "DROP PROCEDURE [dbo].[P1]"},
        {F_DropSQL(n("dbo", "F1"), q("FUNCT")), "DROP FUNCTION [dbo].[F1]"},
        {F_DropSQL(n("dbo", "TR1"), q("TRRIG")), "DROP TRIGGER [dbo].[TR1]"},
        {F_DropSQL(n("dbo", "X"), q("PKGHD")), ""},
        {F_DropSQL(n("dbo", "[x]"), q("TABLE")), "DROP TABLE [dbo].[[x]]]"},
        {F_DropSQL(n("dbo", "a.b"), q("TABLE")), "DROP TABLE [dbo].[a.b]"},
        {F_DropIndexSQL(n("dbo", "IX_A"), n("dbo", "T1")), "DROP INDEX [dbo].[T1].[IX_A]"},
        {F_DropIndexSQL(n("dbo", "IX.B"), n("dbo", "受注")), "DROP INDEX [dbo].[受注].[IX.B]"},
        {F_DropConstraintSQL(n("dbo", "CK_T1"), n("dbo", "T1")), "ALTER TABLE [dbo].[T1] DROP CONSTRAINT [CK_T1]"},
        {F_DropConstraintSQL(n("kanri", "CK]T1"), n("kanri", "T1")),
         "ALTER TABLE [kanri].[T1] DROP CONSTRAINT [CK]]T1]"},
        {F_RenameSQL(n("dbo", "T1"), q("T2")), "EXEC sp_rename @objname = N'[dbo].[T1]', @newname = N'T2'"},
        {F_RenameSQL(n("dbo", "O'K"), q("表2")), "EXEC sp_rename @objname = N'[dbo].[O''K]', @newname = N'表2'"},
        {F_RenameSQL(n("dbo", "T1"), q("T2', @newname = N'x")),
         "EXEC sp_rename @objname = N'[dbo].[T1]', @newname = N'T2'', @newname = N''x'"},
        {F_RenameSQL(n("dbo", "A]\"B"), q("テスト値]改\"")),
         "EXEC sp_rename @objname = N'[dbo].[A]]\"B]', @newname = N'テスト値]改\"'"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, q(c.want));
    // The typed name comes back unchanged, even with a ']' in it.
    EXPECT_EQ(F_RenamedName(q("A]B")), q("A]B"));
    EXPECT_EQ(F_RenamedName(q("T2")), q("T2"));
}

// Only the owner part is compared with the login's owner, ignoring case, and it must match whole:
// a prefix such as dbox, an empty owner or a dotted owner such as dbo.x is refused.
TEST(ObjectOps, rename_is_allowed_for_the_logins_owner_in_any_case_only) {
    EXPECT_TRUE(F_MayRename(n("dbo", "T1"), q("dbo")));
    EXPECT_TRUE(F_MayRename(n("DBO", "T1"), q("dbo")));
    EXPECT_TRUE(F_MayRename(n("dbo", "a.b"), q("DBO")));
    EXPECT_FALSE(F_MayRename(n("dbox", "T1"), q("dbo")));
    EXPECT_FALSE(F_MayRename(n("kanri", "T1"), q("dbo")));
    EXPECT_FALSE(F_MayRename(n("", ""), q("dbo")));
    EXPECT_FALSE(F_MayRename(n("dbo.x", "T1"), q("dbo")));
}

// Each label is padded with full-width spaces to one width, every line ends in CR LF including the
// last, and an empty kind still yields its labelled line.
TEST(ObjectOps, index_information_has_five_padded_lines) {
    EXPECT_EQ(F_IndexInfoText(q("dbo.IX_A"), q("--/UQ"), q(""), q("dbo.T1"), q("A, B")),
              q("インデックス名　　　dbo.IX_A\r\n"
                "ユニーク　　　　　　--/UQ\r\n"
                "インデックス種類　　\r\n"
                "テーブル　　　　　　dbo.T1\r\n"
                "カラム　　　　　　　A, B\r\n"));
}

// Unlike the index text, the last line has no CR LF; the two-letter kind code becomes its label,
// and the other three codes are checked on their own.
TEST(ObjectOps, constraint_information_has_four_lines_and_the_kind_text) {
    EXPECT_EQ(F_ConstraintInfoText(q("PK"), q("dbo.PK_T1"), q("T1"), q("A, B")),
              q("制約名称　　dbo.PK_T1\r\n"
                "制約種類　　プリイマリーキー制約\r\n"
                "テーブル　　T1\r\n"
                "カラム　　　A, B"));
    EXPECT_EQ(F_ConstraintKindText(q("FK")), q("外部参照制約"));
    EXPECT_EQ(F_ConstraintKindText(q("CK")), q("チェック制約"));
    EXPECT_EQ(F_ConstraintKindText(q("UQ")), q("一意制約"));
}

// UNIQUE follows only the /UQ half of the flag text, not the keys' flag: "PK/--" with keys marked
// true gives no UNIQUE. The PK rows use the keys marked true and come out CLUSTERED. Keys are
// joined with ", " inside the parentheses, and empty keys give an empty string.
TEST(ObjectOps, index_create_text_is_unique_only_for_unique_keys) {
    // ab holds two keys and the false flag; b holds one key and the true flag.
    const typIndexKeys ab{{q("[A] ASC"), q("[B] DESC")}, false};
    const typIndexKeys b{{q("[B] ASC")}, true};
    EXPECT_EQ(F_IndexCreateSQL(n("dbo", "UX"), q("--/UQ"), n("dbo", "T1"), ab),
              q("CREATE UNIQUE INDEX [UX]\r\nON [dbo].[T1]([A] ASC, [B] DESC);"));
    EXPECT_EQ(F_IndexCreateSQL(n("dbo", "PK_T1"), q("PK/UQ"), n("dbo", "T1"), b),
              q("CREATE UNIQUE CLUSTERED INDEX [PK_T1]\r\nON [dbo].[T1]([B] ASC);"));
    EXPECT_EQ(F_IndexCreateSQL(n("dbo", "IX"), q("--/--"), n("dbo", "T1"), ab),
              q("CREATE INDEX [IX]\r\nON [dbo].[T1]([A] ASC, [B] DESC);"));
    EXPECT_EQ(F_IndexCreateSQL(n("dbo", "PK"), q("PK/--"), n("dbo", "T1"), b),
              q("CREATE CLUSTERED INDEX [PK]\r\nON [dbo].[T1]([B] ASC);"));
    EXPECT_EQ(F_IndexCreateSQL(n("dbo", "T1"), q("--/--"), n("dbo", "T1"), typIndexKeys{}), QString());  // a heap
}

// The search starts at the item after the selection, matches case-insensitively anywhere in the
// name, wraps to the top and tries the selected item last. From 2, "abc" passes 3 and finds 0;
// from 1, "x" matches only dbo.X itself. A selection of -1 starts at index 0, and no match or an
// empty list gives -1.
TEST(ObjectOps, find_runs_after_the_selection_and_wraps_round_to_it) {
    const QStringList names{q("dbo.TABLE_ABC"), q("dbo.X"), q("dbo.abc2"), q("dbo.Y")};
    EXPECT_EQ(F_FindObject(names, 0, q("abc")), 2);
    EXPECT_EQ(F_FindObject(names, 2, q("abc")), 0);
    EXPECT_EQ(F_FindObject(names, 3, q("ABC")), 0);
    EXPECT_EQ(F_FindObject(names, 1, q("x")), 1);  // the selected item itself comes last
    EXPECT_EQ(F_FindObject(names, -1, q("y")), 3);
    EXPECT_EQ(F_FindObject(names, -1, q("zz")), -1);
    EXPECT_EQ(F_FindObject(names, 1, q("zz")), -1);
    EXPECT_EQ(F_FindObject({}, -1, q("a")), -1);
    EXPECT_EQ(F_FindObject({q("dbo.顧客")}, 0, q("顧")), 0);
}

// Every name, the last included, is followed by CR LF, and an empty list gives an empty string
// rather than a lone line ending.
TEST(ObjectOps, list_text_ends_every_name_with_cr_lf) {
    EXPECT_EQ(F_ObjectListText({q("dbo.A"), q("dbo.顧客")}), q("dbo.A\r\ndbo.顧客\r\n"));
    EXPECT_EQ(F_ObjectListText({}), QString());
}
