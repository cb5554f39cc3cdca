/*
 * Exercises the console's server-free helpers through tables of cases: choosing what text to run
 * and how to run it, SQL templates, the text shown after a command, CSV quoting, and width and
 * kana conversion of Japanese text. Each case loop streams the input into the failure message, so
 * a failing row names itself.
 */
#include "console/modExeSQL.h"
#include "console/modExeSQL_Result.h"
#include "console/modTextConvert.h"

#include <gtest/gtest.h>

namespace {

// The cases show that a text counts as a Query only when select, in any case, begins the text to
// run. That is why "SELECTION" counts and "(SELECT 1)" or a leading line break does not. Only
// "exec" followed by a space asks about EXEC; EXEC followed by a line break, and EXECUTE, are
// plain commands.
TEST(ConsoleRun, decides_between_query_command_and_the_exec_question) {
    struct Case {
        QString text;
        QString run;  // "" nothing to run
        SqlRunKind kind;
    } const cases[] = {
        {"   ", "", SqlRunKind::Command},
        {" \t\r\n\t ", "", SqlRunKind::Command},
        {"\t \r\n", " \r\n", SqlRunKind::Command},
        {"  select * from t", "select * from t", SqlRunKind::Query},
        {"\t\r\n\tSeLeCt 1", "SeLeCt 1", SqlRunKind::Query},
        {"\r\n  select 1", "  select 1", SqlRunKind::Command},
        {"(SELECT 1)", "(SELECT 1)", SqlRunKind::Command},
        {"SELECTION", "SELECTION", SqlRunKind::Query},
        {"exec sp_who", "exec sp_who", SqlRunKind::AskExec},
        {"EXEC\r\nsp_who", "EXEC\r\nsp_who", SqlRunKind::Command},
        {"EXECUTE sp_who", "EXECUTE sp_who", SqlRunKind::Command},
        {"update t set a = 1", "update t set a = 1", SqlRunKind::Command},
    };
    for (const auto& c : cases) {
        const QString run = F_StatementToRun(c.text);
        EXPECT_EQ(run, c.run) << c.text.toStdString();
        // The kind is only checked when something is left to run, since an empty result means
        // nothing runs at all.
        if (!run.isEmpty()) { EXPECT_EQ(F_SqlRunKind(run), c.kind) << c.text.toStdString(); }
    }
}

TEST(ConsoleRun, templates_end_every_line_with_crlf) {
    EXPECT_EQ(F_SQLTemplate(0), "");
    // Every template line, including the last, ends in CRLF. Index 0 gives no text.
    EXPECT_EQ(F_SQLTemplate(1), "SELECT [列名]\r\n  FROM [表名]\r\n WHERE [条件]\r\n ORDER BY [列名]\r\n");
    EXPECT_EQ(F_SQLTemplate(2), "INSERT INTO [表名]\r\nVALUES([列名])\r\n\r\n");
    EXPECT_EQ(F_SQLTemplate(8), "EXEC [プロシージャ名]\r\n");
    EXPECT_EQ(F_SQLExampleItems().size(), 9);
    EXPECT_EQ(F_TextEditItems().size(), 7);
}

TEST(ConsoleRun, command_result_names_the_time_and_the_count) {
    // The fixed moment checks zero-padded month, day and seconds (11/04, 14:05:09). A full-width
    // space sits between the closing bracket and the count.
    EXPECT_EQ(F_CommandDoneText(QDateTime(QDate(2009, 11, 4), QTime(14, 5, 9)), 3),
              "正常終了(2009/11/04 14:05:09)　影響を受けた件数：3件");
}

// A field is quoted only when it holds a comma, a double quote, CR or LF. Inner quotes are
// doubled, so say "hi" becomes "say ""hi""". Tabs and outer spaces are left as they are.
TEST(ConsoleCsv, quotes_fields_holding_a_separator_quote_or_line_break) {
    struct Case {
        QString value, field;
    } const cases[] = {
        {"abc", "abc"},           {"", ""},
        {"a,b", "\"a,b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\r\nb\""}, {"a\nb", "\"a\nb\""},
        {"a\tb", "a\tb"},         {" 名前 ", " 名前 "},
    };
    for (const auto& c : cases) EXPECT_EQ(F_CsvField(c.value), c.field) << c.value.toStdString();

    SqlQueryResult result;
    result.header = QStringList{"コード", "名前,カナ"};
    result.rows = {{"1", "山田, 太郎"}, {"2", ""}};
    // Lines are joined by CRLF with none after the last row, and an empty value stays an empty
    // field. Clearing the header drops the header line rather than leaving a blank one.
    EXPECT_EQ(F_ResultCsv(result), "コード,\"名前,カナ\"\r\n1,\"山田, 太郎\"\r\n2,");
    result.header.clear();
    EXPECT_EQ(F_ResultCsv(result), "1,\"山田, 太郎\"\r\n2,");
}

TEST(ConsoleConvert, converts_width_and_kana_of_japanese_text) {
    struct Case {
        QString text;
        TextConvert mode;
        QString expected;
    } const cases[] = {
        {"Select 1;", TextConvert::Wide, "Ｓｅｌｅｃｔ　１；"},
        {"ｶﾞｷﾞﾊﾟｱｰ｡", TextConvert::Wide, "ガギパアー。"},
        {"ﾞｶ", TextConvert::Wide, "゛カ"},
        {"Ｓｅｌｅｃｔ　１；", TextConvert::Narrow, "Select 1;"},
        {"ガギパアー。漢字ひらがな", TextConvert::Narrow, "ｶﾞｷﾞﾊﾟｱｰ｡漢字ひらがな"},
        {"ヴァ", TextConvert::Narrow, "ｳﾞｧ"},
        {"ひらがなゔ", TextConvert::Katakana, "ヒラガナヴ"},
        {"カタカナヴー", TextConvert::Hiragana, "かたかなゔー"},
        {"Select ａｂ", TextConvert::Upper, "SELECT ＡＢ"},
        {"SELECT ＡＢ", TextConvert::Lower, "select ａｂ"},
    };
    // The cases show that Wide joins a half-width kana with the voiced mark after it into one
    // character (ｶﾞ gives ガ), while a mark with nothing before it becomes ゛ alone. Narrow splits ヴ
    // into ｳﾞ, leaving kanji and hiragana unchanged. Upper and Lower also change full-width
    // letters.
    for (const auto& c : cases)
        EXPECT_EQ(F_ConvertText(c.text, c.mode), c.expected) << c.text.toStdString() << " " << int(c.mode);
}

}  // namespace
