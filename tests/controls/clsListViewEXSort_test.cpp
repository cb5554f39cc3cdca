/*
 * Tests the helpers behind list-view column sorting. F_LvSortNumber and F_LvSortDateTime read cell
 * text into comparable values. F_LvSortOrder returns row indexes in sorted order for a sort key (0
 * ascending, any other value descending) and a sort type. The local sorted() maps those indexes
 * back to texts so whole orderings can be compared.
 */
#include "controls/clsListViewEXSort.h"

#include <gtest/gtest.h>

namespace {

// Applies the row order from F_LvSortOrder to the same texts it was computed from.
QVector<QString> sorted(const QVector<QString>& texts, int sortKey, int sortType) {
    QVector<QString> result;
    for (int row : F_LvSortOrder(texts, sortKey, sortType)) result.append(texts[row]);
    return result;
}

}  // namespace

// Values are rounded to four decimals, so 1.23456 reads as 1.2346 and 0.00004 as 0. Surrounding
// spaces and group commas are accepted, but trailing letters or a blank cell give no value.
TEST(ListViewSort, reads_numbers_with_group_separators_and_keeps_four_decimals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,234", 1234.0},     {" 12.5 ", 12.5},        {"-3", -3.0},
        {"0.00004", 0.0},      {"1.23456", 1.2346},     {"", std::nullopt},
        {"abc", std::nullopt}, {"12abc", std::nullopt}, {"   ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(F_LvSortNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ListViewSort, numbers_differing_beyond_four_decimals_compare_equal_and_keep_their_order) {
    // Both 1.0000x values round to 1.0, so they tie and keep their input order behind 0.5.
    const QVector<QString> texts = {"1.00002", "1.00001", "0.5"};
    EXPECT_EQ(sorted(texts, 0, kLvSortNumber), (QVector<QString>{"0.5", "1.00002", "1.00001"}));
}

TEST(ListViewSort, reads_the_date_formats_the_program_shows) {
    const auto full = F_LvSortDateTime("2004/03/15 14:07:09");
    ASSERT_TRUE(full);
    EXPECT_EQ(F_LvSortDateTime("2004/3/15 14:07:09"), full);
    EXPECT_EQ(F_LvSortDateTime("2004-03-15 14:07:09"), full);
    const auto day = F_LvSortDateTime("2004/03/15");
    ASSERT_TRUE(day);
    EXPECT_LT(*day, *full);
    // A date alone is that day's midnight, so the gap to 14:07:09 is 50829 seconds, or 50829000
    // ms.
    EXPECT_EQ(*full - *day, ((14 * 60 + 7) * 60 + 9) * 1000LL);
    // A time alone lies before every real date, on the system's day zero.
    const auto time = F_LvSortDateTime("23:59:59");
    ASSERT_TRUE(time);
    EXPECT_LT(*time, *F_LvSortDateTime("1900/01/01"));
    // Empty text, an impossible month or day, and the word NULL all give no value.
    EXPECT_FALSE(F_LvSortDateTime(""));
    EXPECT_FALSE(F_LvSortDateTime("2004/13/45"));
    EXPECT_FALSE(F_LvSortDateTime("NULL"));
}

TEST(ListViewSort, text_orders_by_character_code_in_both_directions) {
    const QVector<QString> texts = {"b", "B", "a", "あ", "A", "10", "9"};
    // Ordering is by character code, so digits come before capitals, capitals before lower case,
    // and lower case before kana. "10" precedes "9" because '1' is below '9', and descending is
    // the exact reverse.
    EXPECT_EQ(sorted(texts, 0, kLvSortText), (QVector<QString>{"10", "9", "A", "B", "a", "b", "あ"}));
    EXPECT_EQ(sorted(texts, 1, kLvSortText), (QVector<QString>{"あ", "b", "a", "B", "A", "9", "10"}));
}

TEST(ListViewSort, numbers_order_by_value_with_unreadable_cells_last_in_both_directions) {
    const QVector<QString> texts = {"10", "", "9", "1,000", "x", "-2"};
    // The unreadable cells "" and "x" stay at the end in input order in both directions, while the
    // readable values reverse.
    EXPECT_EQ(sorted(texts, 0, kLvSortNumber), (QVector<QString>{"-2", "9", "10", "1,000", "", "x"}));
    EXPECT_EQ(sorted(texts, 1, kLvSortNumber), (QVector<QString>{"1,000", "10", "9", "-2", "", "x"}));
}

TEST(ListViewSort, dates_order_by_time_with_empty_cells_last_in_both_directions) {
    const QVector<QString> texts = {"2004/03/15 14:07:09", "", "2003/12/31 23:59:59", "2004/03/15 09:00:00"};
    EXPECT_EQ(sorted(texts, 0, kLvSortDate),
              (QVector<QString>{"2003/12/31 23:59:59", "2004/03/15 09:00:00", "2004/03/15 14:07:09", ""}));
    EXPECT_EQ(sorted(texts, 1, kLvSortDate),
              (QVector<QString>{"2004/03/15 14:07:09", "2004/03/15 09:00:00", "2003/12/31 23:59:59", ""}));
}

TEST(ListViewSort, any_non_zero_sort_key_descends) {
    const QVector<QString> texts = {"1", "3", "2"};
    // Both -1 and 7 give descending order.
    EXPECT_EQ(sorted(texts, -1, kLvSortNumber), (QVector<QString>{"3", "2", "1"}));
    EXPECT_EQ(sorted(texts, 7, kLvSortNumber), (QVector<QString>{"3", "2", "1"}));
}
