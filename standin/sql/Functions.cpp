/*
 * Implements the scalar functions that generated SQLite statements call, and registers them on a
 * connection. Most functions return NULL when a value argument is NULL, then read their arguments
 * from SQLite and write the answer through the SQLite result calls or resultValue. A SqlError
 * thrown inside guarded is stored as the pending message in a per-thread slot before SQLite gets
 * its text, so the statement runner can recover the full message once sqlite3_step fails. Types
 * travel as int64 codes made by encodeType and read back by decodeType. ensureFunctions has to run
 * on a connection before statements using these names are prepared.
 */
#include "sql/Functions.h"

#include "catalog/AsciiCase.h"
#include "catalog/Catalog.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <random>

namespace standin::sql {

// Thread-local, so a failure on one thread never lands in another thread's slot. SQLite keeps only
// the error text, and this slot is how the rest of the message reaches the runner.
std::optional<Message>& pendingFunctionError() {
    static thread_local std::optional<Message> pending;
    return pending;
}

// Packs a type into one int64: type id in bits 0-7, length plus one in bits 8-39, precision in
// bits 40-47 and scale in bits 48-55. The +1 lets the length -1 used for max encode as 0. For
// example, length 50 is stored as 51 << 8.
int64_t encodeType(const ColumnType& t) {
    return static_cast<int64_t>(t.type) | (static_cast<int64_t>(t.length + 1) << 8) |
           (static_cast<int64_t>(t.precision) << 40) | (static_cast<int64_t>(t.scale) << 48);
}

// Reverses encodeType by masking each field and subtracting one from the length, so a stored 0
// comes back as -1.
ColumnType decodeType(int64_t code) {
    ColumnType t;
    t.type = static_cast<SqlType>(code & 0xFF);
    t.length = static_cast<int32_t>(((code >> 8) & 0xFFFFFFFF)) - 1;
    t.precision = static_cast<uint8_t>((code >> 40) & 0xFF);
    t.scale = static_cast<uint8_t>((code >> 48) & 0xFF);
    return t;
}

// Both steps are needed: sqlite3_step reports only the text, and the runner takes the rest of the
// message from the pending slot.
void reportFunctionError(sqlite3_context* ctx, const SqlError& e) {
    pendingFunctionError() = e.msg;
    sqlite3_result_error(ctx, e.what(), -1);
}

namespace {
void fail(sqlite3_context* ctx, const SqlError& e) { reportFunctionError(ctx, e); }

// Runs f and turns a thrown SqlError into a function error. Other exceptions are not caught here.
template <class F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const SqlError& e) { fail(ctx, e); }
}

// Reads the text first and then sizes it by sqlite3_value_bytes, so the byte count matches the
// UTF-8 form and embedded zero bytes are kept. A null pointer gives an empty string.
std::string text(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

// tsql_convert(value, fromType, toType, style)
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // argv[1] and argv[2] are encodeType codes for the source and target types. A NULL value
    // returns before either code is decoded, and the style defaults to 0 in the three-argument
    // form.
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const ColumnType from = decodeType(sqlite3_value_int64(argv[1]));
        const ColumnType to = decodeType(sqlite3_value_int64(argv[2]));
        const int style = argc > 3 ? sqlite3_value_int(argv[3]) : 0;
        const Value v = sqliteValue(argv[0], from);
        resultValue(ctx, convertValue(v, from, to, style), to);
    });
}

// Gives the byte length of the UTF-8 sequence that a lead byte starts, judged by its high bits, so
// 0xC3 gives 2. Continuation bytes and invalid bytes count as 1, so a scan always advances.
size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 6) return 2;
    if ((c >> 4) == 14) return 3;
    if ((c >> 3) == 30) return 4;
    return 1;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL value or pattern gives NULL. A NULL escape means no escape, and without a fourth
    // argument the default collation rules apply.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string esc;
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL) esc = text(argv[2]);
    const CollationRules rules = argc > 3 ? rulesFromCode(sqlite3_value_int64(argv[3])) : CollationRules{};
    sqlite3_result_int(ctx, likeMatch(text(argv[0]), text(argv[1]), esc, rules) ? 1 : 0);
}

// tsql_checked(value, type): the result of arithmetic typed int or float,
// refused with 8115 when it does not fit the type (SQLite would wrap an int
// into a wider one and let a float become infinite).
void fnChecked(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const int kind = sqlite3_value_type(argv[0]);
        if (kind == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const ColumnType t = decodeType(sqlite3_value_int64(argv[1]));
        // Approximate types are checked against the largest finite float or double. Infinity, NaN
        // and out-of-range magnitudes all raise the overflow.
        if (familyOf(t.type) == Family::Approx) {
            const double d = sqlite3_value_double(argv[0]);
            const double max = t.type == SqlType::Real ? 3.4028234663852886e38 : 1.7976931348623157e308;
            if (!std::isfinite(d) || std::fabs(d) > max) overflow(typeName(t.type));
            sqlite3_result_double(ctx, d);
            return;
        }
        // For an exact type, any value SQLite does not hold as an integer is refused as an
        // overflow.
        if (kind != SQLITE_INTEGER) overflow(typeName(t.type));
        const int64_t n = sqlite3_value_int64(argv[0]);
        // The bounds start at the full int64 range, which any type not named below keeps. They
        // then narrow for int, smallint and tinyint. Tinyint accepts only 0 to 255, so -1 or 256
        // overflows.
        int64_t lo = INT64_MIN, hi = INT64_MAX;
        if (t.type == SqlType::Int) lo = INT32_MIN, hi = INT32_MAX;
        if (t.type == SqlType::SmallInt) lo = INT16_MIN, hi = INT16_MAX;
        if (t.type == SqlType::TinyInt) lo = 0, hi = 255;
        if (n < lo || n > hi) overflow(typeName(t.type));
        sqlite3_result_int64(ctx, n);
    });
}

void fnDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // tsql_mod is registered with non-null user data and tsql_div with none, so this one body
    // serves both.
    const bool mod = sqlite3_user_data(ctx) != nullptr;
    // Integer arithmetic is used only when both arguments read as integers; otherwise both are
    // read as doubles. Integer / and % truncate toward zero, so 7/-2 gives -3 and -7%2 gives -1.
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER &&
        sqlite3_value_numeric_type(argv[1]) == SQLITE_INTEGER) {
        const int64_t a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        // A zero divisor raises through guarded, so the pending message is set as well as the
        // SQLite error.
        if (b == 0) {
            guarded(ctx, [] { divideByZero(); });
            return;
        }
        // A divisor of -1 is answered directly: / gives the negated dividend and % gives 0, so the
        // machine division is never reached with -1.
        if (b == -1) {
            sqlite3_result_int64(ctx, mod ? 0 : -a);
            return;
        }
        sqlite3_result_int64(ctx, mod ? a % b : a / b);
        return;
    }
    // On the float path, % uses fmod, whose result takes the sign of the dividend.
    const double a = sqlite3_value_double(argv[0]), b = sqlite3_value_double(argv[1]);
    if (b == 0) {
        guarded(ctx, [] { divideByZero(); });
        return;
    }
    sqlite3_result_double(ctx, mod ? std::fmod(a, b) : a / b);
}

// Converts any argument to a datetime through sqliteValue and takes the DateTime alternative out
// of the result.
DateTime dateArg(sqlite3_value* v) {
    const Value val = sqliteValue(v, ColumnType{SqlType::DateTime});
    return std::get<DateTime>(val.v);
}

// Maps short date-part spellings to full names, comparing each exactly as given. Full names and
// unknown words come back unchanged, and the date functions reject unknown words through badPart.
std::string partName(const std::string& p) {
    static const std::pair<const char*, const char*> alias[] = {
        {"YY", "YEAR"},   {"YYYY", "YEAR"},    {"QQ", "QUARTER"},  {"Q", "QUARTER"}, {"MM", "MONTH"},
        {"M", "MONTH"},   {"DY", "DAYOFYEAR"}, {"Y", "DAYOFYEAR"}, {"DD", "DAY"},    {"D", "DAY"},
        {"WK", "WEEK"},   {"WW", "WEEK"},      {"DW", "WEEKDAY"},  {"W", "WEEKDAY"}, {"HH", "HOUR"},
        {"MI", "MINUTE"}, {"N", "MINUTE"},     {"SS", "SECOND"},   {"S", "SECOND"},  {"MS", "MILLISECOND"},
    };
    for (const auto& [a, full] : alias)
        if (p == a) return full;
    return p;
}

void badPart(const std::string& fn, const std::string& p) {
    raise(155, 15, 1, "'" + p + "' is not a recognized " + fn + " option.");
}

// secs is whole seconds since midnight, because the code treats dt.ticks as 300 ticks per second
// within the day.
int64_t datePart(const std::string& part, const DateTime& dt) {
    int y, m, d;
    civilFromDays(dt.days, y, m, d);
    const int secs = dt.ticks / 300;
    if (part == "YEAR") return y;
    if (part == "QUARTER") return (m - 1) / 3 + 1;
    if (part == "MONTH") return m;
    // The day of the year is the day's offset from January 1, plus one.
    if (part == "DAYOFYEAR") return dt.days - daysFromCivil(y, 1, 1) + 1;
    if (part == "DAY") return d;
    if (part == "WEEKDAY") return ((dt.days + 1) % 7 + 7) % 7 + 1;  // 1900-01-01 was a Monday; Sunday = 1
    // Weeks start on Sunday. jan1Dow is January 1's weekday with Sunday = 0, and adding it makes
    // week 2 begin on the first Sunday. If January 1 is a Monday, January 6 gives (5+1)/7+1 = 1
    // and January 7 gives 2.
    if (part == "WEEK") {
        const int32_t jan1 = daysFromCivil(y, 1, 1);
        const int jan1Dow = ((jan1 + 1) % 7 + 7) % 7;
        return (dt.days - jan1 + jan1Dow) / 7 + 1;
    }
    if (part == "HOUR") return secs / 3600;
    if (part == "MINUTE") return secs / 60 % 60;
    if (part == "SECOND") return secs % 60;
    // Ticks within the second become milliseconds in a 0, 3, 7 pattern: tick 1 gives 11/3 = 3 and
    // tick 2 gives 21/3 = 7.
    if (part == "MILLISECOND") return ((dt.ticks % 300) * 10 + 1) / 3;
    badPart("datepart", part);
    return 0;
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // Only the date is checked for NULL here; the part is read as text.
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_int64(ctx, datePart(partName(text(argv[0])), dateArg(argv[1])));
    });
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const std::string part = partName(text(argv[0]));
        const int64_t n = sqlite3_value_int64(argv[1]);
        DateTime dt = dateArg(argv[2]);
        int y, m, d;
        civilFromDays(dt.days, y, m, d);
        // Works in a month count since year 0, then clamps the day to the new month's length
        // before rebuilding dt.days. January 31 plus one month therefore gives February 28, or
        // February 29 in a leap year.
        auto addMonths = [&](int64_t months) {
            int64_t total = y * 12LL + (m - 1) + months;
            y = static_cast<int>(total / 12);
            m = static_cast<int>(total % 12) + 1;
            static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            int maxd = dm[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0);
            if (d > maxd) d = maxd;
            dt.days = daysFromCivil(y, m, d);
        };
        // Time parts become a tick offset, with an hour being 3600 * 300 ticks. Milliseconds round
        // to the nearest tick, half away from zero: 2 ms gives (6+5)/10 = 1 tick and 10 ms gives
        // 3.
        int64_t ticks = 0;
        // YEAR and QUARTER add months, so February 29 plus one year clamps to February 28. DAY,
        // DAYOFYEAR and WEEKDAY all add plain days.
        if (part == "YEAR")
            addMonths(n * 12);
        else if (part == "QUARTER")
            addMonths(n * 3);
        else if (part == "MONTH")
            addMonths(n);
        else if (part == "DAY" || part == "DAYOFYEAR" || part == "WEEKDAY")
            dt.days += static_cast<int32_t>(n);
        else if (part == "WEEK")
            dt.days += static_cast<int32_t>(n * 7);
        else if (part == "HOUR")
            ticks = n * 3600 * 300;
        else if (part == "MINUTE")
            ticks = n * 60 * 300;
        else if (part == "SECOND")
            ticks = n * 300;
        else if (part == "MILLISECOND")
            ticks = (n * 3 + (n >= 0 ? 5 : -5)) / 10;
        else
            badPart("dateadd", part);
        // Days and ticks are merged into one tick count and split again with floor division, so a
        // negative time offset borrows from the day before. One tick back from midnight gives the
        // previous day with ticks 86400*300-1.
        int64_t all = static_cast<int64_t>(dt.days) * 86400 * 300 + dt.ticks + ticks;
        int64_t days = all >= 0 ? all / (86400LL * 300) : -((-all + 86400LL * 300 - 1) / (86400LL * 300));
        dt.days = static_cast<int32_t>(days);
        dt.ticks = static_cast<int32_t>(all - days * 86400LL * 300);
        // A result outside the range between these two daysFromCivil bounds raises the overflow
        // message instead of being returned.
        if (dt.days < daysFromCivil(1753, 1, 1) || dt.days > daysFromCivil(9999, 12, 31))
            raise(517, 16, 1, "Adding a value to a 'datetime' column caused an overflow.");
        Value out;
        out.v = dt;
        resultValue(ctx, out, ColumnType{SqlType::DateTime});
    });
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const std::string part = partName(text(argv[0]));
        const DateTime a = dateArg(argv[1]), b = dateArg(argv[2]);
        int ya, ma, da, yb, mb, db;
        civilFromDays(a.days, ya, ma, da);
        civilFromDays(b.days, yb, mb, db);
        const int64_t ta = static_cast<int64_t>(a.days) * 86400 * 300 + a.ticks;
        const int64_t tb = static_cast<int64_t>(b.days) * 86400 * 300 + b.ticks;
        // floorDiv rounds toward negative infinity, so boundaries before day 0 are counted the
        // same way as those after it.
        auto floorDiv = [](int64_t x, int64_t y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
        int64_t r = 0;
        // Each part counts boundaries crossed, not elapsed time. YEAR compares only the years, so
        // December 31 to the next January 1 is 1, and MONTH compares year*12+month. WEEK counts
        // Sundays, since days + 1 is a multiple of 7 exactly on Sundays. MILLISECOND converts the
        // tick gap, truncating toward zero.
        if (part == "YEAR")
            r = yb - ya;
        else if (part == "QUARTER")
            r = (yb * 4 + (mb - 1) / 3) - (ya * 4 + (ma - 1) / 3);
        else if (part == "MONTH")
            r = (yb * 12 + mb) - (ya * 12 + ma);
        else if (part == "DAY" || part == "DAYOFYEAR" || part == "WEEKDAY")
            r = b.days - a.days;
        else if (part == "WEEK")
            r = floorDiv(b.days + 1, 7) - floorDiv(a.days + 1, 7);
        else if (part == "HOUR")
            r = floorDiv(tb, 3600 * 300) - floorDiv(ta, 3600 * 300);
        else if (part == "MINUTE")
            r = floorDiv(tb, 60 * 300) - floorDiv(ta, 60 * 300);
        else if (part == "SECOND")
            r = floorDiv(tb, 300) - floorDiv(ta, 300);
        else if (part == "MILLISECOND")
            r = ((tb - ta) * 10) / 3;
        else
            badPart("datediff", part);
        // Counts outside the 32-bit int range raise the overflow message instead of being
        // returned.
        if (r > 2147483647LL || r < -2147483648LL)
            raise(535, 16, 0,
                  "The datediff function resulted in an overflow. The number of dateparts separating two "
                  "date/time instances is too large. Try to use datediff with a less precise datepart.");
        sqlite3_result_int64(ctx, r);
    });
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    Value v;
    v.v = nowDateTime();
    resultValue(ctx, v, ColumnType{SqlType::DateTime});
}

// Fills 16 bytes from a per-thread 64-bit Mersenne Twister seeded once from random_device. It then
// fixes the high nibble of byte 7 and the top two bits of byte 8. The bytes are printed in order
// as upper-case hex in 8-4-4-4-12 groups.
void fnNewId(sqlite3_context* ctx, int, sqlite3_value**) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    uint8_t b[16];
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Trailing spaces are dropped before counting, so 'ab  ' gives 2; leading spaces still count.
    std::string s = text(argv[0]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    sqlite3_result_int64(ctx, static_cast<int64_t>(charLength(s)));
}

// tsql_datalength(text, unicode): bytes as SQL Server stores the text.
void fnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = text(argv[0]);
    // With the unicode flag, each unit of charLength counts as two bytes; otherwise ansiLength
    // gives the count.
    const bool unicode = sqlite3_value_int(argv[1]) != 0;
    sqlite3_result_int64(ctx, static_cast<int64_t>(unicode ? 2 * charLength(s) : ansiLength(s)));
}

// SUBSTRING/LEFT/RIGHT count characters, where SQLite's substr also does.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string needle = text(argv[0]), hay = text(argv[1]);
    int64_t start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    // A start below 1 is treated as 1, and an empty needle gives 0. Both strings are lowered
    // through lowerAscii, so the match ignores ASCII case.
    if (start < 1) start = 1;
    needle = lowerAscii(needle);
    hay = lowerAscii(hay);
    // Walk characters so the answer counts characters, not bytes.
    int64_t pos = 1;
    // pos counts characters while i advances by utf8Len bytes. Searching for 'b' in 'aéb', the é
    // takes two bytes and the match is at pos 3.
    for (size_t i = 0; i < hay.size(); i += utf8Len(hay[i]), ++pos) {
        if (pos < start) continue;
        if (hay.compare(i, needle.size(), needle) == 0) {
            sqlite3_result_int64(ctx, needle.empty() ? 0 : pos);
            return;
        }
    }
    sqlite3_result_int64(ctx, 0);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int64_t n = sqlite3_value_int64(argv[0]);
    // A negative count gives NULL, and the result is capped at 8000 spaces.
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s(static_cast<size_t>(std::min<int64_t>(n, 8000)), ' ');
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Text arguments go through exactArgument and are then converted to a double; other values are
    // read as doubles directly.
    const double v = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? decimalToDouble(exactArgument(argv[0]))
                                                                : sqlite3_value_double(argv[0]);
    // The defaults are length 10 and no decimals, with decimals capped at 16. The number is
    // right-aligned in len columns. When it needs more room the result is len asterisks, so
    // STR(123456,3) gives ***, and a negative length gives an empty string.
    const int len = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int dec = argc > 2 ? std::min(sqlite3_value_int(argv[2]), 16) : 0;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%*.*f", len, dec, v);
    std::string s = buf;
    if (static_cast<int>(s.size()) > len) s = std::string(static_cast<size_t>(std::max(len, 0)), '*');
    sqlite3_result_text(ctx, s.c_str(), -1, SQLITE_TRANSIENT);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
        int64_t v = sqlite3_value_int64(argv[0]);
        // Integers come back unchanged when places is zero or more.
        if (n >= 0) {
            sqlite3_result_int64(ctx, v);
            return;
        }
        // For negative places, p is 10 to the power -n, capped at 10^18. The value truncates
        // toward zero to a multiple of p and, unless truncating, moves one step away from zero
        // when the dropped part is at least half. So ROUND(1250,-2) gives 1300 and ROUND(-1250,-2)
        // gives -1300, while truncating keeps 1200 and -1200.
        int64_t p = 1;
        for (int k = 0; k < -n && k < 18; ++k) p *= 10;
        int64_t q = v / p * p;
        if (!truncate && std::llabs(v - q) * 2 >= p) q += v >= 0 ? p : -p;
        sqlite3_result_int64(ctx, q);
        return;
    }
    const double v = sqlite3_value_double(argv[0]);
    const double p = std::pow(10.0, n);
    // Doubles are scaled by 10^n and rounded with std::round, half away from zero, or with trunc
    // when truncating.
    const double r = truncate ? std::trunc(v * p) / p : std::round(v * p) / p;
    sqlite3_result_double(ctx, r);
}

void fnReplace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int k = 0; k < 3; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const std::string s = text(argv[0]), from = text(argv[1]), to = text(argv[2]);
    // An empty search string returns the input unchanged.
    if (from.empty()) {
        sqlite3_result_text(ctx, s.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    // Matching runs on ASCII-lowered copies while unmatched bytes are copied from the original, so
    // positions in ls must line up with those in s. Matches are replaced left to right without
    // overlap: replacing 'aa' in 'aaa' makes one replacement and keeps the final a.
    const std::string ls = lowerAscii(s), lf = lowerAscii(from);
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (ls.compare(i, lf.size(), lf) == 0) {
            out += to;
            i += lf.size();
        } else {
            out += s[i++];
        }
    }
    sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void fnFail(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // tsql_fail(number, message): raises a prepared message at run time.
    Message m = makeMessage(sqlite3_value_int(argv[0]), 16, 1, text(argv[1]));
    // Severity 16 and state 1 are fixed. The message is stored for the runner before SQLite gets
    // its text, the same order reportFunctionError uses.
    pendingFunctionError() = m;
    sqlite3_result_error(ctx, m.text.c_str(), -1);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = text(argv[0]);
    const int64_t n = sqlite3_value_int64(argv[1]);
    // A negative length raises through guarded.
    if (n < 0) {
        guarded(ctx, [] { raise(536, 16, 1, "Invalid length parameter passed to the right function."); });
        return;
    }
    std::vector<size_t> starts;
    // starts holds the byte offset of each character, so n counts characters. For 'aéb' and n = 2,
    // starts is {0,1,3} and the copy begins at byte 1, giving 'éb'. An n at or above the character
    // count returns the whole string.
    for (size_t i = 0; i < s.size(); i += utf8Len(s[i])) starts.push_back(i);
    const size_t count = starts.size();
    const size_t from = static_cast<size_t>(n) >= count ? 0 : starts[count - static_cast<size_t>(n)];
    const std::string out = s.substr(from);
    sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}
}  // namespace

// Probes for tsql_len by preparing a statement, which fails while the function is unknown on this
// connection, and registers the whole set only then. The probe is finalized in either case.
void ensureFunctions(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    const bool present = sqlite3_prepare_v2(db, "SELECT tsql_len('')", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!present) registerFunctions(db);
}

// det marks functions whose result depends only on their arguments; tsql_getdate, tsql_newid and
// tsql_fail get plain flags. Each arity is registered as its own function, and
// registerExactFunctions adds the decimal ones.
void registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8;
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Only the address matters: non-null user data selects modulo in fnDiv. Static storage keeps
    // the pointer valid for as long as the connection holds it.
    static int modTag = 1;
    sqlite3_create_function(db, "tsql_convert", 3, det, nullptr, fnConvert, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_convert", 4, det, nullptr, fnConvert, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_like", 2, det, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_like", 3, det, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_like", 4, det, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_div", 2, det, nullptr, fnDiv, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_checked", 2, det, nullptr, fnChecked, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_mod", 2, det, &modTag, fnDiv, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_datepart", 2, det, nullptr, fnDatePart, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_dateadd", 3, det, nullptr, fnDateAdd, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_datediff", 3, det, nullptr, fnDateDiff, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_getdate", 0, flags, nullptr, fnGetDate, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_newid", 0, flags, nullptr, fnNewId, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_len", 1, det, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_datalength", 2, det, nullptr, fnDataLength, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_charindex", 2, det, nullptr, fnCharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_charindex", 3, det, nullptr, fnCharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_space", 1, det, nullptr, fnSpace, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_str", 1, det, nullptr, fnStr, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_str", 2, det, nullptr, fnStr, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_str", 3, det, nullptr, fnStr, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_round", 2, det, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_round", 3, det, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_replace", 3, det, nullptr, fnReplace, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_right", 2, det, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_fail", 2, flags, nullptr, fnFail, nullptr, nullptr);
    registerExactFunctions(db);
}

}  // namespace standin::sql
