/*
 * Converts between day counts and calendar dates, formats DateTime values as storage text, and
 * turns decimals into doubles.
 */
#include "catalog/StoredValue.h"

#include <cmath>
#include <cstdio>

namespace standin {

int32_t daysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, so the leap day falls last and
    // each 400-year era spans 146097 days.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int32_t unixDays = era * 146097 + static_cast<int>(doe) - 719468;
    // unixDays counts from the Unix epoch; adding 25567 moves day zero to the start the header
    // names.
    return unixDays + 25567;  // 1900-01-01 is day 0
}

void civilFromDays(int32_t days, int& y, int& m, int& d) {
    int32_t z = days - 25567 + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe) + era * 400 + (m <= 2);
}

std::string storageText(const DateTime& dt) {
    int y, m, d;
    civilFromDays(dt.days, y, m, d);
    const int secs = dt.ticks / 300;
    // ticks count 1/300 s and are rounded to milliseconds: a remainder of 1 gives 3 ms, 2 gives 7
    // and 299 gives 997.
    const int ms = ((dt.ticks % 300) * 10 + 1) / 3;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, secs / 3600, secs / 60 % 60,
                  secs % 60, ms);
    return buf;
}

// For example, unscaled 12345 at scale 2 gives 123.45; large unscaled values lose precision once
// they become a double.
double decimalToDouble(const Decimal& d) { return static_cast<double>(d.unscaled) / std::pow(10.0, d.scale); }

}  // namespace standin
