/*
 * Tests the table-creation and alteration texts. F_CreateTBLText renders typCreateTBL rows, each a
 * typDicRow of name, type, size, not-null mark, default and unique mark. Lines become rows, names
 * are checked by byte length, ALTER statements are built, and F_ApplyAlterMarks runs marked drops
 * and additions through a callback that reports success. F_CloneRows and F_AlterRows derive rows
 * from the gColumns and gintColumnMax globals, so that test fills those by hand and clears them on
 * both sides.
 */
#include "schema/modCreateTBL.h"
#include "catalogue/modTableModel.h"
#include "schema/modAlter.h"
#include "support/RefusalText.h"

#include <gtest/gtest.h>

namespace {
// The marks and the default are empty unless given.
typDicRow row(const QString& name, const QString& type, const QString& size, const QString& notNull = {},
              const QString& def = {}, const QString& unique = {}) {
    return {name, type, size, notNull, def, unique};
}
}  // namespace

// The table name is trimmed. Names pad to the longest bracketed name plus one, counted in bytes:
// [PRICE] is 7, [品名] is 6 and [ID] is 4, so each type starts in column 9. Types pad the same way
// to 14, the last column ends in ")" without padding or comma, and a nullable column gets no NULL
// word.
TEST(CreateTBLText, pads_names_and_types_in_bytes_and_ends_with_the_last_column) {
    typCreateTBL table;
    table.strTable = QStringLiteral(" 受注 ");
    table.rows = {row("ID", "int", "0", "×"), row(QStringLiteral("品名"), "varchar", "40", "", "'x'", "○"),
                  row("PRICE", "decimal", "10,2")};
    EXPECT_EQ(F_CreateTBLText(table).toStdString(), std::string("CREATE TABLE [受注]\r\n("
                                                                "\r\n [ID]    int           NOT NULL,"
                                                                "\r\n [品名]  varchar(40)   DEFAULT 'x' UNIQUE,"
                                                                "\r\n [PRICE] decimal(10,2))"));
}

// The key constraint follows the columns in the listed order (B, A). The extra text is trimmed and
// placed on its own unindented line before the closing ")".
TEST(CreateTBLText, adds_the_key_and_the_extra_text) {
    typCreateTBL table;
    table.strTable = "T";
    table.rows = {row("A", "int", "0", "×"), row("B", "char", "2", "×")};
    table.blnPK = true;
    table.strPKName = "PK_T";
    table.pkColumns = {"B", "A"};
    table.strAddWhere = QStringLiteral("  CONSTRAINT CK_T CHECK (A > 0)  ");
    EXPECT_EQ(F_CreateTBLText(table).toStdString(), std::string("CREATE TABLE [T]\r\n("
                                                                "\r\n [A] int     NOT NULL,"
                                                                "\r\n [B] char(2) NOT NULL,"
                                                                "\r\n CONSTRAINT [PK_T] PRIMARY KEY ([B], [A]),"
                                                                "\r\nCONSTRAINT CK_T CHECK (A > 0)\r\n)"));
}

// Each "]" in a table, column or key name is doubled inside its brackets.
TEST(CreateTBLText, brackets_in_names_are_doubled_so_each_name_stays_one_name) {
    typCreateTBL table;
    table.strTable = QStringLiteral("T]; DROP TABLE X; --");
    table.rows = {row(QStringLiteral("a]b"), "int", "0")};
    table.blnPK = true;
    table.strPKName = QStringLiteral("P]K");
    table.pkColumns = {QStringLiteral("a]b")};
    const QString sql = F_CreateTBLText(table);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("CREATE TABLE [T]]; DROP TABLE X; --]\r\n"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("[a]]b]"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("CONSTRAINT [P]]K] PRIMARY KEY ([a]]b])"))) << sql.toStdString();
}

// A line of five fields is refused. Fields are trimmed, and the words NOT NULL and UNIQUE become
// the marks "×" and "○". F_HasColumnName compares without case, and its third argument skips that
// row index, so a row being edited can keep its own name.
TEST(CreateTBLRows, lines_become_rows_only_with_six_fields_and_names_are_unique_in_any_case) {
    typDicRow r;
    EXPECT_FALSE(F_RowFromLine(QStringLiteral("A\tint\t0\t\t"), r));
    ASSERT_TRUE(F_RowFromLine(QStringLiteral(" NAME \t varchar \t 20 \tNOT NULL\t 'x' \tUNIQUE"), r));
    EXPECT_EQ(r, (typDicRow{"NAME", "varchar", "20", QStringLiteral("×"), "'x'", QStringLiteral("○")}));
    const std::vector<typDicRow> rows{r, row("ID", "int", "0")};
    EXPECT_TRUE(F_HasColumnName(rows, "name"));
    EXPECT_FALSE(F_HasColumnName(rows, "name", 0));
    EXPECT_FALSE(F_HasColumnName(rows, "CODE"));
}

// Kind 0 is the table and 1 the primary key. A name blank after trimming is refused, and 128 bytes
// pass while 129 do not; 65 kanji make 130 bytes.
TEST(CreateTBLNames, table_and_key_names_are_counted_in_bytes) {
    EXPECT_EQ(refusalText(F_CheckNameLength(" ", 0)), QStringLiteral("テーブル名を入力して下さい！"));
    EXPECT_EQ(refusalText(F_CheckNameLength("", 1)), QStringLiteral("プライマリーキー名を入力して下さい！"));
    EXPECT_EQ(refusalText(F_CheckNameLength(QString(128, 'T'), 0)), QString());
    EXPECT_EQ(refusalText(F_CheckNameLength(QString(129, 'T'), 0)),
              QStringLiteral("テーブル名が長すぎます！(最大128バイト)"));
    EXPECT_EQ(refusalText(F_CheckNameLength(QStringLiteral("鍵").repeated(65), 1)),
              QStringLiteral("プライマリーキー名が長すぎます！(最大128バイト)"));
}

// ADD writes type and size, then DEFAULT, NOT NULL and UNIQUE in that order. An empty schema
// leaves only [T], and the last argument of F_DropConstraintSQL appends CASCADE.
TEST(AlterText, builds_add_drop_and_constraint_statements) {
    typAlterRow add;
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("C\tvarchar\t20\t×\t'x'\t"), add));
    EXPECT_EQ(F_AddColumnSQL(ObjectName{"dbo", "T"}, add),
              QStringLiteral("ALTER TABLE [dbo].[T] ADD [C] varchar(20) DEFAULT 'x' NOT NULL"));
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("P\tdecimal\t10,2\t\t\t○"), add));
    EXPECT_EQ(F_AddColumnSQL(ObjectName{{}, "T"}, add), QStringLiteral("ALTER TABLE [T] ADD [P] decimal(10,2) UNIQUE"));
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("N\tint\t0\t\t\t"), add));
    EXPECT_EQ(F_AddColumnSQL(ObjectName{{}, "T"}, add), QStringLiteral("ALTER TABLE [T] ADD [N] int"));
    EXPECT_EQ(F_DropColumnSQL(ObjectName{"dbo", "T"}, "a]b"),
              QStringLiteral("ALTER TABLE [dbo].[T] DROP COLUMN [a]]b]"));
    EXPECT_EQ(F_DropConstraintSQL(ObjectName{"dbo", "T"}, "UQ_T", true),
              QStringLiteral("ALTER TABLE [dbo].[T] DROP CONSTRAINT [UQ_T] CASCADE"));
    EXPECT_EQ(F_DropConstraintSQL(ObjectName{"dbo", "T"}, "UQ_T", false),
              QStringLiteral("ALTER TABLE [dbo].[T] DROP CONSTRAINT [UQ_T]"));
}

// Field 0 holds the mark and field 1 the name. With no drop marked and no added row, there is
// nothing to do; dropping every existing column is refused unless an added row remains.
TEST(AlterMarks, refuses_nothing_to_do_and_dropping_every_column) {
    std::vector<typAlterRow> rows(2);
    rows[0][1] = "A";
    rows[1][1] = "B";
    EXPECT_EQ(refusalText(F_CheckAlterMarks(rows)), QStringLiteral("追加・または削除するカラムがありません！"));
    rows[0][0] = rows[1][0] = kMarkDrop;
    EXPECT_EQ(refusalText(F_CheckAlterMarks(rows)), QStringLiteral("全カラムを削除することはできません！"));
    typAlterRow add;
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("C\tint\t0\t\t\t"), add));
    rows.push_back(add);
    EXPECT_EQ(refusalText(F_CheckAlterMarks(rows)), QString());
}

// Drops run from the bottom row up, so C comes before A. A failed drop stops the remaining drops,
// but additions still run, and the result is false if any statement failed.
TEST(AlterMarks, drops_run_bottom_up_and_stop_at_a_failure_while_additions_still_run) {
    std::vector<typAlterRow> rows(4);
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) rows[i][1] = names[i];
    rows[0][0] = kMarkDrop;
    rows[2][0] = kMarkDrop;
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("E\tint\t0\t\t\t"), rows[3]));
    QStringList ran;
    // Returning false reports failure; here the drop of C fails.
    const bool allRan = F_ApplyAlterMarks(rows, ObjectName{"dbo", "T"}, [&](const QString& sql) {
        ran << sql;
        return !sql.contains("[C]");
    });
    EXPECT_EQ(ran, (QStringList{"ALTER TABLE [dbo].[T] DROP COLUMN [C]", "ALTER TABLE [dbo].[T] ADD [E] int"}));
    EXPECT_FALSE(allRan);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], kMarkDrop);  // never ran
    EXPECT_EQ(rows[2][0], kMarkDrop);
    // The added row loses its mark after running, so a second pass does not add it again.
    EXPECT_EQ(rows[3][0], QString());

    ran.clear();
    // C now succeeds and its row is removed; A fails and keeps its mark. The only statements run
    // are the two drops.
    EXPECT_FALSE(F_ApplyAlterMarks(rows, ObjectName{"dbo", "T"}, [&](const QString& sql) {
        ran << sql;
        return !sql.contains("[A]");
    }));
    EXPECT_EQ(ran, (QStringList{"ALTER TABLE [dbo].[T] DROP COLUMN [C]", "ALTER TABLE [dbo].[T] DROP COLUMN [A]"}));
    ASSERT_EQ(rows.size(), 3u);  // C is gone
    EXPECT_EQ(rows[0][1], "A");
}

// The driver reports smallmoney as money and smalldatetime as datetime; the
// rows of a clone and of the alteration screen show what the server declares.
TEST(ModelRows, clone_and_alteration_rows_show_the_type_the_server_declares) {
    // The globals are filled by hand: last index 1 with two entries, and ADO types that name the
    // wider types. The rows must take strServerType instead, and smallmoney's size comes out as
    // "0" even though lngSize is 10.
    S_ClearTableInfo();
    gintColumnMax = 1;
    gColumns.assign(2, typColumn{});
    gColumns[0].strName = QStringLiteral("額");
    gColumns[0].intAdoType = 6;  // money, as the driver has it
    gColumns[0].lngSize = 10;
    gColumns[0].intScale = 4;
    gColumns[0].strServerType = QStringLiteral("smallmoney");
    gColumns[1].strName = QStringLiteral("日");
    gColumns[1].intAdoType = 135;  // datetime, as the driver has it
    gColumns[1].strServerType = QStringLiteral("smalldatetime");
    const std::vector<typDicRow> clone = F_CloneRows();
    EXPECT_EQ(clone[0][1], QStringLiteral("smallmoney"));
    EXPECT_EQ(clone[0][2], QStringLiteral("0"));
    EXPECT_EQ(clone[1][1], QStringLiteral("smalldatetime"));
    const std::vector<typAlterRow> alter = F_AlterRows();
    EXPECT_EQ(alter[0][2], QStringLiteral("smallmoney"));
    EXPECT_EQ(alter[1][2], QStringLiteral("smalldatetime"));
    S_ClearTableInfo();
}

// nvarchar, nchar (in any case) and ntext turn a quoted default into an N literal, and an existing
// N'x' is not prefixed again. varchar keeps a plain literal, and an expression in parentheses is
// untouched, both in CREATE and in ALTER ... ADD.
TEST(CreateTBLText, text_defaults_of_unicode_columns_are_n_literals) {
    typCreateTBL table;
    table.strTable = "T";
    table.rows = {row("A", "nvarchar", "10", "", QStringLiteral("'한국어'")), row("B", "NCHAR", "2", "", "N'x'"),
                  row("C", "varchar", "2", "", "'x'"), row("D", "nvarchar", "20", "", "(user_name())")};
    const QString sql = F_CreateTBLText(table);
    EXPECT_TRUE(sql.contains(QStringLiteral("DEFAULT N'한국어'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("DEFAULT N'x'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("DEFAULT 'x'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("DEFAULT (user_name())"))) << sql.toStdString();

    typAlterRow add;
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("C\tntext\t0\t\t'あ'\t"), add));
    EXPECT_EQ(F_AddColumnSQL(ObjectName{{}, "T"}, add), QStringLiteral("ALTER TABLE [T] ADD [C] ntext DEFAULT N'あ'"));
}
