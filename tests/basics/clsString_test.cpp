/*
 * Table-driven tests of the string helpers on one shared clsString. They cover splitting at a
 * separator, picking split elements, reading leading numbers, padding and cutting by CP932 byte
 * length, taking a folder from a path and trimming spaces. Each failing case prints its input.
 */
#include "basics/clsString.h"

#include "basics/Cp932.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const clsString strings;

QString u(const char* text) { return QString::fromUtf8(text); }

TEST(StringHelpers, left_right_split_at_the_first_separator) {
    struct Case {
        const char* text;
        const char* sep;
        const char* left;
        const char* right;
    } const cases[] = {
        {"A.B.C", ".", "A", "B.C"},
        {"ABC", ".", "ABC", ""},
        {"", ".", "", ""},
        {".B", ".", "", "B"},
        {"A.", ".", "A", ""},
        {"name\ttype\tsize", "\t", "name", "type\tsize"},
        // The right part starts after the separator's first character only.
        {"A::B", "::", "A", ":B"},
    };
    for (const auto& c : cases) {
        // Index 0 gives the left part; 1 and -1 both give the right part.
        EXPECT_EQ(strings.F_GetLRData(u(c.text), u(c.sep), 0), u(c.left)) << c.text;
        EXPECT_EQ(strings.F_GetLRData(u(c.text), u(c.sep), 1), u(c.right)) << c.text;
        EXPECT_EQ(strings.F_GetLRData(u(c.text), u(c.sep), -1), u(c.right)) << c.text;
        // Both outputs start as stale, so the test proves S_GetLRData2 overwrites them, even with
        // empty results.
        QString left = u("stale");
        QString right = u("stale");
        strings.S_GetLRData2(u(c.text), u(c.sep), left, right);
        EXPECT_EQ(left, u(c.left)) << c.text;
        EXPECT_EQ(right, u(c.right)) << c.text;
    }
}

TEST(StringHelpers, split_element_is_trimmed_and_empty_when_missing) {
    struct Case {
        const char* text;
        const char* sep;
        int index;
        const char* expected;
    } const cases[] = {
        {"A\tB", "\t", 0, "A"},  {"A\tB", "\t", 1, "B"}, {"A\tB", "\t", 2, ""},
        {"A\tB", "\t", 3, ""},   {"A\tB", "\t", -1, ""}, {" A \t  B  ", "\t", 1, "B"},
        {"a\t\tc", "\t", 1, ""}, {"", "\t", 0, ""},      {"ID, 名前", ", ", 1, "名前"},
        {"x", "", 0, "x"},       {"x", "", 1, ""},
    };
    // Out-of-range and negative indexes give empty text, and elements are trimmed. An empty
    // separator leaves the whole text as element 0.
    for (const auto& c : cases)
        EXPECT_EQ(strings.F_GetSplitData(u(c.text), u(c.sep), c.index), u(c.expected)) << c.text << " #" << c.index;
}

// Commas, spaces, tabs and LF inside the number are skipped, so 1 2 3 reads 123, but CR ends it. d
// and D work as exponent marks, and a bare or sign-only exponent is ignored. &H and &O read hex
// and octal, while a doubled sign or an invalid octal digit gives 0.
TEST(StringHelpers, number_reading_follows_the_leading_number) {
    struct Case {
        const char* text;
        double expected;
    } const cases[] = {
        {"1,234.5", 1234.5},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"42", 42},
        {"  -17  ", -17},
        {"+3", 3},
        {"1 2 3", 123},
        {"1\t2\n3", 123},
        {"- 5", -5},
        {"12abc", 12},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"5.", 5},
        {"-.25", -0.25},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5d-1", 0.25},
        {"1D2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"--5", 0},
        {"+-5", 0},
        {"&H1F", 31},
        {"&hff", 255},
        {"&O17", 15},
        {"&o8", 0},
        {"&H", 0},
        {"&HFFFFFFFF", 4294967295.0},
        {"&X1", 0},
        {"1,000,000", 1000000},
        {"1E-400", 0},
        {"0e99999", 0},
        {"00012", 12},
        {"1\r2", 1},
    };
    for (const auto& c : cases) {
        const NumberOrText result = strings.F_StrToNumber(u(c.text));
        // Every case here must come back as a number, including those that read as 0.
        ASSERT_TRUE(result.isNumber()) << c.text;
        EXPECT_DOUBLE_EQ(*result.number, c.expected) << c.text;
    }
}

// Overflow, including hex past 32 bits, returns the trimmed text instead of a number: &HFFFFFFFF
// reads, but &H100000000 does not.
TEST(StringHelpers, number_too_large_gives_back_the_trimmed_text) {
    const QString cases[] = {u("1E400"), u(" -1e309 "), u("1,000E306"), u("&H100000000"), QString(400, u'9')};
    for (const QString& text : cases) {
        const NumberOrText result = strings.F_StrToNumber(text);
        EXPECT_FALSE(result.isNumber()) << text.toStdString();
        EXPECT_EQ(result.text, text.trimmed()) << text.toStdString();
    }
}

TEST(StringHelpers, largest_finite_numbers_still_read) {
    const NumberOrText result = strings.F_StrToNumber(u("1.7976931348623157E308"));
    ASSERT_TRUE(result.isNumber());
    // Exact equality: the largest finite double must read without rounding up to infinity.
    EXPECT_EQ(*result.number, std::numeric_limits<double>::max());
}

// Padding counts CP932 bytes: 全角字 is 6 bytes, so 4 spaces make 10, and halfwidth katakana count 1
// each. Text already at or over the length, or a length of 0 or below, comes back unchanged.
TEST(StringHelpers, padding_counts_code_page_932_bytes_and_never_cuts) {
    struct Case {
        const char* text;
        int len;
        bool left;
        const char* expected;
    } const cases[] = {
        {"全角字", 10, false, "全角字    "},
        {"全角字", 10, true, "    全角字"},
        {"ｶﾀｶﾅ", 6, false, "ｶﾀｶﾅ  "},
        {"abc", 3, false, "abc"},
        {"abcdef", 3, false, "abcdef"},
        {"全角", 3, false, "全角"},
        {"", 2, true, "  "},
        {"a", 0, false, "a"},
        {"a", -5, true, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.F_AddSpace(u(c.text), c.len, c.left), u(c.expected)) << c.text << " to " << c.len;
}

TEST(StringHelpers, left_byte_never_splits_a_double_byte_character) {
    struct Case {
        const char* text;
        long limit;
        const char* expected;
    } const cases[] = {
        {"ab全角", 3, "ab"},       {"ab全角", 4, "ab全"}, {"ab全角", 5, "ab全"}, {"ab全角", 6, "ab全角"},
        {"ab全角", 100, "ab全角"}, {"全", 1, ""},         {"abc", 0, ""},        {"abc", -1, ""},
        {"ｱｲｳ", 2, "ｱｲ"},          {"", 5, ""},           {"a😀b", 2, "a"},       {"a😀b", 3, "a😀"},
    };
    for (const auto& c : cases) {
        const QString result = strings.F_LeftByte(u(c.text), c.limit);
        EXPECT_EQ(result, u(c.expected)) << c.text << " to " << c.limit;
        // The cut stops before any character that would pass the limit, so ab全角 with limit 5 keeps
        // ab全 at 4 bytes. The emoji counts as 2 bytes, and the result never exceeds max(0, limit).
        EXPECT_LE(cp932ByteLength(result), std::max(0L, c.limit));
    }
}

TEST(StringHelpers, folder_of_a_path_is_before_the_last_slash_when_it_names_a_file) {
    struct Case {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"/data/out/a.csv", "/data/out"},
        {"/data/out", "/data/out"},
        {"/data/out/", "/data/out/"},
        {"a.csv", ""},
        {"", ""},
        {"C:/出力/表.txt", "C:/出力"},
    };
    // In these cases a last part with a dot is dropped along with its slash. A path ending in a
    // dotless name or in a slash comes back unchanged, and a bare file name gives empty text.
    for (const auto& c : cases) EXPECT_EQ(strings.F_GetFolder(u(c.path)), u(c.expected)) << c.path;
}

TEST(StringHelpers, trimming_removes_spaces_only) {
    // Only spaces are removed; tabs stay, and all-space text gives a null QString.
    EXPECT_EQ(trimSpaces(u("  a b  ")), u("a b"));
    EXPECT_EQ(trimSpaces(u("\ta\t")), u("\ta\t"));
    EXPECT_EQ(trimSpaces(u("   ")), QString());
}

}  // namespace
