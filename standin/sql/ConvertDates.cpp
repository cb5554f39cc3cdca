// Conversion to datetime and smalldatetime. Text is read in the forms SQL
// Server accepts (DateText.cpp); numbers count days from 1900-01-01 with the
// fraction as the time of day. Out of range is 242 for datetime (before 1753
// or after 9999) and 296 for smalldatetime (1900 to 2079-06-06).
#include "sql/ConvertFamilies.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <cmath>

namespace standin::sql {

namespace {
DateTime fromDays(double days) {
    const double whole = std::floor(days);
    return DateTime{static_cast<int32_t>(whole), static_cast<int32_t>(std::lround((days - whole) * 300.0 * 86400.0))};
}

std::optional<DateTime> dateTimeOf(const Value& v) {
    if (auto p = std::get_if<DateTime>(&v.v)) return *p;
    if (auto p = std::get_if<std::string>(&v.v)) {
        auto parsed = parseDateTime(*p);
        if (!parsed) dateConversionFailed();
        return *parsed;
    }
    if (auto p = std::get_if<int64_t>(&v.v)) return DateTime{static_cast<int32_t>(*p), 0};
    if (auto p = std::get_if<double>(&v.v)) return fromDays(*p);
    if (auto p = std::get_if<Decimal>(&v.v)) return fromDays(decimalToDouble(*p));
    return std::nullopt;
}
}  // namespace

std::optional<Value> toDateTime(const Value& v, const ColumnType& from, const ColumnType& to) {
    std::optional<DateTime> dt = dateTimeOf(v);
    if (!dt) return std::nullopt;
    if (to.type == SqlType::SmallDateTime) {
        dt = roundSmallDateTime(*dt);
        if (dt->days < 0 || dt->days > daysFromCivil(2079, 6, 6))
            raise(296, 16, 3,
                  "The conversion of a " + sourceName(from) +
                      " data type to a smalldatetime data type resulted in an out-of-range value.");
    } else if (dt->days < daysFromCivil(1753, 1, 1) || dt->days > daysFromCivil(9999, 12, 31)) {
        raise(242, 16, 3,
              "The conversion of a " + sourceName(from) +
                  " data type to a datetime data type resulted in an out-of-range value.");
    }
    return Value{*dt};
}

}  // namespace standin::sql
