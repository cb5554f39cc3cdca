/*
 * Checks F_ParseDelimited, which splits one already-decoded text into records, given a separator,
 * the field count every record must have, and whether to skip a header line. Each record keeps its
 * fields' texts with a flag for quoted ones, and the file line its record starts on, counting
 * quoted line breaks and skipped empty lines. Any failure returns a status and the bad line but no
 * records at all. The failures are a wrong field count, an unclosed quote, or a false answer from
 * the optional callback.
 */
#include "output/modImportParse.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Reduces a record to its field texts so whole records compare in one EXPECT_EQ.
QStringList texts(const ImportRecord& record) {
    QStringList out;
    for (const auto& f : record.fields) out << f.text;
    return out;
}

struct ParseCase {
    const char* name;
    const char* text;
    int columns;
    // The expected field count, passed as the parser's required count, so a case whose record had
    // another count would be refused.
    QStringList expected;  // fields of the only record
};

class ParsesOneRecord : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsesOneRecord, into_the_expected_fields) {
    const ParseCase& c = GetParam();
    // No header is skipped, so the record is the text's first line.
    const auto result = F_ParseDelimited(QString::fromUtf8(c.text), u',', c.columns, false);
    ASSERT_EQ(result.status, ImportParseResult::Status::Parsed) << c.name;
    ASSERT_EQ(result.records.size(), 1u) << c.name;
    EXPECT_EQ(texts(result.records[0]), c.expected) << c.name;
}

// The last argument names each instance after its case, so case names must be unique and usable as
// test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsesOneRecord,
    ::testing::Values(ParseCase{"plain", "1,abc,2\r\n", 3, {"1", "abc", "2"}},
                      ParseCase{"quoted_letter", "\"b\",x\r\n", 2, {"b", "x"}},
                      ParseCase{"two_quotes_are_an_empty_text", "\"\",x\r\n", 2, {"", "x"}},
                      ParseCase{"separator_inside_quotes", "\"a,b\",c\r\n", 2, {"a,b", "c"}},
                      ParseCase{"doubled_quote", "\"say \"\"hi\"\"\",c\r\n", 2, {"say \"hi\"", "c"}},
                      ParseCase{"line_break_inside_quotes", "\"l1\r\nl2\",c\r\n", 2, {"l1\r\nl2", "c"}},
                      ParseCase{"quote_inside_unquoted_field_stays", "ab\"c,d\r\n", 2, {"ab\"c", "d"}},
                      ParseCase{"empty_fields", ",,\r\n", 3, {"", "", ""}},
                      ParseCase{"no_final_line_break", "x,y", 2, {"x", "y"}},
                      ParseCase{"lf_only", "x,y\n", 2, {"x", "y"}},
                      ParseCase{"japanese", "社員,\"東京,大阪\"\r\n", 2, {"社員", "東京,大阪"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The quoted flag is what lets an empty quoted field stay an empty text while an empty unquoted
// one may become NULL, as the value cases for VarChar show.
TEST(ImportParse, tells_a_quoted_empty_text_from_a_missing_value) {
    const auto result = F_ParseDelimited(QStringLiteral("\"\",\r\n"), u',', 2, false);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_TRUE(result.records[0].fields[0].quoted);
    EXPECT_FALSE(result.records[0].fields[1].quoted);
}

TEST(ImportParse, splits_tab_separated_text_and_keeps_commas) {
    // With a tab separator the comma is ordinary text, so "1,5" stays a single field.
    const auto result = F_ParseDelimited(QStringLiteral("1,5\tx\r\n"), u'\t', 2, false);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(texts(result.records[0]), (QStringList{"1,5", "x"}));
}

TEST(ImportParse, skips_empty_lines_and_the_header_and_numbers_file_lines) {
    const QString text = QStringLiteral("h1,h2\r\n\r\na,b\r\n\"x\r\ny\",c\r\nd,e\r\n");
    const auto result = F_ParseDelimited(text, u',', 2, true);
    ASSERT_EQ(result.status, ImportParseResult::Status::Parsed);
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[0].lineNumber, 3);
    EXPECT_EQ(result.records[1].lineNumber, 4);
    EXPECT_EQ(result.records[2].lineNumber, 6);  // the quoted line break took line 5
}

TEST(ImportParse, refuses_a_wrong_field_count_naming_the_file_line_and_keeps_nothing) {
    // The third line has three fields where two are required; the header is skipped but still
    // counted when numbering lines.
    const auto result = F_ParseDelimited(QStringLiteral("h\r\na,b\r\na,b,c\r\n"), u',', 2, true);
    EXPECT_EQ(result.status, ImportParseResult::Status::FieldCount);
    EXPECT_EQ(result.badLine, 3);
    EXPECT_TRUE(result.records.empty());
}

TEST(ImportParse, stops_when_asked_and_keeps_nothing) {
    int asked = 0;
    // The first call answers true and the second false, so asked reaches 2. The parse ends there
    // with no records, even though record "a" had already been read.
    const auto result =
        F_ParseDelimited(QStringLiteral("a\r\nb\r\nc\r\n"), u',', 1, false, [&] { return ++asked < 2; });
    EXPECT_EQ(result.status, ImportParseResult::Status::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(result.records.empty());
}

TEST(ImportParse, an_unclosed_quote_is_refused_naming_its_line_and_keeps_nothing) {
    const auto result = F_ParseDelimited(QStringLiteral("x\r\n\"a,b\r\nc"), u',', 1, false);
    EXPECT_EQ(result.status, ImportParseResult::Status::Refused);
    EXPECT_EQ(result.badLine, 2);
    ASSERT_TRUE(result.fault);
    EXPECT_EQ(result.fault->kind, ImportFault::Kind::UnclosedQuote);
    EXPECT_TRUE(result.records.empty());
}

TEST(ImportParse, survives_random_input) {
    // A fixed seed makes the same 2000 inputs every run. The check is only that the parse ends and
    // that any record it returns has a line of at least 1. Field counts range over 1 to 3, and the
    // header is skipped at random.
    std::srand(7);
    const QString alphabet = QStringLiteral("a,\"\r\n\t 漢");
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = std::rand() % 40;
        for (int i = 0; i < length; ++i) text += alphabet.at(std::rand() % alphabet.size());
        const auto result = F_ParseDelimited(text, u',', 1 + std::rand() % 3, std::rand() % 2);
        for (const auto& record : result.records) EXPECT_GE(record.lineNumber, 1);
    }
}

}  // namespace
