// The table model's own steps and the type table, on a model filled by hand.
#include "catalogue/modDBInfo_S_Table.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Makes the model hold exactly the given columns: gintColumnMax is the last index rather than a
// count, so {"A", "B"} gives gintColumnMax 1 over two default columns that carry only their names.
void setColumns(const QStringList& names) {
    gintColumnMax = short(names.size() - 1);
    gColumns.assign(size_t(names.size()), typColumn{});
    for (int i = 0; i < names.size(); ++i) gColumns[size_t(i)].strName = names[i];
}

// columns: the key's names separated by commas; target: "TABLE(COL, ...)",
// or a text without "(" for a target that was not read.
QStringList names(const QString& strList) {
    // Splits on commas, drops empty parts and trims the rest, so "SUBNO, CODE" gives {"SUBNO",
    // "CODE"} and an empty text gives an empty list.
    QStringList parts;
    for (const QString& part : strList.split(u',', Qt::SkipEmptyParts)) parts << part.trimmed();
    return parts;
}

// Appends one constraint and keeps gConstraints one longer than gintConstraintMax: the first call
// after clearing moves the bound from -1 to 0 and the size to 1.
void addConstraint(const QString& kind, const QString& columns, const QString& target = {}) {
    ++gintConstraintMax;
    gConstraints.resize(size_t(gintConstraintMax) + 1);
    typConstraint constraint;
    constraint.strName = QStringLiteral("K");
    constraint.strKind = kind;
    S_SetConstraintColumns(constraint, names(columns));
    // "M(X, Y)" has its paren at 1, so the table is "M" and the columns "X, Y" once the closing
    // paren is chopped; a target without a paren sets no reference target at all.
    if (const qsizetype paren = target.indexOf(u'('); paren >= 0)
        S_SetReferenceTarget(constraint, target.left(paren), names(target.mid(paren + 1).chopped(1)));
    gConstraints[size_t(gintConstraintMax)] = constraint;
}

class TableModel : public testing::Test {
protected:
    // The model lives in globals that outlive each test, so every test starts from a cleared
    // model.
    void SetUp() override { S_ClearTableInfo(); }
};

// Clearing sets both bounds to -1 but leaves each vector with one default element, and also
// empties the key list and the view source.
TEST_F(TableModel, emptying_leaves_one_empty_element_behind_bounds_of_minus_one) {
    setColumns({"A", "B"});
    addConstraint("P", "A");
    gstrPKList = "...A...";
    gstrViewSource = "CREATE VIEW";
    S_ClearTableInfo();
    EXPECT_EQ(gintColumnMax, -1);
    EXPECT_EQ(gintConstraintMax, -1);
    EXPECT_EQ(gColumns.size(), 1u);
    EXPECT_EQ(gColumns[0].strName, QString());
    EXPECT_EQ(gConstraints.size(), 1u);
    EXPECT_EQ(gstrPKList, QString());
    EXPECT_EQ(gstrViewSource, QString());
}

TEST_F(TableModel, key_list_marks_names_between_dots_in_key_order) {
    // With no primary-key constraint the list is only the opening and closing dots, "..." twice.
    S_MakePKList();
    EXPECT_EQ(gstrPKList, "......");
    // Only the first "P" constraint counts: the unique one and the later "OTHER" key add nothing,
    // and its names keep the key's order.
    addConstraint("U", "X");
    addConstraint("P", "SUBNO, CODE");
    addConstraint("P", "OTHER");
    S_MakePKList();
    EXPECT_EQ(gstrPKList, "...SUBNO...CODE...");
}

// The bracketed list follows column order and the blnPrimaryKey flags, not any constraint, and is
// empty when no flag is set.
TEST_F(TableModel, key_columns_come_in_column_order_bracketed) {
    setColumns({"CODE", "CODE2", "SUBNO"});
    gColumns[0].blnPrimaryKey = true;
    gColumns[2].blnPrimaryKey = true;
    S_MakePKColumns();
    EXPECT_EQ(gstrPKColumns, "[CODE], [SUBNO]");
    gColumns[0].blnPrimaryKey = gColumns[2].blnPrimaryKey = false;
    S_MakePKColumns();
    EXPECT_EQ(gstrPKColumns, QString());
}

// The key order goes into ORDER BY: a key column's name must stay one name.
TEST_F(TableModel, key_columns_with_brackets_spaces_and_commas_stay_one_name_each) {
    setColumns({"id];DROP/**/TABLE/**/dbo.victim;--", "a, b", "x y"});
    // The key's columns are set directly after an empty start because names() would split "a, b"
    // at its comma.
    addConstraint("P", "");
    S_SetConstraintColumns(gConstraints[0], {"id];DROP/**/TABLE/**/dbo.victim;--", "a, b", "x y"});
    S_MakePKList();
    EXPECT_EQ(gstrPKList, "...id];DROP/**/TABLE/**/dbo.victim;--...a, b...x y...");
    for (typColumn& column : gColumns) column.blnPrimaryKey = true;
    S_MakePKColumns();
    // Inside brackets each "]" is doubled, so "id]" becomes "[id]]" and the whole text still reads
    // as one name; commas and spaces need no change.
    EXPECT_EQ(gstrPKColumns, "[id]];DROP/**/TABLE/**/dbo.victim;--], [a, b], [x y]");
}

TEST_F(TableModel, constraints_mark_referenced_tables_and_number_unique_constraints_that_matched) {
    setColumns({"A", "B", "C", "D", "e"});
    addConstraint("R", "A, B", "M(X, Y)");
    // Numbers go only to unique constraints that marked a column, so "C" gets 1 and "D" gets 2
    // rather than 2 and 3.
    addConstraint("U", "NOPE");  // matches nothing: the number is not used up
    addConstraint("U", "C");
    // "D" is marked even though "E" finds no column, so a partly matching key still uses up a
    // number.
    addConstraint("U", "D,E");  // exact case: "E" is not "e"
    // A check constraint marks nothing.
    addConstraint("C", "");
    // With no target read, column "e" gets no reference.
    addConstraint("R", "e", "NOPAREN");
    S_ApplyConstraints();
    EXPECT_EQ(gColumns[0].strReference, "M");
    EXPECT_EQ(gColumns[1].strReference, "M");
    EXPECT_EQ(gColumns[2].strUniqueNo, "1");
    EXPECT_EQ(gColumns[3].strUniqueNo, "2");
    EXPECT_EQ(gColumns[4].strUniqueNo, QString());
    EXPECT_EQ(gColumns[4].strReference, QString());
}

// The first four fields are what S_SetColumnType gets; name is what F_GetTypeName should give, and
// the rest are the expected fields of the column.
struct TypeCase {
    int code;
    long definedSize;
    int precision;
    int scale;
    const char* name;
    short inputClass;
    short inputWidth;
    long size;
    short outScale;
    const char* description;
};

class TypeTable : public testing::TestWithParam<TypeCase> {};

// One run per row: the type name, the code kept in intAdoType, the input class and width, the
// size, the scale and the type note are all checked together.
TEST_P(TypeTable, maps_the_field_to_name_class_width_size_scale_and_description) {
    const TypeCase& c = GetParam();
    typColumn column;
    column.strName = "COL";
    S_SetColumnType(column, c.code, c.definedSize, c.precision, c.scale);
    EXPECT_EQ(F_GetTypeName(c.code), QString::fromUtf8(c.name));
    EXPECT_EQ(column.intAdoType, c.code);
    EXPECT_EQ(column.intInputClass, c.inputClass);
    EXPECT_EQ(column.intInputWidth, c.inputWidth);
    EXPECT_EQ(column.lngSize, c.size);
    EXPECT_EQ(column.intScale, c.outScale);
    // The note is the column name, two ideographic spaces, then the description for the type.
    EXPECT_EQ(column.strTypeNote, QStringLiteral("COL　　") + QString::fromUtf8(c.description));
}

// Rows show the size does not always follow the defined size: some codes give a fixed size (24,
// 53, 8, 16), the decimal row takes its precision 10 and scale 2, and the long nvarchar keeps a
// size of 1073741823 while its input width stops at 32767.
INSTANTIATE_TEST_SUITE_P(
    Codes, TypeTable,
    testing::Values(
        TypeCase{2, 2, 5, 255, "smallint", 3, 7, 5, 0, "整数型-smallint-(-32,768～32,767)"},
        TypeCase{3, 4, 10, 255, "int", 3, 14, 10, 0, "長整数型-int-(-2,147,483,648～2,147,483,647)"},
        TypeCase{4, 4, 7, 255, "real", 3, 20, 24, 0, "単精度浮動小数点型-real-(-3.40E+38～3.40E+38)"},
        TypeCase{5, 8, 15, 255, "float", 3, 20, 53, 0, "倍精度浮動小数点型-float-(-1.79E+308～1.79E+308)"},
        TypeCase{6, 8, 19, 255, "money", 3, 20, 19, 4,
                 "通貨型-money-(-922,337,203,685,477.5808～+922,337,203,685,477.5807)"},
        TypeCase{7, 8, 0, 0, "datetime", 2, 23, 8, 0, "日付型　　F6キーで日時入力補助画面表示"},
        TypeCase{11, 2, 255, 255, "bit", 3, 1, 1, 0, "ビット型-bit-(0 or 1)"},
        TypeCase{12, 8016, 255, 255, "sql_variant", 0, 10, 0, 0, "Variant型-sql_variant-(未サポート)"},
        TypeCase{16, 1, 3, 255, "tinyint", 3, 3, 3, 0, "バイト型-tinyint-(0～255)"},
        TypeCase{17, 1, 3, 255, "tinyint", 3, 3, 3, 0, "バイト型-tinyint-(0～255)"},
        TypeCase{20, 8, 19, 255, "bigint", 3, 25, 19, 0,
                 "符号付き整数 -bigint-(-9,223,372,036,854,775,808～+9,223,372,036,854,775,807)"},
        TypeCase{72, 16, 255, 255, "uniqueidentifier", 3, 40, 16, 0, "uniqueidentifier型-uniqueidentifier-(16Byte)"},
        TypeCase{128, 8, 255, 255, "binary", 0, 10, 8, 0, "バイナリ型-binary-(未サポート)"},
        TypeCase{129, 6, 255, 255, "char", 1, 6, 6, 0, "文字列型-char-(6バイト)"},
        TypeCase{130, 10, 255, 255, "nchar", 1, 10, 10, 0, "文字列型-nchar-(10文字)"},
        TypeCase{131, 19, 10, 2, "decimal", 3, 39, 10, 2, "十進型-decimal-(-10^28-1～10^28-1)"},
        TypeCase{133, 6, 0, 0, "datetime", 2, 10, 6, 0, "日付型(yyyymmdd)　　F6キーで日時入力補助画面表示"},
        TypeCase{134, 6, 0, 0, "datetime", 2, 12, 6, 0, "時刻型(hhmmss)　　F6キーで日時入力補助画面表示"},
        TypeCase{135, 16, 23, 3, "datetime", 2, 23, 8, 0, "日付時刻型(yyyymmddhhmmss)　　F6キーで日時入力補助画面表示"},
        TypeCase{200, 20, 255, 255, "varchar", 1, 20, 20, 0, "文字列型-varchar-(20バイト)"},
        TypeCase{201, 2147483647, 255, 255, "text", 0, 10, 16, 0, "メモ型-text-(未サポート)"},
        TypeCase{202, 40, 255, 255, "nvarchar", 1, 40, 40, 0, "文字列型-nvarchar-(40文字)"},
        TypeCase{202, 1073741823, 255, 255, "nvarchar", 1, 32767, 1073741823, 0, "文字列型-nvarchar-(1073741823文字)"},
        TypeCase{203, 1073741823, 255, 255, "ntext", 0, 10, 16, 0, "メモ型-ntext-(未サポート)"},
        TypeCase{204, 16, 255, 255, "varbinary", 0, 10, 16, 0, "バイナリ型-varbinary-(未サポート)"},
        TypeCase{205, 2147483647, 255, 255, "image", 0, 10, 16, 0, "イメージ型-image-(未サポート)"},
        TypeCase{141, 7, 255, 255, "?????", 0, 10, 7, 0, "(未サポート)"}));

TEST(TableReaderTexts, reference_query_joins_sixteen_key_columns_old_style_or_with_left_outer_joins) {
    const QStringList old = F_ReferencesSQL(42, false).split("\r\n");
    // The text ends with CR LF, so splitting leaves one empty element after the last line.
    EXPECT_EQ(old.size(), 3 + 16 + 2 + 16 + 2 + 32 + 1);  // the last CR LF leaves an empty tail
    EXPECT_EQ(old[1], "       OBJECTPROPERTY(REF.constid, 'CnstIsDeleteCascade') AS DELETE_CASCADE,");
    EXPECT_EQ(old[2], "       OBJECTPROPERTY(REF.constid, 'CnstIsUpdateCascade') AS UPDATE_CASCADE,");
    EXPECT_TRUE(old.contains(" WHERE REF.constid = 42"));
    EXPECT_TRUE(old.contains("   AND COL16.colid   =* REF.rkey16"));
    EXPECT_FALSE(F_ReferencesSQL(42, false).contains("status"));  // undocumented from SQL Server 2005 on

    // The ANSI form writes one LEFT OUTER JOIN line per key column, with a two-digit alias such as
    // COL09 but the plain rkey9 column, and still ends with the WHERE line.
    const QString ansi = F_ReferencesSQL(42, true);
    EXPECT_FALSE(ansi.contains("=*"));
    EXPECT_TRUE(ansi.contains(
        "       LEFT OUTER JOIN syscolumns COL09 ON COL09.id = REF.rkeyid AND COL09.colid = REF.rkey9\r\n"));
    EXPECT_TRUE(ansi.endsWith(" WHERE REF.constid = 42\r\n"));
}

TEST(TableReaderTexts, names_are_compared_upper_cased_as_unicode_literals_with_apostrophes_doubled) {
    // Both names are upper-cased, put in N'' literals and have each apostrophe doubled, so
    // matching does not depend on case.
    EXPECT_EQ(F_ObjectIDSQL("dbo", "O'Brien"),
              "SELECT id\r\n"
              "  FROM sysobjects OBJ,\r\n"
              "       sysusers   USR\r\n"
              " WHERE OBJ.uid = USR.uid\r\n"
              "   AND UPPER(CONVERT(NVARCHAR(128), OBJ.name)) = N'O''BRIEN'\r\n"
              "   AND UPPER(CONVERT(NVARCHAR(128), USR.name)) = N'DBO'\r\n");
    // For sp_columns the names keep their case and only the apostrophe is doubled.
    EXPECT_EQ(F_IdentitySQL("dbo", "O'Brien"), "EXEC sp_columns @table_name = N'O''Brien', @table_owner = N'dbo'");
    EXPECT_TRUE(
        F_IndexColumnsSQL("dbo", "t1", "ix").contains("   AND UPPER(CONVERT(NVARCHAR(128), OBJ.name)) = N'T1'\r\n"));
    // With an empty table name the query leaves out the table condition entirely.
    EXPECT_FALSE(F_IndexColumnsSQL("dbo", "", "ix").contains("OBJ.name"));
    EXPECT_TRUE(F_FKColumnsSQL("dbo", "S", "FK").endsWith(" ORDER BY FKY.keyno\r\n"));
}

}  // namespace
