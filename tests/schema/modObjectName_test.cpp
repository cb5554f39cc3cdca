/*
 * Runs parameterised name cases through F_ObjectNameFailure, which refuses a name whose first
 * character is a symbol or that contains an apostrophe. The refusal starts with the kind's word
 * from F_ObjectKindWord, where 0 is the table, 1 the primary key, 2 the column, 3 the view and 4
 * any other object. Full-width letters, kanji and accented letters lead, while ASCII symbols and
 * control characters do not.
 */
#include "schema/modObjectName.h"
#include "support/RefusalText.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

const QString kQuote = QStringLiteral("名にシングルクォーテ－ションは使えません！");
const QString kSymbol = QStringLiteral("名の１文字目は記号以外にして下さい！");

struct NameCase {
    const char* name;  // UTF-8
    int kind;
    // The expected refusal compares as one whole string, kind word included.
    const char* message;  // "" when accepted; otherwise the kind word and its ending
};

class ObjectNameCases : public testing::TestWithParam<NameCase> {};

}  // namespace

// "@'" shows that the apostrophe message wins over the first-character message when both apply.
TEST_P(ObjectNameCases, accepts_or_refuses_with_the_kinds_message) {
    const NameCase& c = GetParam();
    EXPECT_EQ(refusalText(F_ObjectNameFailure(QString::fromUtf8(c.name), c.kind)), QString::fromUtf8(c.message))
        << c.name;
}

// The first character's single-byte code decides: digits, letters, "_" and
// half-width katakana 162 to 221 lead; control characters, the space, other
// ASCII symbols, "｡" (161) and the sound marks (222, 223) do not.
INSTANTIATE_TEST_SUITE_P(FirstCharacterAndQuote, ObjectNameCases,
                         testing::Values(NameCase{"T1", 0, ""}, NameCase{"_work", 2, ""}, NameCase{"1st", 2, ""},
                                         NameCase{"zeta", 3, ""}, NameCase{"Zeta", 3, ""}, NameCase{"顧客", 0, ""},
                                         NameCase{"ａｂｃ", 4, ""}, NameCase{"｢", 4, ""}, NameCase{"ｱｲｳ", 4, ""},
                                         NameCase{"ﾝ", 4, ""}, NameCase{"É", 4, ""}, NameCase{"A-B c", 4, ""},
                                         NameCase{"@p", 2, "カラム名の１文字目は記号以外にして下さい！"},
                                         NameCase{"#tmp", 0, "テーブル名の１文字目は記号以外にして下さい！"},
                                         NameCase{"[x]", 1, "プライマリーキー名の１文字目は記号以外にして下さい！"},
                                         NameCase{" x", 3, "ビュー名の１文字目は記号以外にして下さい！"},
                                         NameCase{"/x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{":x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"\\x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"^x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"`x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"{x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"~x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"\x7f", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"\tx", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"｡x", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"ﾞx", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"ﾟx", 4, "オブジェクト名の１文字目は記号以外にして下さい！"},
                                         NameCase{"O'K", 0, "テーブル名にシングルクォーテ－ションは使えません！"},
                                         NameCase{"@'", 2, "カラム名にシングルクォーテ－ションは使えません！"}));

// The index is the kind number passed to F_ObjectNameFailure.
TEST(ObjectName, kind_words_in_order) {
    const QStringList words{"テーブル", "プライマリーキー", "カラム", "ビュー", "オブジェクト"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(F_ObjectKindWord(k), words[k]);
}
