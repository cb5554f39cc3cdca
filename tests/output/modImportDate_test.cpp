// The date and time forms an import reads, each with the value it stores.
#include "output/modImportDate.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected moment from its fields alone, with no time zone, so the checks compare the
// wall-clock date and time the text names; parts left out are zero, so at(2024, 1, 5) is midnight
// of that day.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Two-digit years such as "24/1/5" become 2024, and "1/5" has no year at all, so it takes the
// current one. Fractions finer than milliseconds are rounded, not cut: ".1234567" gives 123 ms,
// and "23:59:59.9999" rounds up to midnight of 2024-01-06. Era years count from 1, written 元 for
// the first, so 令和元年 is 2019. Full-width digits and spaces read like ASCII ones, and a time with
// no date is dated 1899-12-30.
TEST(ImportDate, reads_the_forms_files_carry) {
    // Read once, before the cases, as the expected year for the one form that has no year of its
    // own.
    const int year = QDate::currentDate().year();
    struct Case {
        const char* text;
        QDateTime expected;
    } const cases[] = {
        {"2024/01/05", at(2024, 1, 5)},
        {"2024/1/5 9:05", at(2024, 1, 5, 9, 5)},
        {"2009/11/04 9:05:00.123", at(2009, 11, 4, 9, 5, 0, 123)},
        {"2024-01-05 23:59:59", at(2024, 1, 5, 23, 59, 59)},
        {"2024.1.5", at(2024, 1, 5)},
        {"24/1/5", at(2024, 1, 5)},
        {"1/5", at(year, 1, 5)},
        {"2024-01-05T09:05:00", at(2024, 1, 5, 9, 5)},
        {"2024-01-05T09:05:00.997", at(2024, 1, 5, 9, 5, 0, 997)},
        {"2024-01-05T09:05:00.1234567", at(2024, 1, 5, 9, 5, 0, 123)},
        {"2024-01-05T23:59:59.9999", at(2024, 1, 6)},
        {"2024-01-05T09:05", at(2024, 1, 5, 9, 5)},
        {"20240105", at(2024, 1, 5)},
        {"202401050905", at(2024, 1, 5, 9, 5)},
        {"20240105090530", at(2024, 1, 5, 9, 5, 30)},
        {"20240105 9:05", at(2024, 1, 5, 9, 5)},
        {"2024年1月5日", at(2024, 1, 5)},
        {"2024年1月5日 9時5分", at(2024, 1, 5, 9, 5)},
        {"2024年01月05日 09時05分30秒", at(2024, 1, 5, 9, 5, 30)},
        {"2024年1月5日(金) 9:05", at(2024, 1, 5, 9, 5)},
        {"2024年1月5日 午後3時5分", at(2024, 1, 5, 15, 5)},
        {"2024年1月5日 午前12時", at(2024, 1, 5, 0, 0)},
        {"2024年1月5日 午後12時30分", at(2024, 1, 5, 12, 30)},
        {"2024/1/5 午後 3:05:00", at(2024, 1, 5, 15, 5)},
        {"2024/1/5 3:05 PM", at(2024, 1, 5, 15, 5)},
        {"令和6年1月5日", at(2024, 1, 5)},
        {"令和元年5月1日", at(2019, 5, 1)},
        {"平成31年4月30日", at(2019, 4, 30)},
        {"昭和64年1月7日", at(1989, 1, 7)},
        {"大正15年12月24日", at(1926, 12, 24)},
        {"明治45年7月29日", at(1912, 7, 29)},
        {"R6.1.5", at(2024, 1, 5)},
        {"H31/4/30 10:00", at(2019, 4, 30, 10, 0)},
        {"s64.1.7", at(1989, 1, 7)},
        {"２０２４年１月５日　９時５分", at(2024, 1, 5, 9, 5)},
        {"9:05", at(1899, 12, 30, 9, 5)},
        {"午前9時5分", at(1899, 12, 30, 9, 5)},
    };
    // ASSERT_TRUE returns from the whole test, so the first form that fails to read hides any
    // failures in the cases after it.
    for (const Case& c : cases) {
        const auto read = F_ReadImportDate(QString::fromUtf8(c.text));
        ASSERT_TRUE(read.has_value()) << c.text;
        // Compared by fields: the stored value is the written one, whatever the machine's time zone.
        EXPECT_EQ(read->date(), c.expected.date()) << c.text;
        EXPECT_EQ(read->time(), c.expected.time()) << c.text;
    }
}

// Each text names no real moment or is ambiguous: February 30, month 13, 平成 past its last year,
// year 0 of an era, 元 outside an era year, a weekday that does not match (2024-01-05 is a Friday,
// not (月)), hour 25 or minute 60, 午後 with hour 13, both 午後 and PM, a UTC or offset suffix, and an
// hour with no minutes.
TEST(ImportDate, refuses_what_is_not_a_real_moment) {
    const char* cases[] = {
        "",
        "2024/02/30",
        "2024-13-01",
        "20241301",
        "2024年2月30日",
        "平成32年1月1日",
        "令和0年1月1日",
        "2024年元月1日",
        "元年5月1日",
        "2024年1月5日(月)",
        "25:00",
        "午後13時",
        "2024/1/5 9:05 午後 PM",
        "2024-01-05T09:05:00Z",
        "2024-01-05T09:05:00+09:00",
        "not a date",
        "12abc",
        "2024/1/5 9",
        "9:60",
    };
    // The reader signals refusal only by returning no value, so has_value() is the whole check.
    for (const char* text : cases) EXPECT_FALSE(F_ReadImportDate(QString::fromUtf8(text)).has_value()) << text;
}

}  // namespace
