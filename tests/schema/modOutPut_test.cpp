// CREATE texts from a table model filled by hand, and the statement window's
// shown text.
#include "schema/modOutPut.h"
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "support/NoticeRecorder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QStringList>

#include <vector>

namespace {

// One column as a case writes it. `load` copies each field into a `typColumn`, reading `type` as
// an ADO code from the list above the cases and keeping `defaultText` as written, parentheses
// included.
struct Col {
    const char* name;
    int type;
    long size;
    short scale;
    bool nullable;
    const char* defaultText;
    bool identity;
};

// One constraint: `kind` is a letter code, `columns` a ", "-joined list, and `target` either empty
// or "TABLE(COL, COL)". In the expected texts P, U and R each give a line, while C, an empty kind,
// and an R whose target has no parenthesis give none.
struct Cons {
    const char* name;
    const char* kind;
    const char* columns;
    const char* target;
    const char* rule;
};

// `label` names the generated test. `expected` is the whole text, with CRLF line ends and one
// closing empty line.
struct CreateCase {
    const char* label;
    std::vector<Col> columns;
    std::vector<Cons> constraints;
    const char* expected;
};

// The test's ", "-joined names as a list.
QStringList names(const QString& strList) {
    // Splitting an empty string would give one empty name, so it is mapped to an empty list
    // instead; "B, A" gives "B" and "A".
    return strList.isEmpty() ? QStringList{} : strList.split(QStringLiteral(", "));
}

// Rebuilds the global table model from a case. The Max fields hold the last index, so three
// columns give `gintColumnMax` 2. `gConstraints` still gets one element when the case has no
// constraints.
void load(const CreateCase& c) {
    S_ClearTableInfo();
    gintColumnMax = short(c.columns.size() - 1);
    gColumns.assign(c.columns.size(), typColumn{});
    for (size_t i = 0; i < c.columns.size(); ++i) {
        typColumn& col = gColumns[i];
        col.strName = QString::fromUtf8(c.columns[i].name);
        col.intAdoType = short(c.columns[i].type);
        col.lngSize = c.columns[i].size;
        col.intScale = c.columns[i].scale;
        col.blnNullable = c.columns[i].nullable;
        col.strDefault = QString::fromUtf8(c.columns[i].defaultText);
        col.blnIdentity = c.columns[i].identity;
    }
    gintConstraintMax = short(c.constraints.size() - 1);
    gConstraints.assign(std::max<size_t>(c.constraints.size(), 1), typConstraint{});
    for (size_t i = 0; i < c.constraints.size(); ++i) {
        const Cons& k = c.constraints[i];
        gConstraints[i] = typConstraint{};
        gConstraints[i].strName = QString::fromUtf8(k.name);
        gConstraints[i].strKind = QString::fromUtf8(k.kind);
        gConstraints[i].strDeleteRule = QString::fromUtf8(k.rule);
        S_SetConstraintColumns(gConstraints[i], names(QString::fromUtf8(k.columns)));
        const QString target = QString::fromUtf8(k.target);
        // Only a target holding a parenthesis sets a reference. For "M(X, Y)" the parenthesis is
        // at 1, so the table is "M", and mid(2).chopped(1) leaves "X, Y", which splits into X and
        // Y. "NOPAREN" and "" set none.
        if (const qsizetype paren = target.indexOf(u'('); paren >= 0)
            S_SetReferenceTarget(gConstraints[i], target.left(paren), names(target.mid(paren + 1).chopped(1)));
    }
}

// Each case fills the model with `load` and compares the whole CREATE text for owner OWNER and
// table TABLE. In sizes_by_type, decimal shows its scale only when it is not 0; float, char,
// binary and their variants show their size; bit, money and datetime show none.
class CreateTableText : public testing::TestWithParam<CreateCase> {};

// Names are padded in CP932 bytes to the widest bracketed name plus one space. A type is padded to
// the widest type text only when something follows it on its line. In worked_example "varchar(50)"
// is 11 bytes, so "int" gets 9 spaces before NOT NULL. In the double-byte case "[受注番号]" is 10
// bytes, so "[ID]" gets 7 spaces. Constraint lines follow the columns, and the last line closes
// with ");".
TEST_P(CreateTableText, lays_out_columns_in_padded_bytes_and_constraints_after_them) {
    load(GetParam());
    EXPECT_EQ(F_CreateTableText(ObjectName{"OWNER", "TABLE"}), QString::fromUtf8(GetParam().expected));
}

// ADO codes: 3 int, 200 varchar, 201 text, 131 decimal, 5 float, 129 char, 130 nchar,
// 202 nvarchar, 128 binary, 204 varbinary, 11 bit, 6 money, 135 datetime.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTableText,
    testing::Values(CreateCase{"worked_example",
                               {{"ID", 3, 10, 0, false, "", false},
                                {"NAME", 200, 50, 0, false, "('')", false},
                                {"MEMO", 201, 16, 0, true, "", false}},
                               {{"PK_T", "P", "ID", "", ""}, {"FK_T", "R", "NAME", "M(NAME)", "CASCADE"}},
                               "CREATE TABLE [OWNER].[TABLE]\r\n"
                               "([ID]   int         NOT NULL,\r\n"
                               " [NAME] varchar(50) DEFAULT ('') NOT NULL,\r\n"
                               " [MEMO] text,\r\n"
                               " CONSTRAINT [PK_T] PRIMARY KEY ([ID]),\r\n"
                               " CONSTRAINT [FK_T] FOREIGN KEY ([NAME]) REFERENCES [M]([NAME]) ON DELETE CASCADE);\r\n"
                               "\r\n"},
                    CreateCase{"sizes_by_type",
                               {{"D1", 131, 10, 2, true, "", false},
                                {"D2", 131, 10, 0, true, "", false},
                                {"F", 5, 53, 0, true, "", false},
                                {"C", 129, 6, 0, true, "", false},
                                {"NC", 130, 10, 0, true, "", false},
                                {"NV", 202, 40, 0, true, "", false},
                                {"B", 128, 8, 0, true, "", false},
                                {"VB", 204, 16, 0, true, "", false},
                                {"BT", 11, 1, 0, true, "", false},
                                {"MN", 6, 19, 4, true, "", false},
                                {"DT", 135, 8, 0, true, "", false}},
                               {{"CK_1", "C", "", "", ""}},
                               "CREATE TABLE [OWNER].[TABLE]\r\n"
                               "([D1] decimal(10, 2),\r\n"
                               " [D2] decimal(10),\r\n"
                               " [F]  float(53),\r\n"
                               " [C]  char(6),\r\n"
                               " [NC] nchar(10),\r\n"
                               " [NV] nvarchar(40),\r\n"
                               " [B]  binary(8),\r\n"
                               " [VB] varbinary(16),\r\n"
                               " [BT] bit,\r\n"
                               " [MN] money,\r\n"
                               " [DT] datetime);\r\n"
                               "\r\n"},
                    CreateCase{"double_byte_names_widen_the_name_column_and_identity_comes_before_not_null",
                               {{"受注番号", 3, 10, 0, false, "", true},
                                {"ID", 3, 10, 0, true, "((0))", false},
                                {"B", 3, 10, 0, true, "", false},
                                {"A", 200, 10, 0, true, "", false}},
                               {{"UQ_1", "U", "ID", "", ""},
                                {"FK_2", "R", "B, A", "M(X, Y)", ""},
                                {"TR_1", "", "", "", ""},
                                {"FK_3", "R", "A", "NOPAREN", ""}},  // its target was not read: no line
                               "CREATE TABLE [OWNER].[TABLE]\r\n"
                               "([受注番号] int         IDENTITY NOT NULL,\r\n"
                               " [ID]       int         DEFAULT ((0)),\r\n"
                               " [B]        int,\r\n"
                               " [A]        varchar(10),\r\n"
                               " CONSTRAINT [UQ_1] UNIQUE ([ID]),\r\n"
                               " CONSTRAINT [FK_2] FOREIGN KEY ([B], [A]) REFERENCES [M]([X], [Y]));\r\n"
                               "\r\n"}),
    [](const testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.label); });

// With no column at all the text is empty, not a bare CREATE TABLE head.
TEST(CreateTableText, is_empty_for_a_model_without_columns) {
    S_ClearTableInfo();
    EXPECT_EQ(F_CreateTableText(ObjectName{"", "T"}), QString());
}

// In CP932 "顧客コード" is five double-byte characters and "ｶﾅ" is two single-byte ones, so character
// offsets differ while the byte offset of each type must match. The second column line is searched
// for "nvarchar", because searching it for "char" would land four bytes further in.
TEST(CreateTableText, types_of_every_line_start_at_one_byte_position) {
    load(CreateCase{"", {{"顧客コード", 129, 6, 0, false, "", false}, {"ｶﾅ", 202, 40, 0, true, "", false}}, {}, ""});
    const QStringList lines = F_CreateTableText(ObjectName{"", "顧客"}).split(QStringLiteral("\r\n"));
    // The first line is the CREATE TABLE head, so both column lines must exist before they are
    // indexed.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(cp932ByteLength(lines[1].left(lines[1].indexOf(QStringLiteral("char")))),
              cp932ByteLength(lines[2].left(lines[2].indexOf(QStringLiteral("nvarchar")))));
}

// With `gstrConnect` cleared and the model empty, `F_CreateTableSQL` returns a one-line failure
// comment naming owner.table and raises exactly one notice, which `boxes` captures.
TEST(CreateTableSQL, an_empty_model_gives_the_error_box_and_the_failure_comment) {
    NoticeRecorder boxes;
    gstrConnect.clear();
    S_ClearTableInfo();
    EXPECT_EQ(F_CreateTableSQL(ObjectName{"dbo", "T1"}),
              QStringLiteral("/* dbo.T1の CREATE TABLE SQL 文の取得に失敗 */\r\n"));
    ASSERT_EQ(boxes->messageTexts().size(), 1);
    EXPECT_EQ(boxes->boxes()[0], NoticeBox::ErrorAlways);  // the error box, with its exclamation icon
}

// A stored source gets ";" appended after its own line end. A source of only spaces counts as
// missing and gives the failure comment, which drops the owner and its dot when the owner is
// empty.
TEST(CreateViewSQL, ends_the_stored_source_with_a_semicolon_line_or_gives_the_failure_comment) {
    S_ClearTableInfo();
    gstrViewSource = QStringLiteral("CREATE VIEW dbo.V AS SELECT 1\r\n");
    EXPECT_EQ(F_CreateViewSQL(ObjectName{"dbo", "V"}), QStringLiteral("CREATE VIEW dbo.V AS SELECT 1\r\n;"));
    gstrViewSource = QStringLiteral("   ");
    EXPECT_EQ(F_CreateViewSQL(ObjectName{"", "V"}), QStringLiteral("/* Vの CREATE VIEW SQL 文の取得に失敗 */\r\n"));
    // A name cannot end the comment early.
    EXPECT_EQ(F_CreateViewSQL(ObjectName{"dbo", "c*/--"}),
              QStringLiteral("/* dbo.c* /--の CREATE VIEW SQL 文の取得に失敗 */\r\n"));
}

TEST(DisplayText, shows_a_text_over_65536_bytes_in_part_after_the_notice) {
    // Exactly `kDisplayLimitBytes` bytes, a length that still passes through unchanged.
    const QString fits = QString(kDisplayLimitBytes / 2, QChar(0x3042));  // あ: two bytes each
    EXPECT_EQ(F_DisplayText(fits), fits);
    // One single-byte "a" puts the text one byte over the limit.
    const QString over = QStringLiteral("a") + fits;
    const QString shown = F_DisplayText(over);
    // The notice ends with three CRLFs before the shown part begins.
    const QString notice = QStringLiteral("サイズが大きいので途中までを表示しています。\r\n\r\n\r\n");
    // The kept prefix is 1 + 14999 × 2 = 29999 bytes; one more あ would reach 30001.
    ASSERT_TRUE(shown.startsWith(notice));
    // "a" then two-byte characters: 30000 bytes end in the middle of one, which is left out.
    EXPECT_EQ(shown.mid(notice.size()), over.left(1 + 14999));
}

}  // namespace
