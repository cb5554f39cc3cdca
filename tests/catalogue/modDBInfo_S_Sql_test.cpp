/*
 * Checks the exact text of the catalogue queries built by the F_*SQL functions, and the small
 * rules and labels applied to their results. Each expected query is assembled from shared line
 * lists joined with CRLF, so two cases differ only in their filter lines. Parameterised suites run
 * one expectation for each owner and system-flag combination. The remaining tests check owner
 * matching, schema-type filtering, index and constraint labels, date formatting and the count
 * label on fixed inputs.
 */
#include "catalogue/modDBInfo_S.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QStringList>

namespace {

// Every line, the last included, gets a CRLF terminator, so an expected query always ends with
// CRLF; {"a", "b"} gives "a\r\nb\r\n".
QString lines(const QStringList& list) {
    QString sql;
    for (const QString& line : list) sql += line + QStringLiteral("\r\n");
    return sql;
}

// First branch of the union: objects of type 'K' joined to the table they belong to, to that
// table's owner and to the owner of the key object itself; the case's first filter line goes
// straight after it.
const QStringList kIndexHead{
    "SELECT CONVERT(NVARCHAR(128), IDX.name)     AS INDEX_NAME,",
    "       CONVERT(NVARCHAR(128), TBL.name)     AS TABLE_NAME,",
    "       CONVERT(NVARCHAR(128), IDX_USR.name) AS IDX_OWNER,",
    "       CONVERT(NVARCHAR(128), TBL_USR.name) AS TBL_OWNER,",
    "       IDX.status                           AS INDEX_TYPE",
    "  FROM sysindexes   IDX,",
    "       sysobjects   OBJ,",
    "       sysobjects   TBL,",
    "       sysusers     IDX_USR,",
    "       sysusers     TBL_USR",
    " WHERE OBJ.uid        = IDX_USR.uid",
    "   AND OBJ.parent_obj = TBL.id",
    "   AND OBJ.parent_obj = IDX.id",
    "   AND TBL.uid        = TBL_USR.uid",
    "   AND OBJ.type       = 'K'",
};
// Second branch: every index joined to its own object, whose single owner fills both owner
// columns; the case's second filter line follows it, then the ORDER BY.
const QStringList kIndexMiddle{
    "UNION",
    "SELECT CONVERT(NVARCHAR(128), IDX.name)     AS INDEX_NAME,",
    "       CONVERT(NVARCHAR(128), OBJ.name)     AS TABLE_NAME,",
    "       CONVERT(NVARCHAR(128), USR.name)     AS IDX_OWNER,",
    "       CONVERT(NVARCHAR(128), USR.name)     AS TBL_OWNER,",
    "       IDX.status                           AS INDEX_TYPE",
    "  FROM sysindexes   IDX,",
    "       sysobjects   OBJ,",
    "       sysusers     USR",
    " WHERE OBJ.uid        = USR.uid",
    "   AND OBJ.id         = IDX.id",
};

// filter1 is the owner or type rule written for the first branch's aliases (IDX_USR, TBL), and
// filter2 is the same rule written for the second branch's aliases (USR, OBJ).
struct IndexCase {
    const char* owner;
    bool system;
    const char* filter1;
    const char* filter2;
};

class IndexListText : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexListText, is_written_line_by_line_with_the_owner_or_type_filters) {
    const IndexCase& c = GetParam();
    const QString expected = lines(kIndexHead + QStringList{c.filter1} + kIndexMiddle +
                                   QStringList{c.filter2, " ORDER BY IDX_OWNER, INDEX_NAME"});
    EXPECT_EQ(F_IndexListSQL(QString::fromUtf8(c.owner), c.system), expected);
}

// A named owner gives an upper-cased N'' literal whatever the system flag, so "dbo" and "Dbo" both
// yield N'DBO'. "*" with the system flag lets types U and S through, and "*" without it lets only
// U through. A quote in the owner is doubled: o'neil becomes N'O''NEIL'.
INSTANTIATE_TEST_SUITE_P(
    Filters, IndexListText,
    testing::Values(IndexCase{"dbo", false, "   AND UPPER(CONVERT(NVARCHAR(128), IDX_USR.name)) = N'DBO'",
                              "   AND UPPER(CONVERT(NVARCHAR(128), USR.name)) = N'DBO'"},
                    IndexCase{"Dbo", true, "   AND UPPER(CONVERT(NVARCHAR(128), IDX_USR.name)) = N'DBO'",
                              "   AND UPPER(CONVERT(NVARCHAR(128), USR.name)) = N'DBO'"},
                    IndexCase{"*", true, "   AND (TBL.type = 'U' OR TBL.type = 'S')",
                              "   AND (OBJ.type = 'U' OR OBJ.type = 'S')"},
                    IndexCase{"*", false, "   AND TBL.type       = 'U'", "   AND OBJ.type       = 'U'"},
                    IndexCase{"o'neil", false, "   AND UPPER(CONVERT(NVARCHAR(128), IDX_USR.name)) = N'O''NEIL'",
                              "   AND UPPER(CONVERT(NVARCHAR(128), USR.name)) = N'O''NEIL'"}));

// Lists constraints of kinds C, F, PK and UQ, each joined to its owner and to its parent table.
const QStringList kConstraintHead{
    "SELECT CONVERT(NVARCHAR(128), U.name) AS OWNER,",
    "       CONVERT(NVARCHAR(128), O.name) AS CONST_NAME,",
    "       CONVERT(VARCHAR, O.xtype)      AS CONST_TYPE,",
    "       CONVERT(NVARCHAR(128), T.name) AS TABLE_NAME",
    "  FROM sysobjects O,",
    "       sysusers   U,",
    "       sysobjects T",
    " WHERE O.uid = U.uid",
    "   AND O.parent_obj = T.id",
    "   AND (O.xtype = 'C' OR O.xtype = 'F' OR O.xtype = 'PK' OR O.xtype = 'UQ')",
};

// filter holds zero, one or two lines, depending on the case.
struct FilterCase {
    const char* owner;
    bool system;
    QStringList filter;
};

class ConstraintListText : public testing::TestWithParam<FilterCase> {};

TEST_P(ConstraintListText, is_written_line_by_line_with_its_filter_lines) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(F_ConstraintListSQL(QString::fromUtf8(c.owner), c.system),
              lines(kConstraintHead + c.filter + QStringList{" ORDER BY OWNER, TABLE_NAME, CONST_TYPE"}));
}

// "*" with the system flag adds no filter line at all. "*" without it adds two lines, which drop
// system-type tables and require a status of zero or more. A named owner gives the same single
// line whatever the flag, with any quote doubled.
INSTANTIATE_TEST_SUITE_P(
    Filters, ConstraintListText,
    testing::Values(FilterCase{"guest", false, {"   AND UPPER(CONVERT(NVARCHAR(128), U.name)) = N'GUEST'"}},
                    FilterCase{"guest", true, {"   AND UPPER(CONVERT(NVARCHAR(128), U.name)) = N'GUEST'"}},
                    FilterCase{"*", false, {"   AND T.type <> 'S'", "   AND T.status >= 0"}}, FilterCase{"*", true, {}},
                    FilterCase{"a'b", false, {"   AND UPPER(CONVERT(NVARCHAR(128), U.name)) = N'A''B'"}}));

// column is the alias of the name column and is reused in the ORDER BY; type is the literal
// compared with O.type.
struct ModuleCase {
    ModuleKind kind;
    const char* column;
    const char* type;
    const char* owner;
    bool system;
    QStringList filter;
};

class ModuleListText : public testing::TestWithParam<ModuleCase> {};

// Procedures, functions and triggers share one template that differs only by the alias and the
// type literal, plus the filter lines.
TEST_P(ModuleListText, shares_one_text_with_the_kinds_name_and_type) {
    const ModuleCase& c = GetParam();
    const QString column = QString::fromLatin1(c.column);
    const QString expected = lines(
        QStringList{"SELECT CONVERT(NVARCHAR(128), U.name) AS OWNER,",
                    "       CONVERT(NVARCHAR(128), O.name) AS " + column, "  FROM sysobjects O, sysusers U",
                    " WHERE O.uid = U.uid", QStringLiteral("   AND O.type = '") + QString::fromLatin1(c.type) + "'"} +
        c.filter + QStringList{" ORDER BY OWNER, " + column});
    EXPECT_EQ(F_ModuleListSQL(c.kind, QString::fromUtf8(c.owner), c.system), expected);
}

// The last case shows that owner text containing SQL stays inside the N'' literal: its quote is
// doubled, so x' OR 1=1 -- becomes N'X'' OR 1=1 --'. "*" without the system flag adds the status
// line, and "*" with it adds none.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ModuleListText,
    testing::Values(ModuleCase{ModuleKind::Procedures, "PROC_NAME", "P", "*", false, {"   AND O.status >= 0"}},
                    ModuleCase{ModuleKind::Functions, "FC_NAME", "FN", "*", true, {}},
                    ModuleCase{ModuleKind::Triggers,
                               "TRIG_NAME",
                               "TR",
                               "Sales",
                               false,
                               {"   AND UPPER(CONVERT(NVARCHAR(128), U.name)) = N'SALES'"}},
                    ModuleCase{ModuleKind::Procedures,
                               "PROC_NAME",
                               "P",
                               "x' OR 1=1 --",
                               true,
                               {"   AND UPPER(CONVERT(NVARCHAR(128), U.name)) = N'X'' OR 1=1 --'"}}));

// These queries are single lines with no CRLF. The probe brackets the owner and the name and
// leaves out the owner when it is empty. It doubles a ] inside a name and keeps a dot inside one
// bracket, so x]y.z becomes [x]]y.z].
TEST(CatalogueTexts, owner_and_column_probes_are_single_lines) {
    EXPECT_EQ(F_UserListSQL(),
              "SELECT CONVERT(NVARCHAR(128), name) AS NAME FROM sysusers WHERE hasdbaccess = 1 ORDER BY NAME");
    EXPECT_EQ(F_ColumnProbeSQL({"dbo", "T1"}), "SELECT * FROM [dbo].[T1] WHERE 1 = 0");
    EXPECT_EQ(F_ColumnProbeSQL({"", "T1"}), "SELECT * FROM [T1] WHERE 1 = 0");
    EXPECT_EQ(F_ColumnProbeSQL({"dbo", "x]y.z"}), "SELECT * FROM [dbo].[x]]y.z] WHERE 1 = 0");
}

// Matching ignores case, "*" accepts any owner, and an empty filter accepts none.
TEST(CatalogueRules, owner_filter_matches_any_case_and_star_matches_all) {
    EXPECT_TRUE(F_OwnerPasses("*", "anyone"));
    EXPECT_TRUE(F_OwnerPasses("DBO", "dbo"));
    EXPECT_TRUE(F_OwnerPasses("Dbo", "dbo"));
    EXPECT_FALSE(F_OwnerPasses("dbo", "sales"));
    EXPECT_FALSE(F_OwnerPasses("", "dbo"));
}

// The views flag chooses between the table family and the view family. TABLE passes in any case,
// but SYSTEM TABLE and ACCESS TABLE pass only with the system flag. In view mode, VIEW always
// passes and SYSTEM VIEW needs the flag. A type from the other family, or an unknown one such as
// SYNONYM, never passes.
TEST(CatalogueRules, schema_types_obey_the_system_flag) {
    struct Case {
        bool views;
        const char* type;
        bool plain;
        bool withSystem;
    };
    const Case cases[] = {
        {false, "TABLE", true, true},         {false, "table", true, true},  {false, "SYSTEM TABLE", false, true},
        {false, "ACCESS TABLE", false, true}, {false, "VIEW", false, false}, {true, "VIEW", true, true},
        {true, "SYSTEM VIEW", false, true},   {true, "TABLE", false, false}, {true, "ACCESS TABLE", false, false},
        {false, "SYNONYM", false, false},
    };
    // Each case is checked first with the system flag off, then with it on; the streamed text
    // names the failing type and mode.
    for (const Case& c : cases) {
        EXPECT_EQ(F_SchemaTypePasses(c.views, c.type, false), c.plain) << c.type << " views=" << c.views;
        EXPECT_EQ(F_SchemaTypePasses(c.views, c.type, true), c.withSystem) << c.type << " views=" << c.views;
    }
}

// Bit 2048 gives PK and bit 2 gives UQ; other bits are ignored, so 2048|2|16 gives PK/UQ and
// 4096|1 gives --/--.
TEST(CatalogueLabels, index_key_label_reads_the_primary_and_unique_bits) {
    EXPECT_EQ(F_IndexKeyLabel(2048 | 2 | 16), "PK/UQ");
    EXPECT_EQ(F_IndexKeyLabel(2048), "PK/--");
    EXPECT_EQ(F_IndexKeyLabel(2), "--/UQ");
    EXPECT_EQ(F_IndexKeyLabel(0), "--/--");
    EXPECT_EQ(F_IndexKeyLabel(4096 | 1), "--/--");
}

// The kind is trimmed and upper-cased before it is mapped: C becomes CK and F becomes FK, while PK
// and UQ stay as they are.
TEST(CatalogueLabels, constraint_kind_label_is_trimmed_and_upper_cased) {
    EXPECT_EQ(F_ConstraintKindLabel("C "), "CK");
    EXPECT_EQ(F_ConstraintKindLabel(" f"), "FK");
    EXPECT_EQ(F_ConstraintKindLabel("PK"), "PK");
    EXPECT_EQ(F_ConstraintKindLabel("uq"), "UQ");
}

// The format is yyyy/MM/dd HH:mm:ss with zero padding on the 24-hour clock, so five seconds past
// midnight reads 00:00:05. A null QVariant gives an empty string.
TEST(CatalogueLabels, creation_date_is_written_on_the_24_hour_clock_and_null_is_empty) {
    EXPECT_EQ(F_FormatCreated(QDateTime(QDate(2004, 3, 15), QTime(14, 7, 9))), "2004/03/15 14:07:09");
    EXPECT_EQ(F_FormatCreated(QDateTime(QDate(1999, 12, 1), QTime(0, 0, 5))), "1999/12/01 00:00:05");
    EXPECT_EQ(F_FormatCreated(QVariant()), "");
}

// The count is zero-padded to five digits but never cut, so 123456 keeps all six digits.
TEST(CatalogueLabels, count_label_has_five_digits) {
    EXPECT_EQ(F_ObjectNumLabel(12), "[00012件]");
    EXPECT_EQ(F_ObjectNumLabel(0), "[00000件]");
    EXPECT_EQ(F_ObjectNumLabel(123456), "[123456件]");
}

}  // namespace
