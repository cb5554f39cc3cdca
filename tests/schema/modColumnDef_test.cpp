/*
 * Checks the column dialog's helpers: name length counted in code page 932 bytes, the type table
 * with its length ranges and quoting flags, size and scale parsing, default quoting and the
 * single-expression rule, and building and reading the tab-separated six-field column line.
 * refusalText turns each check's result into its message, empty when accepted, so every case
 * compares one string. Types are looked up by name through F_ColumnTypeIndex.
 */
#include "schema/modColumnDef.h"
#include "support/RefusalText.h"

#include <gtest/gtest.h>

namespace {
QString repeat(const QString& text, int times) { return text.repeated(times); }
// Index into F_ColumnTypes; the name is matched without case, and an unknown name gives -1.
int type(const char* name) { return F_ColumnTypeIndex(QString::fromLatin1(name)); }
}  // namespace

// The limit is 128 bytes: ASCII and half-width katakana take one byte, kanji two. So 64 kanji make
// 128 bytes and pass, while 65 make 130 and are refused.
TEST(ColumnName, counts_bytes_in_code_page_932_for_the_length_limit) {
    const QString tooLong = QStringLiteral("カラム名が長すぎます！(最大128文字)");
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("カラム名を正しく入力して下さい！")},
        {QStringLiteral("   "), QStringLiteral("カラム名を正しく入力して下さい！")},
        {repeat("A", 128), QString()},
        {repeat("A", 129), tooLong},
        {repeat(QStringLiteral("漢"), 64), QString()},
        {repeat(QStringLiteral("漢"), 65), tooLong},        // 130 bytes, 65 characters
        {repeat(QStringLiteral("ｶ"), 128), QString()},      // half-width katakana is one byte
        {QStringLiteral(" ") + repeat("A", 128), tooLong},  // counted as typed
    };
    for (const Case& c : cases) EXPECT_EQ(refusalText(F_CheckColumnName(c.name)), c.message) << c.name.toStdString();
}

TEST(ColumnTypes, each_type_has_its_length_range_and_default_quoting) {
    struct Case {
        const char* name;
        bool length;
        int min, max;
        bool required, quoted, scale;
    } cases[] = {
        {"bit", false, 0, 0, false, false, false},          {"int", false, 0, 0, false, false, false},
        {"decimal", true, 1, 38, true, false, true},        {"numeric", true, 1, 38, true, false, true},
        {"float", true, 1, 53, true, false, false},         {"datetime", false, 0, 0, false, true, false},
        {"smalldatetime", false, 0, 0, false, true, false}, {"char", true, 1, 8000, true, true, false},
        {"varchar", true, 1, 8000, true, true, false},      {"nchar", true, 1, 4000, true, true, false},
        {"nvarchar", true, 1, 4000, true, true, false},     {"text", false, 0, 0, false, true, false},
        {"ntext", false, 0, 0, false, true, false},         {"binary", true, 1, 8000, true, false, false},
        {"varbinary", true, 1, 8000, true, false, false},   {"uniqueidentifier", false, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        const int i = type(c.name);
        ASSERT_GE(i, 0) << c.name;
        const typColumnType& t = F_ColumnTypes()[i];
        EXPECT_EQ(t.blnLength, c.length) << c.name;
        EXPECT_EQ(t.intMin, c.min) << c.name;
        EXPECT_EQ(t.intMax, c.max) << c.name;
        EXPECT_EQ(t.blnRequired, c.required) << c.name;
        EXPECT_EQ(t.blnQuoted, c.quoted) << c.name;
        EXPECT_EQ(t.blnScale, c.scale) << c.name;
    }
    // The table holds 26 types; the cases above cover 16 of them.
    EXPECT_EQ(F_ColumnTypes().size(), 26u);
    EXPECT_EQ(type("VARCHAR"), type("varchar"));
    EXPECT_EQ(type("xml"), -1);
}

// The length text may carry thousands separators and fractions: "1,000" gives 1000 and "2.6"
// rounds to 3. The scale must not exceed the length, so int with length 0 and scale 3 is refused.
TEST(ColumnSize, refuses_missing_lengths_and_scales_above_the_precision) {
    const QString noLength = QStringLiteral("長さを正しく入力して下さい！");
    const QString scale = QStringLiteral("桁は精度と同じ、もしくはそれより小さい値にして下さい！");
    struct Case {
        const char* type;
        QString length, keta;
        QString message;
        long outLength;
    } cases[] = {
        {"varchar", "1,000", "", QString(), 1000},
        {"varchar", "0", "", noLength, 0},
        {"char", "", "", noLength, 0},
        {"float", "0", "", noLength, 0},
        {"decimal", "5", "7", scale, 5},
        {"decimal", "10", "2", QString(), 10},
        {"int", "0", "", QString(), 0},
        {"int", "0", "3", scale, 0},
        {"nvarchar", "2.6", "", QString(), 3},
    };
    for (const Case& c : cases) {
        // Preset to -1, so each case shows that the length was written, even on refusal: decimal
        // "5" with "7" refuses yet still gives 5.
        long length = -1;
        long keta = -1;
        EXPECT_EQ(refusalText(F_CheckColumnSize(type(c.type), c.length, c.keta, length, keta)), c.message)
            << c.type << " " << c.length.toStdString();
        EXPECT_EQ(length, c.outLength) << c.type;
    }
}

// Adds the missing outer quotes, doubles any lone inner apostrophe and keeps pairs already
// doubled. For example, "It's" gives "'It''s'" and a single "'" gives the empty literal "''"; an
// empty text stays empty.
TEST(ColumnDefault, quoted_types_always_get_one_closed_literal) {
    struct Case {
        QString typed, written;
    } cases[] = {
        {"abc", "'abc'"},
        {"'abc'", "'abc'"},
        {"abc'", "'abc'"},
        {"'abc", "'abc'"},
        {"", ""},
        {"It's", "'It''s'"},
        {"'It''s'", "'It''s'"},
        {"x'); DROP TABLE T; --", "'x''); DROP TABLE T; --'"},
        {"'", "''"},
    };
    for (const Case& c : cases) EXPECT_EQ(F_QuoteDefault(c.typed), c.written) << c.typed.toStdString();
}

// One expression means balanced parentheses, closed literals, and no semicolon or comment outside
// a literal. "('a;b')" passes because its semicolon sits in the literal, and "'a''b'" because the
// doubled apostrophe stays inside.
TEST(ColumnDefault, unquoted_defaults_must_be_one_expression) {
    struct Case {
        QString text;
        bool ok;
    } cases[] = {
        {"0", true},          {"(0)", true},        {"getdate()", true},
        {"('a;b')", true},    {"", true},           {"0; DROP TABLE T", false},
        {"0)", false},        {"(0", false},        {"0 -- x", false},
        {"0 /* x */", false}, {"'unclosed", false}, {"'a''b'", true},
    };
    for (const Case& c : cases) EXPECT_EQ(F_IsSingleExpression(c.text), c.ok) << c.text.toStdString();
    // Only unquoted types get the expression check; for varchar, "1;" passes, since it will be
    // written as a literal.
    EXPECT_EQ(refusalText(F_CheckDefault(type("int"), "1;")), kBadDefaultMessage);
    EXPECT_EQ(refusalText(F_CheckDefault(type("varchar"), "1;")), QString());
}

// Joins name (trimmed), type, size (with ",scale" for scale types), "×" for not null, the default
// (quoted for quoted types) and "○" for unique with tabs; int keeps a size of "0".
TEST(ColumnLine, builds_the_six_fields_with_marks_and_sizes) {
    EXPECT_EQ(F_BuildColumnLine(" PRICE ", type("decimal"), 10, 2, true, "0", true),
              QStringLiteral("PRICE\tdecimal\t10,2\t×\t0\t○"));
    EXPECT_EQ(F_BuildColumnLine("NAME", type("varchar"), 20, 0, false, "abc", false),
              QStringLiteral("NAME\tvarchar\t20\t\t'abc'\t"));
    EXPECT_EQ(F_BuildColumnLine("ID", type("int"), 0, 0, true, "", false), QStringLiteral("ID\tint\t0\t×\t\t"));
}

TEST(ColumnLine, reads_a_line_back_into_the_dialog_fields) {
    const typColumnInput a = F_ParseColumnLine(QStringLiteral("PRICE\tdecimal\t10,2\t×\t0\t○"));
    EXPECT_EQ(a.strName, "PRICE");
    EXPECT_EQ(a.intType, type("decimal"));
    EXPECT_EQ(a.lngLength, 10);
    EXPECT_EQ(a.lngScale, 2);
    EXPECT_TRUE(a.blnNotNull);
    EXPECT_EQ(a.strDefault, "0");
    EXPECT_TRUE(a.blnUnique);

    // Fields are trimmed and the type is matched without case; the text "NOT NULL" is not the
    // mark, and fields missing at the end leave their defaults.
    const typColumnInput b = F_ParseColumnLine(QStringLiteral(" CODE \tCHAR\t 6 \tNOT NULL"));
    EXPECT_EQ(b.strName, "CODE");
    EXPECT_EQ(b.intType, type("char"));
    EXPECT_EQ(b.lngLength, 6);
    EXPECT_FALSE(b.blnNotNull);  // only the mark counts here
    EXPECT_FALSE(b.blnUnique);

    // A type not in the table falls back to bit's index, and an empty line gives an empty name.
    EXPECT_EQ(F_ParseColumnLine(QStringLiteral("X\tgeography\t5")).intType, type("bit"));
    EXPECT_EQ(F_ParseColumnLine(QString()).strName, QString());
}

// Checks a row as stored: an unknown type text, a size with text after the number, or a default
// that is more than one expression for an unquoted type each bring a refusal.
TEST(ColumnRow, refuses_texts_that_would_leave_their_place_in_a_statement) {
    EXPECT_EQ(refusalText(F_CheckColumnRow({"A", "varchar", "20", "", "'x'", ""})), QString());
    EXPECT_EQ(refusalText(F_CheckColumnRow({"A", "decimal", "10,2", "×", "(0)", "○"})), QString());
    EXPECT_NE(refusalText(F_CheckColumnRow({"A", "int) DROP TABLE T --", "0", "", "", ""})), QString());
    EXPECT_NE(refusalText(F_CheckColumnRow({"A", "varchar", "20) x", "", "", ""})), QString());
    EXPECT_NE(refusalText(F_CheckColumnRow({"A", "int", "0", "", "0; DROP TABLE T", ""})), QString());
}
