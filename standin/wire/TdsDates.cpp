// datetime and smalldatetime both ways; the date and time types of TDS 7.3
// (date, time, datetime2, datetimeoffset) only come in, from clients that
// bind a date as one of them, and are kept as datetime.
#include "wire/TdsTypeFamilies.h"
#include "wire/ValueConvert.h"

namespace standin::wire {

namespace {
// Days from 0001-01-01 to 1900-01-01, for the date types of TDS 7.3.
constexpr int32_t kDaysTo1900 = 693595;

DateTime fromDateAndTime(int64_t daysSince0001, uint64_t timeUnits, uint8_t scale) {
    DateTime dt;
    dt.days = int32_t(daysSince0001 - kDaysTo1900);
    // time in 10^-scale seconds to 1/300 s ticks
    long double seconds = (long double)timeUnits;
    for (int i = 0; i < scale; ++i) seconds /= 10;
    dt.ticks = int32_t(seconds * 300 + 0.5L);
    return dt;
}

size_t timeBytes(uint8_t scale) { return scale <= 2 ? 3 : scale <= 4 ? 4 : 5; }

// smalldatetime: unsigned days and minutes; datetime: days and 1/300 s ticks.
Value dateTimeValue(BufferReader& r, size_t n) {
    if (n == 4) {
        const uint16_t days = r.u16();
        const uint16_t minutes = r.u16();
        return Value{DateTime{days, int32_t(minutes) * 60 * 300}};
    }
    const int32_t days = int32_t(r.u32());
    const int32_t ticks = int32_t(r.u32());
    return Value{DateTime{days, ticks}};
}
}  // namespace

void readFixedDateTime(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    type.type = d.sql;
    value = dateTimeValue(r, d.size);
}

void readDateTimeN(BufferReader& r, const TdsTypeDescriptor&, ColumnType& type, Value& value) {
    const uint8_t max = r.u8();
    type.type = max == 4 ? SqlType::SmallDateTime : SqlType::DateTime;
    const uint8_t n = r.u8();
    if (n == 0) return;
    if (n != 4 && n != 8) throw ProtocolError("parameter length out of range");
    value = dateTimeValue(r, n);
}

void readDate(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    type.type = d.sql;
    const uint8_t n = r.u8();
    if (n == 0) return;
    if (n != 3) throw ProtocolError("date length out of range");
    value = Value{fromDateAndTime(int64_t(readUnsigned(r, 3)), 0, 0)};
}

// TIMEN, DATETIME2N and DATETIMEOFFSETN: the time first, in as many bytes as
// its scale needs, then the date, then the offset, which is dropped.
void readTimeAndDate(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value) {
    const TdsType code = d.code;
    const uint8_t scale = r.u8();
    if (scale > 7) throw ProtocolError("time scale out of range");
    type.type = d.sql;
    const uint8_t n = r.u8();
    if (n == 0) return;
    const bool timeOnly = code == TdsType::TimeN;
    const bool offset = code == TdsType::DateTimeOffsetN;
    const size_t tb = timeBytes(scale);
    const size_t expected = tb + (timeOnly ? 0 : 3) + (offset ? 2 : 0);
    if (n != expected) throw ProtocolError("time length out of range");
    const uint64_t time = readUnsigned(r, tb);
    // The bytes can hold more than a day, which no client sends and which
    // would overflow the ticks.
    uint64_t unitsPerDay = 86400;
    for (int i = 0; i < scale; ++i) unitsPerDay *= 10;
    if (time >= unitsPerDay) throw ProtocolError("time of day out of range");
    const int64_t days = timeOnly ? kDaysTo1900 : int64_t(readUnsigned(r, 3));
    if (offset) r.skip(2);
    value = Value{fromDateAndTime(days, time, scale)};
}

void writeDateTimeBody(BufferWriter& w, uint32_t size, const Value& v) {
    const DateTime dt = valueDateTime(v);
    if (size == 4) {
        // smalldatetime: days and minutes, rounded to the nearest minute
        int32_t days = dt.days;
        int32_t minutes = (dt.ticks + 300 * 30) / (300 * 60);
        if (minutes >= 24 * 60) {
            minutes -= 24 * 60;
            ++days;
        }
        w.u16(uint16_t(days));
        w.u16(uint16_t(minutes));
    } else {
        w.u32(uint32_t(dt.days));
        w.u32(uint32_t(dt.ticks));
    }
}

}  // namespace standin::wire
