/*
 * Implements the value model behind the SQL layer: type families and precedence, dates held as
 * days since 1900-01-01 plus 1/300-second ticks, date parsing and formatting, and exact decimals
 * held as a 128-bit unscaled integer with a scale. convertValue is the hub: it dispatches on the
 * target's family and raises SQL Server errors for overflow, truncation and bad syntax. The
 * storage section maps values to and from SQLite. bindValue and resultValue write decimals as
 * doubles and datetimes as 'yyyy-mm-dd hh:mi:ss.fff' text, storageLiteral writes SQL literals, and
 * columnValue and sqliteValue read stored values back by the declared column type.
 */
#include "sql/Values.h"

#include "sql/Errors.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace standin::sql {

// Groups each SqlType into the family that convertValue and the storage readers dispatch on; a
// value outside the enumerators falls back to Variant.
Family familyOf(SqlType t) {
    switch (t) {
        case SqlType::Bit:
        case SqlType::TinyInt:
        case SqlType::SmallInt:
        case SqlType::Int:
        case SqlType::BigInt:
            return Family::Int;
        case SqlType::Decimal:
        case SqlType::Numeric:
            return Family::Exact;
        case SqlType::SmallMoney:
        case SqlType::Money:
            return Family::Money;
        case SqlType::Real:
        case SqlType::Float:
            return Family::Approx;
        case SqlType::SmallDateTime:
        case SqlType::DateTime:
            return Family::DateTime;
        case SqlType::Char:
        case SqlType::VarChar:
        case SqlType::NChar:
        case SqlType::NVarChar:
        case SqlType::Text:
        case SqlType::NText:
            return Family::String;
        case SqlType::Binary:
        case SqlType::VarBinary:
        case SqlType::Image:
        case SqlType::Timestamp:
            return Family::Binary;
        case SqlType::UniqueIdentifier:
            return Family::Guid;
        case SqlType::SqlVariant:
            return Family::Variant;
    }
    return Family::Variant;
}

bool isStringType(SqlType t) { return familyOf(t) == Family::String; }

// Integers, exact decimals, money and floats count as numeric; bit is included because it is in
// the Int family.
bool isNumericType(SqlType t) {
    const Family f = familyOf(t);
    return f == Family::Int || f == Family::Exact || f == Family::Money || f == Family::Approx;
}

bool isUnicode(SqlType t) { return t == SqlType::NChar || t == SqlType::NVarChar || t == SqlType::NText; }

// Ranks types in SQL Server's data type precedence order, higher above lower: sql_variant is 30
// down to binary at 6, and an unlisted value gets 0. For example, int (20) ranks below decimal
// (24).
int precedence(SqlType t) {
    switch (t) {
        case SqlType::SqlVariant:
            return 30;
        case SqlType::DateTime:
            return 28;
        case SqlType::SmallDateTime:
            return 27;
        case SqlType::Float:
            return 26;
        case SqlType::Real:
            return 25;
        case SqlType::Decimal:
        case SqlType::Numeric:
            return 24;
        case SqlType::Money:
            return 23;
        case SqlType::SmallMoney:
            return 22;
        case SqlType::BigInt:
            return 21;
        case SqlType::Int:
            return 20;
        case SqlType::SmallInt:
            return 19;
        case SqlType::TinyInt:
            return 18;
        case SqlType::Bit:
            return 17;
        case SqlType::NText:
            return 16;
        case SqlType::Text:
            return 15;
        case SqlType::Image:
            return 14;
        case SqlType::Timestamp:
            return 13;
        case SqlType::UniqueIdentifier:
            return 12;
        case SqlType::NVarChar:
            return 11;
        case SqlType::NChar:
            return 10;
        case SqlType::VarChar:
            return 9;
        case SqlType::Char:
            return 8;
        case SqlType::VarBinary:
            return 7;
        case SqlType::Binary:
            return 6;
    }
    return 0;
}

// ---- dates -----------------------------------------------------------------

int32_t daysFromCivil(int y, int m, int d) {
    // Counts years from March so that Feb 29 falls at the end of a year, then splits years into
    // 400-year eras of 146097 days; the Unix-based count is shifted by 25567. Trace for
    // 1900-01-01: y becomes 1899, era 4, yoe 299, doy 306, doe 109513, which gives -25567 Unix
    // days and day 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int32_t unixDays = era * 146097 + static_cast<int>(doe) - 719468;
    return unixDays + 25567;  // 1900-01-01 is day 0
}

// Inverse of daysFromCivil: it rebases to March-based eras, recovers the year of era, day of year
// and month, then moves January and February back into the calendar year. Day 0 yields 1900-01-01,
// and negative days give dates before 1900.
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

namespace {
// Three-letter month names for style 9/109 and the default style, indexed by month minus one.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Gregorian month length for m from 1 to 12: February has 29 days in years divisible by 4 but not
// by 100, or divisible by 400, so 2000 has 29 and 1900 has 28.
int daysInMonth(int y, int m) {
    static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return dm[m - 1];
}

// Scanning position over the text; it holds a reference, so the string must outlive the cursor.
// Only spaces and tabs count as white space.
struct Cursor {
    const std::string& s;
    size_t i = 0;
    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    bool end() {
        ws();
        return i >= s.size();
    }
    // Reads at most nine digits and reports how many in count; the cap keeps v below 10^9, within
    // int, and leaves any further digits unread.
    int digits(int& count) {
        int v = 0;
        count = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && count < 9) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++count;
        }
        return v;
    }
    // Consumes c only if it is the very next character, without skipping white space.
    bool ch(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

// Matches a word of three or more letters that is a prefix of an English month name, in any case:
// "Nov", "novem" and "November" give 11, while "Ma" is too short. The cursor moves past the word
// only on a match, and 0 means no month.
int monthWord(Cursor& c) {
    size_t j = c.i;
    std::string w;
    while (j < c.s.size() && std::isalpha(static_cast<unsigned char>(c.s[j])))
        w += static_cast<char>(std::tolower(c.s[j++]));
    if (w.size() < 3) return 0;
    static const char* const full[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};
    for (int m = 0; m < 12; ++m) {
        if (std::string(full[m]).rfind(w, 0) == 0 || (w.size() == 3 && std::string(full[m]).substr(0, 3) == w)) {
            c.i = j;
            return m + 1;
        }
    }
    return 0;
}

// hh:mi[:ss[.fff|:fff]][AM|PM]
bool parseTime(Cursor& c, int32_t& ticks) {
    // Hours need one or two digits. A colon or an AM/PM suffix must follow, so "10" alone is
    // rejected while "10PM" and "10:30" parse.
    c.ws();
    int n = 0;
    int h = c.digits(n);
    if (n == 0 || n > 2) return false;
    int mi = 0, sec = 0;
    double frac = 0;
    bool hasColon = false;
    if (c.ch(':')) {
        hasColon = true;
        mi = c.digits(n);
        if (n == 0 || n > 2) return false;
        if (c.ch(':')) {
            sec = c.digits(n);
            if (n == 0 || n > 2) return false;
            // After a dot the digits are a fraction of a second ("5" is 0.5 s); after a third
            // colon they are whole milliseconds ("5" is 5 ms).
            if (c.ch('.')) {
                const size_t st = c.i;
                int v = c.digits(n);
                frac = n ? v / std::pow(10.0, n) : 0;
                (void)st;
            } else if (c.ch(':')) {
                int v = c.digits(n);
                frac = v / 1000.0;
            }
        }
    }
    c.ws();
    bool pm = false, am = false;
    // Looks for AM or PM, in any case, only when at least two characters remain.
    if (c.i + 1 < c.s.size() + 0 && c.i < c.s.size()) {
        std::string w = c.s.substr(c.i, 2);
        for (auto& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (w == "AM") {
            am = true;
            c.i += 2;
        } else if (w == "PM") {
            pm = true;
            c.i += 2;
        }
    }
    if (!hasColon && !am && !pm) return false;
    // 12-hour clock: 12AM becomes hour 0, 12PM stays 12 and 1PM becomes 13; an hour above 12 with
    // a suffix is rejected.
    if (am || pm) {
        if (h > 12) return false;
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    if (h > 23 || mi > 59 || sec > 59) return false;
    // Milliseconds are rounded first, then scaled to 1/300-second ticks and rounded again:
    // 12:00:00.500 gives 43200*300 + 150 = 12960150 ticks, and .999 adds 300 ticks, a full second.
    const double ms = std::round(frac * 1000.0);
    ticks = (h * 3600 + mi * 60 + sec) * 300 + static_cast<int32_t>(std::lround(ms * 0.3));
    return true;
}

bool validDate(int y, int m, int d) {
    return m >= 1 && m <= 12 && d >= 1 && y >= 1 && y <= 9999 && d <= daysInMonth(y, m);
}

int fullYear(int y, int digits) {
    if (digits <= 2) return y < 50 ? 2000 + y : 1900 + y;
    return y;
}
}  // namespace

// Accepts these datetime forms: yyyymmdd; yymmdd; numeric dates separated by -, / or ., in y-m-d
// order when the first part has four digits and m-d-y otherwise, with an optional T and time; "4
// Nov 2009"; "Nov 4, 2009"; or a time alone, which keeps 1900-01-01. It returns nullopt on any
// syntax or calendar error instead of raising.
std::optional<DateTime> parseDateTime(const std::string& text) {
    Cursor c{text};
    c.ws();
    if (c.end()) return DateTime{0, 0};  // '' converts to 1900-01-01
    int y = 1900, m = 1, d = 1;
    int32_t ticks = 0;
    bool haveDate = false;
    const size_t start = c.i;
    int n1 = 0;
    int a = c.digits(n1);
    if (n1 > 0) {
        // Eight digits not followed by another digit are yyyymmdd (20091104 is 2009-11-04); six
        // digits followed by the end or a space are yymmdd with a two-digit year.
        if (n1 == 8 && (c.i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[c.i])))) {
            y = a / 10000;
            m = a / 100 % 100;
            d = a % 100;
            haveDate = true;
        } else if (n1 == 6 && (c.i >= text.size() || text[c.i] == ' ')) {
            y = fullYear(a / 10000, 2);
            m = a / 100 % 100;
            d = a % 100;
            haveDate = true;
        } else if (c.i < text.size() && (text[c.i] == '-' || text[c.i] == '/' || text[c.i] == '.')) {
            const char sep = text[c.i++];
            int n2 = 0, n3 = 0;
            int b = c.digits(n2);
            if (n2 == 0) {
                // 04-Nov-2009 / 4 Nov forms with separators are rare; refuse.
                return std::nullopt;
            }
            if (!c.ch(sep)) return std::nullopt;
            int cc = c.digits(n3);
            if (n3 == 0) return std::nullopt;
            // A four-digit first part means y-m-d (2009-11-04); otherwise it is m-d-y, so 11/04/09
            // is 2009-11-04.
            if (n1 == 4) {
                y = a;
                m = b;
                d = cc;
            } else {
                m = a;
                d = b;
                y = fullYear(cc, n3);
            }
            haveDate = true;
            if (c.i < text.size() && text[c.i] == 'T') {
                ++c.i;
                if (!parseTime(c, ticks)) return std::nullopt;
            }
        } else if (c.i < text.size() && text[c.i] == ':') {
            // Digits followed by ':' start a time, not a date, so the cursor rewinds for the time
            // parser below and the date stays 1900-01-01.
            c.i = start;
        } else {
            // 4 Nov 2009
            c.ws();
            int mw = monthWord(c);
            if (!mw) return std::nullopt;
            c.ch(',');
            c.ws();
            int n3 = 0;
            int yy = c.digits(n3);
            if (!n3) return std::nullopt;
            d = a;
            m = mw;
            y = fullYear(yy, n3);
            haveDate = true;
        }
    } else {
        int mw = monthWord(c);
        if (mw) {
            c.ws();
            int n2 = 0, n3 = 0;
            int dd = c.digits(n2);
            if (!n2) return std::nullopt;
            c.ch(',');
            c.ws();
            int yy = c.digits(n3);
            if (!n3) return std::nullopt;
            m = mw;
            d = dd;
            y = fullYear(yy, n3);
            haveDate = true;
        }
    }
    // Checks years 1 to 9999 and the month length; convertValue enforces the narrower datetime
    // ranges.
    if (haveDate && !validDate(y, m, d)) return std::nullopt;
    if (!c.end()) {
        // Unless a nonzero time was already read after T, the remaining text must parse as a time
        // and be consumed entirely.
        if (ticks == 0 && !parseTime(c, ticks)) return std::nullopt;
        if (!c.end()) return std::nullopt;
    }
    if (!haveDate && ticks == 0 && c.i == start) return std::nullopt;
    DateTime dt{daysFromCivil(y, m, d), ticks};
    // Rounding can reach exactly 24 hours (23:59:59.999 gives 86400*300 ticks), which carries into
    // the next day.
    if (dt.ticks >= 300 * 86400) {
        dt.ticks -= 300 * 86400;
        ++dt.days;
    }
    return dt;
}

// Writes the fixed storage form. Ticks become milliseconds as ((t%300)*10+1)/3, so 0, 1 and 2
// ticks show as .000, .003 and .007, and 150 ticks as .500.
std::string storageText(const DateTime& dt) {
    int y, m, d;
    civilFromDays(dt.days, y, m, d);
    const int secs = dt.ticks / 300;
    const int ms = ((dt.ticks % 300) * 10 + 1) / 3;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, secs / 3600, secs / 60 % 60,
                  secs % 60, ms);
    return buf;
}

// Reads the storage form by fixed positions and turns milliseconds into ticks with (ms*3+5)/10, so
// .003 gives 1 tick and .007 gives 2, inverting storageText. Text not in that shape goes through
// parseDateTime and raises the date conversion error on failure.
DateTime fromStorageText(const std::string& s) {
    if (s.size() >= 19 && s[4] == '-' && s[7] == '-' && s[10] == ' ') {
        auto num = [&](size_t at, size_t len) {
            int v = 0;
            for (size_t k = at; k < at + len; ++k) v = v * 10 + (s[k] - '0');
            return v;
        };
        DateTime dt;
        dt.days = daysFromCivil(num(0, 4), num(5, 2), num(8, 2));
        const int ms = s.size() >= 23 ? num(20, 3) : 0;
        dt.ticks = (num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2)) * 300 + (ms * 3 + 5) / 10;
        return dt;
    }
    auto p = parseDateTime(s);
    if (!p) dateConversionFailed();
    return *p;
}

// Rounds to whole minutes: a remainder of 8999 ticks or more within the minute moves to the next
// minute and anything less is dropped. So 10:15:45 gives 10:16 and 10:15:20 gives 10:15, and
// rounding up from 23:59 carries into the next day.
DateTime roundSmallDateTime(const DateTime& dt) {
    DateTime r = dt;
    const int32_t minuteTicks = 300 * 60;
    // 29.998 seconds and below round down.
    int32_t minutes = (dt.ticks + minuteTicks / 2 - 1) / minuteTicks;
    if (dt.ticks % minuteTicks >= 29 * 300 + 299) minutes = dt.ticks / minuteTicks + 1;
    r.ticks = minutes * minuteTicks;
    if (r.ticks >= 300 * 86400) {
        r.ticks -= 300 * 86400;
        ++r.days;
    }
    return r;
}

// Reads local time from the system clock; milliseconds are scaled to ticks with truncation (999 ms
// gives 299 ticks), so the result never rounds into the next second.
DateTime nowDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    time_t secs = static_cast<time_t>(ms / 1000);
    struct tm local {};
    localtime_r(&secs, &local);
    DateTime dt;
    dt.days = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    dt.ticks =
        (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 300 + static_cast<int32_t>((ms % 1000) * 3 / 10);
    return dt;
}

// Formats by CONVERT style: styles 1 to 12 use two-digit years and 101 to 112 four, 8/108 give
// only the time, and 20/120 and 21/25/121 give yyyy-mm-dd forms without and with milliseconds.
// Style 23 gives the date alone, 126/127 give a T form that omits .fff when it is zero, and every
// other style gives "Nov  4 2009 10:05PM". Style 101 on 2009-11-04 gives 11/04/2009.
std::string formatDateTime(const DateTime& dt, int style, bool small) {
    int y, m, d;
    civilFromDays(dt.days, y, m, d);
    const int secs = dt.ticks / 300;
    const int hh = secs / 3600, mi = secs / 60 % 60, ss = secs % 60;
    // Uses the same 0/3/7 millisecond rounding as storageText; h12 maps hours 0 and 12 to 12 for
    // the AM/PM styles.
    const int ms = ((dt.ticks % 300) * 10 + 1) / 3;
    const int h12 = hh % 12 == 0 ? 12 : hh % 12;
    const char* ampm = hh < 12 ? "AM" : "PM";
    const int yy = y % 100;
    char buf[64];
    switch (style) {
        case 1:
            std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", m, d, yy);
            break;
        case 101:
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
            break;
        case 2:
            std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy, m, d);
            break;
        case 102:
            std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", y, m, d);
            break;
        case 3:
            std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d, m, yy);
            break;
        case 103:
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
            break;
        case 4:
            std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d, m, yy);
            break;
        case 104:
            std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
            break;
        case 5:
            std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d, m, yy);
            break;
        case 105:
            std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d, m, y);
            break;
        case 8:
        case 108:
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hh, mi, ss);
            break;
        case 9:
        case 109:
            std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d:%02d:%03d%s", kMonths[m - 1], d, y, h12, mi, ss, ms,
                          ampm);
            break;
        case 10:
            std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", m, d, yy);
            break;
        case 110:
            std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y);
            break;
        case 11:
            std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, m, d);
            break;
        case 111:
            std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d);
            break;
        case 12:
            std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, m, d);
            break;
        case 112:
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
            break;
        case 20:
        case 120:
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mi, ss);
            break;
        case 21:
        case 25:
        case 121:
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, hh, mi, ss, ms);
            break;
        case 23:
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
            break;
        case 126:
        case 127:
            if (ms)
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, m, d, hh, mi, ss, ms);
            else
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, hh, mi, ss);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", kMonths[m - 1], d, y, h12, mi, ampm);
            break;
    }
    (void)small;
    return buf;
}

// ---- text lengths ------------------------------------------------------------

namespace {
// Length of the UTF-8 sequence a lead byte starts: 2, 3 or 4 by its high bits, and 1 for ASCII and
// for bytes that cannot start a sequence.
size_t seqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 6) return 2;
    if ((c >> 4) == 14) return 3;
    if ((c >> 3) == 30) return 4;
    return 1;
}

// Code page 932 width: ASCII and U+FF61..U+FF9F count 1, and every other sequence counts 2.
size_t ansiWidthAt(const std::string& s, size_t i, size_t len) {
    if (len == 1) return 1;
    if (len == 3) {
        // U+FF61..U+FF9F half-width katakana: one byte in code page 932.
        const unsigned cp = ((s[i] & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;
    }
    return 2;
}
}  // namespace

size_t ansiLength(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        // len is clamped so that a sequence cut short at the end of the string is counted once
        // without reading past it.
        const size_t len = std::min(seqLen(static_cast<unsigned char>(s[i])), s.size() - i);
        n += ansiWidthAt(s, i, len);
        i += len;
    }
    return n;
}

// Counts UTF-16 units, the length nchar and nvarchar check, so "a😀" is 1 + 2 = 3.
size_t charLength(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t len = seqLen(static_cast<unsigned char>(s[i]));
        // Characters outside the BMP are two UTF-16 units.
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

// Longest prefix fitting the byte budget without splitting a character: cutting "a漢" to 2 bytes
// gives "a", because 漢 needs two more.
std::string cutAnsi(const std::string& s, size_t bytes) {
    size_t n = 0, i = 0;
    while (i < s.size()) {
        const size_t len = std::min(seqLen(static_cast<unsigned char>(s[i])), s.size() - i);
        const size_t w = ansiWidthAt(s, i, len);
        if (n + w > bytes) break;
        n += w;
        i += len;
    }
    return s.substr(0, i);
}

// Same for UTF-16 units: a character needing two units when only one remains is dropped whole.
std::string cutChars(const std::string& s, size_t chars) {
    size_t n = 0, i = 0;
    while (i < s.size()) {
        const size_t len = seqLen(static_cast<unsigned char>(s[i]));
        const size_t w = len == 4 ? 2 : 1;
        if (n + w > chars) break;
        n += w;
        i += len;
    }
    return s.substr(0, i);
}

// ---- numbers ----------------------------------------------------------------

std::string decimalText(const Decimal& d) {
    // Writes the unscaled digits, left-padded with zeros to at least scale+1 digits, then inserts
    // the point. Unscaled 5 at scale 2 becomes "0.05", -1234 at scale 2 becomes "-12.34", and
    // scale 0 gives no point.
    __int128 u = d.unscaled;
    const bool neg = u < 0;
    if (neg) u = -u;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u > 0);
    while (digits.size() <= d.scale) digits.insert(digits.begin(), '0');
    if (d.scale) digits.insert(digits.end() - d.scale, '.');
    return (neg ? "-" : "") + digits;
}

// Divides by 10^scale, so the result carries only double precision, about 15 to 17 significant
// digits.
double decimalToDouble(const Decimal& d) { return static_cast<double>(d.unscaled) / std::pow(10.0, d.scale); }

Decimal decimalFromDouble(double v, int scale) {
    Decimal d;
    d.scale = static_cast<uint8_t>(scale);
    const long double scaled = static_cast<long double>(v) * std::pow(10.0L, scale);
    d.unscaled = static_cast<__int128>(std::llround(static_cast<double>(scaled)));
    if (std::fabs(static_cast<double>(scaled)) > 9e18) d.unscaled = static_cast<__int128>(std::roundl(scaled));
    return d;
}

namespace {
// Formats with the given number of significant digits and widens the exponent to three digits, so
// 1234567 at 6 digits gives "1.23457e+006". Zero, including negative zero, prints as "0".
std::string floatText(double v, int digits) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    std::string s = buf;
    const size_t e = s.find('e');
    if (e != std::string::npos) {
        // SQL Server writes three exponent digits: 1.23457e+006
        std::string mant = s.substr(0, e);
        const char sign = s[e + 1];
        std::string exp = s.substr(e + 2);
        while (exp.size() < 3) exp = "0" + exp;
        s = mant + "e" + sign + exp;
    }
    return s;
}

// Trims isspace characters from both ends.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Parses an optionally signed decimal literal into unscaled digits and a scale (digits after the
// point): " 12.50" gives 1250 at scale 2. With allowMoney, a '$' may come before or after the sign
// and commas are skipped before the point, so "$1,234.5" gives 12345 at scale 1. A lone "." parses
// as zero; empty text, a second point or any other character fails.
bool parseExactNumber(const std::string& text, __int128& unscaled, int& scale, bool allowMoney) {
    std::string s = trimmed(text);
    size_t i = 0;
    bool neg = false;
    if (allowMoney && i < s.size() && s[i] == '$') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (allowMoney && i < s.size() && s[i] == '$') ++i;
    unscaled = 0;
    scale = 0;
    bool any = false, dot = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Stops before unscaled*10 could overflow __int128: up to 2^120, ten times the value
            // plus nine still fits below 2^127.
            if (unscaled > (static_cast<__int128>(1) << 120)) return false;
            unscaled = unscaled * 10 + (c - '0');
            if (dot) ++scale;
            any = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else if (c == ',' && allowMoney && !dot) {
            continue;
        } else {
            return false;
        }
    }
    if (!any && !dot) return false;
    if (neg) unscaled = -unscaled;
    return true;
}

// Checks v against the target's integer range and returns it as int64. Bit takes any nonzero value
// as 1 with no range error, and non-integer targets use the bigint range. Out of range, tinyint
// and smallint assignments raise error 220 showing the value (300 into tinyint reports 300);
// everything else raises the generic overflow error.
int64_t intRangeCheck(long double v, const ColumnType& to, bool assignment) {
    long double lo, hi;
    switch (to.type) {
        case SqlType::TinyInt:
            lo = 0;
            hi = 255;
            break;
        case SqlType::SmallInt:
            lo = -32768;
            hi = 32767;
            break;
        case SqlType::Int:
            lo = -2147483648.0L;
            hi = 2147483647.0L;
            break;
        case SqlType::Bit:
            return v != 0 ? 1 : 0;
        default:
            lo = -9223372036854775808.0L;
            hi = 9223372036854775807.0L;
            break;
    }
    if (v < lo || v > hi) {
        if (assignment && (to.type == SqlType::TinyInt || to.type == SqlType::SmallInt)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0Lf", v);
            raise(220, 16, 2,
                  "Arithmetic overflow error for data type " + typeName(to.type) + ", value = " + buf + ".");
        }
        overflow(typeName(to.type));
    }
    return static_cast<int64_t>(v);
}

// Rescales to the target scale (4 for money and smallmoney) and checks the precision: 19 for
// money, 10 for smallmoney, and 18 when precision is 0. Each dropped digit rounds half away from
// zero, so 1.235 to scale 2 gives 1.24 and -1.235 gives -1.24. For decimal(5,2) the limit is 10^5
// unscaled, so 999.99 fits and 1000.00 raises 8115.
Decimal fitDecimal(__int128 unscaled, int scale, const ColumnType& to, const std::string& fromName) {
    int toScale = to.type == SqlType::Money || to.type == SqlType::SmallMoney ? 4 : to.scale;
    int toPrec = to.type == SqlType::Money ? 19 : to.type == SqlType::SmallMoney ? 10 : to.precision;
    if (toPrec == 0) toPrec = 18;
    while (scale > toScale) {
        // Round half away from zero, as SQL Server does.
        const __int128 rem = unscaled % 10;
        unscaled /= 10;
        if (rem >= 5) ++unscaled;
        if (rem <= -5) --unscaled;
        --scale;
    }
    while (scale < toScale) {
        unscaled *= 10;
        ++scale;
    }
    __int128 limit = 1;
    for (int k = 0; k < toPrec; ++k) limit *= 10;
    if (unscaled >= limit || unscaled <= -limit) {
        if (to.type == SqlType::Money || to.type == SqlType::SmallMoney)
            raise(8115, 16, 4,
                  "Arithmetic overflow error converting expression to data type " + typeName(to.type) + ".");
        raise(8115, 16, 8, "Arithmetic overflow error converting " + fromName + " to data type numeric.");
    }
    return Decimal{unscaled, static_cast<uint8_t>(scale)};
}

// Accepts 36 characters with dashes at offsets 8, 13, 18 and 23 and hex digits elsewhere,
// optionally wrapped in braces, and returns them uppercased; ok is false otherwise.
std::string guidCanonical(const std::string& text, bool& ok) {
    std::string s = trimmed(text);
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    ok = s.size() == 36;
    for (size_t i = 0; ok && i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            ok = s[i] == '-';
        else
            ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    }
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Gives the source type name for error messages, reporting text and ntext as varchar and nvarchar.
std::string sourceName(const ColumnType& t) {
    return typeName(t.type == SqlType::Text ? SqlType::VarChar : t.type == SqlType::NText ? SqlType::NVarChar : t.type);
}
}  // namespace

// Display name is the bare type name, without length or precision.
std::string typeDisplayName(const ColumnType& t) { return typeName(t.type); }

// Renders a value as text for conversion to a string type. NULL becomes "NULL" and integers are
// written in decimal. Floats go through floatText with 8 significant digits for style 1, 16 for
// style 2 and 6 otherwise. Decimals are written in full, datetimes by style, and bytes as their
// raw characters.
std::string valueText(const Value& v, const ColumnType& type, int style) {
    if (v.isNull()) return "NULL";
    if (auto p = std::get_if<int64_t>(&v.v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v.v)) {
        if (style == 1) return floatText(*p, 8);
        if (style == 2) return floatText(*p, 16);
        return floatText(*p, type.type == SqlType::Real ? 6 : 6);
    }
    if (auto p = std::get_if<Decimal>(&v.v)) {
        // Money keeps all four decimals for style 2; otherwise it rounds half away from zero to
        // two decimals, and style 1 adds thousands separators, so 1234567.891 gives
        // "1,234,567.89".
        if (type.type == SqlType::Money || type.type == SqlType::SmallMoney) {
            if (style == 2) return decimalText(*p);
            Decimal two = *p;
            // money style 0: two decimals, rounded
            __int128 u = two.unscaled;
            int sc = two.scale;
            while (sc > 2) {
                const __int128 rem = u % 10;
                u /= 10;
                if (rem >= 5) ++u;
                if (rem <= -5) --u;
                --sc;
            }
            std::string s = decimalText(Decimal{u, static_cast<uint8_t>(sc)});
            if (style == 1) {
                const size_t dot = s.find('.');
                size_t intStart = s[0] == '-' ? 1 : 0;
                // Puts a comma every three digits left of the point, stopping before the sign or
                // first digit, so -1234.00 becomes -1,234.00.
                for (int k = static_cast<int>(dot) - 3; k > static_cast<int>(intStart); k -= 3) s.insert(k, ",");
            }
            return s;
        }
        return decimalText(*p);
    }
    if (auto p = std::get_if<DateTime>(&v.v)) return formatDateTime(*p, style, type.type == SqlType::SmallDateTime);
    if (auto p = std::get_if<std::string>(&v.v)) return *p;
    if (auto p = std::get_if<Bytes>(&v.v)) return std::string(p->data.begin(), p->data.end());
    return {};
}

// Converts v as CAST, CONVERT with a style, or (with assignment set) a column assignment would;
// NULL passes through unchanged. It dispatches on the target's family, then on the alternative v
// holds, and any pair not handled falls through to error 529.
Value convertValue(const Value& v, const ColumnType& from, const ColumnType& to, int style, bool assignment) {
    if (v.isNull()) return v;
    const Family tf = familyOf(to.type);
    const Family ff = familyOf(from.type);
    Value out;
    switch (tf) {
        case Family::Variant:
            return v;
        case Family::Int: {
            if (auto p = std::get_if<int64_t>(&v.v)) {
                out.v = intRangeCheck(static_cast<long double>(*p), to, assignment);
                return out;
            }
            if (auto p = std::get_if<double>(&v.v)) {
                // Floats truncate toward zero before the range check: 2.9 becomes 2 and -2.9
                // becomes -2.
                out.v = intRangeCheck(std::trunc(static_cast<long double>(*p)), to, assignment);
                return out;
            }
            if (auto p = std::get_if<Decimal>(&v.v)) {
                __int128 u = p->unscaled;
                // Integer division drops the fraction, also truncating, so 12.99 becomes 12.
                for (int k = 0; k < p->scale; ++k) u /= 10;
                out.v = intRangeCheck(static_cast<long double>(u), to, assignment);
                return out;
            }
            if (auto p = std::get_if<DateTime>(&v.v)) {
                // A datetime becomes its day number, rounding up from noon: 1900-01-02 18:00 gives
                // 2.
                out.v = static_cast<int64_t>(p->days + (p->ticks >= 150 * 86400 ? 1 : 0));
                return out;
            }
            if (auto p = std::get_if<std::string>(&v.v)) {
                const std::string s = trimmed(*p);
                // Bit also accepts 'TRUE' and 'FALSE' in any case.
                if (to.type == SqlType::Bit) {
                    const std::string u = [&] {
                        std::string x = s;
                        for (auto& c : x) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                        return x;
                    }();
                    if (u == "TRUE") {
                        out.v = int64_t{1};
                        return out;
                    }
                    if (u == "FALSE") {
                        out.v = int64_t{0};
                        return out;
                    }
                }
                __int128 un = 0;
                int sc = 0;
                // Empty or all-blank text converts to 0.
                if (s.empty()) {
                    out.v = int64_t{0};
                    return out;
                }
                // Only plain integer text is accepted: '12' converts, while '12.0' and 'abc' raise
                // the conversion error.
                const bool plain = s.find('.') == std::string::npos && parseExactNumber(s, un, sc, false);
                if (!plain) conversionFailed(sourceName(from), *p, typeName(to.type));
                out.v = intRangeCheck(static_cast<long double>(un), to, assignment);
                return out;
            }
            if (auto p = std::get_if<Bytes>(&v.v)) {
                int64_t x = 0;
                // Bytes are read big-endian, so 0x0102 gives 258; the range check runs as for a
                // non-assignment.
                for (uint8_t b : p->data) x = (x << 8) | b;
                out.v = intRangeCheck(static_cast<long double>(x), to, false);
                return out;
            }
            break;
        }
        case Family::Exact:
        case Family::Money: {
            // Source name shown in fitDecimal's overflow message.
            const std::string fromName = ff == Family::Int      ? typeName(from.type)
                                         : ff == Family::Approx ? "float"
                                         : ff == Family::Money  ? "money"
                                                                : "numeric";
            if (auto p = std::get_if<int64_t>(&v.v)) {
                out.v = fitDecimal(*p, 0, to, fromName);
                return out;
            }
            if (auto p = std::get_if<double>(&v.v)) {
                if (!std::isfinite(*p)) overflow(typeName(to.type));
                char buf[64];
                // A non-finite double has already raised overflow. The digits are also parsed
                // exactly: %.17g, or %.20f when it would use an exponent, keeps enough digits to
                // round-trip.
                std::snprintf(buf, sizeof buf, "%.17g", *p);
                __int128 un;
                int sc;
                std::string s = buf;
                if (s.find('e') != std::string::npos) std::snprintf(buf, sizeof buf, "%.20f", *p), s = buf;
                if (!parseExactNumber(s, un, sc, false)) overflow(typeName(to.type));
                // Round a double to 15 significant digits first, as SQL Server does on float->numeric.
                Decimal d = decimalFromDouble(*p, std::min(tf == Family::Money ? 4 : to.scale, 15));
                // Below 1e15 in magnitude, the value is first rounded to the target scale, capped
                // at 15, and then fitted, so 0.1 into decimal(5,2) gives 0.10; larger values are
                // fitted from their exact digits.
                if (std::fabs(*p) < 1e15) {
                    out.v = fitDecimal(d.unscaled, d.scale, to, fromName);
                    return out;
                }
                out.v = fitDecimal(un, sc, to, fromName);
                return out;
            }
            if (auto p = std::get_if<Decimal>(&v.v)) {
                out.v = fitDecimal(p->unscaled, p->scale, to, fromName);
                return out;
            }
            if (auto p = std::get_if<std::string>(&v.v)) {
                __int128 un;
                int sc;
                // Text for money may carry '$' and commas. Syntax failures raise 235 for money and
                // 8114 for other targets, and overflow is reported as from numeric.
                if (!parseExactNumber(*p, un, sc, tf == Family::Money)) {
                    if (tf == Family::Money)
                        raise(235, 16, 0, "Cannot convert a char value to money. The char value has incorrect syntax.");
                    raise(8114, 16, 5, "Error converting data type " + sourceName(from) + " to numeric.");
                }
                out.v = fitDecimal(un, sc, to, "numeric");
                return out;
            }
            if (auto p = std::get_if<DateTime>(&v.v)) {
                // A datetime contributes only its day number; the time is dropped.
                out.v = fitDecimal(p->days, 0, to, "datetime");
                return out;
            }
            break;
        }
        case Family::Approx: {
            double d = 0;
            // Datetimes become days plus the fraction of a day, so noon on day 1 is 1.5.
            if (auto p = std::get_if<int64_t>(&v.v))
                d = static_cast<double>(*p);
            else if (auto p = std::get_if<double>(&v.v))
                d = *p;
            else if (auto p = std::get_if<Decimal>(&v.v))
                d = decimalToDouble(*p);
            else if (auto p = std::get_if<DateTime>(&v.v))
                d = p->days + p->ticks / (300.0 * 86400.0);
            else if (auto p = std::get_if<std::string>(&v.v)) {
                // strtod must consume the whole trimmed text; empty text or leftover characters
                // raise 8114.
                const std::string s = trimmed(*p);
                char* end = nullptr;
                d = std::strtod(s.c_str(), &end);
                if (s.empty() || *end != '\0')
                    raise(8114, 16, 5, "Error converting data type " + sourceName(from) + " to float.");
            } else
                break;
            // Real targets round through float, so 0.1 is stored as about 0.100000001.
            if (to.type == SqlType::Real) d = static_cast<float>(d);
            out.v = d;
            return out;
        }
        case Family::DateTime: {
            DateTime dt;
            if (auto p = std::get_if<DateTime>(&v.v))
                dt = *p;
            else if (auto p = std::get_if<std::string>(&v.v)) {
                auto parsed = parseDateTime(*p);
                if (!parsed) dateConversionFailed();
                dt = *parsed;
            } else if (auto p = std::get_if<int64_t>(&v.v))
                dt = DateTime{static_cast<int32_t>(*p), 0};
            else if (auto p = std::get_if<double>(&v.v)) {
                // A float splits into whole days (floor) and a fraction turned into ticks: 1.5
                // gives day 1 at 12:00, and -0.25 gives day -1 at 18:00.
                const double days = std::floor(*p);
                dt = DateTime{static_cast<int32_t>(days),
                              static_cast<int32_t>(std::lround((*p - days) * 300.0 * 86400.0))};
            } else if (auto p = std::get_if<Decimal>(&v.v)) {
                const double x = decimalToDouble(*p);
                const double days = std::floor(x);
                dt = DateTime{static_cast<int32_t>(days),
                              static_cast<int32_t>(std::lround((x - days) * 300.0 * 86400.0))};
            } else
                break;
            // Smalldatetime is rounded to the minute and must fall from day 0 (1900-01-01) to
            // 2079-06-06, else error 296. Datetime must fall from 1753-01-01 to 9999-12-31, else
            // error 242.
            if (to.type == SqlType::SmallDateTime) {
                dt = roundSmallDateTime(dt);
                if (dt.days < 0 || dt.days > daysFromCivil(2079, 6, 6))
                    raise(296, 16, 3,
                          "The conversion of a " + sourceName(from) +
                              " data type to a smalldatetime data type resulted in an out-of-range value.");
            } else if (dt.days < daysFromCivil(1753, 1, 1) || dt.days > daysFromCivil(9999, 12, 31)) {
                raise(242, 16, 3,
                      "The conversion of a " + sourceName(from) +
                          " data type to a datetime data type resulted in an out-of-range value.");
            }
            out.v = dt;
            return out;
        }
        case Family::String: {
            std::string s;
            // Non-string sources are first rendered with valueText in the requested style.
            if (auto p = std::get_if<std::string>(&v.v))
                s = *p;
            else
                s = valueText(v, from, style);
            const bool fixed = to.type == SqlType::Char || to.type == SqlType::NChar;
            // The limit applies only when the length is positive and the type is not text or
            // ntext. It is measured in code page 932 bytes for char and varchar, and in UTF-16
            // units for nchar and nvarchar.
            if (to.length > 0 && to.type != SqlType::Text && to.type != SqlType::NText) {
                const bool unicode = isUnicode(to.type);
                const size_t len = unicode ? charLength(s) : ansiLength(s);
                if (len > static_cast<size_t>(to.length)) {
                    std::string cut = unicode ? cutChars(s, to.length) : cutAnsi(s, to.length);
                    // Assignment raises the truncation error unless only spaces are cut, so 'abc
                    // ' into varchar(3) stores 'abc'. Outside assignment, an integer source raises
                    // 8115 (12345 to varchar(3)) and any other source is cut without error.
                    if (assignment) {
                        // Trailing blanks beyond the length are dropped silently.
                        if (s.find_first_not_of(' ', cut.size()) != std::string::npos) truncated();
                    } else if (ff != Family::String && ff != Family::Guid && ff != Family::Binary &&
                               ff != Family::Variant && ff != Family::DateTime) {
                        // A number too long for the target: SQL Server gives '*' or an error.
                        if (ff == Family::Int)
                            raise(8115, 16, 2,
                                  "Arithmetic overflow error converting expression to data type " + typeName(to.type) +
                                      ".");
                    }
                    s = cut;
                }
                // char and nchar pad with spaces to the full length, so 'abc' into char(5) becomes
                // 'abc  '.
                if (fixed) {
                    const size_t len2 = unicode ? charLength(s) : ansiLength(s);
                    if (len2 < static_cast<size_t>(to.length)) s.append(to.length - len2, ' ');
                }
            }
            out.v = std::move(s);
            return out;
        }
        case Family::Binary: {
            Bytes b;
            if (auto p = std::get_if<Bytes>(&v.v))
                b = *p;
            else if (auto p = std::get_if<std::string>(&v.v))
                b.data.assign(p->begin(), p->end());
            else if (auto p = std::get_if<int64_t>(&v.v)) {
                // Integers become big-endian bytes as wide as the source type: 8 for bigint, 2 for
                // smallint, 1 for tinyint and bit, and 4 otherwise, so int 1 becomes 00 00 00 01.
                const int width = ff == Family::Int && from.type == SqlType::BigInt            ? 8
                                  : from.type == SqlType::SmallInt                             ? 2
                                  : from.type == SqlType::TinyInt || from.type == SqlType::Bit ? 1
                                                                                               : 4;
                for (int k = width - 1; k >= 0; --k) b.data.push_back(static_cast<uint8_t>((*p >> (8 * k)) & 0xFF));
            } else
                break;
            // Timestamp is always 8 bytes, zero-padded or cut. Other sized targets except image
            // raise the truncation error on assignment when too long and are cut otherwise, and
            // binary(n) pads with trailing zero bytes.
            if (to.type == SqlType::Timestamp)
                b.data.resize(8, 0);
            else if (to.length > 0 && to.type != SqlType::Image) {
                if (b.data.size() > static_cast<size_t>(to.length)) {
                    if (assignment) truncated();
                    b.data.resize(to.length);
                }
                if (to.type == SqlType::Binary) b.data.resize(to.length, 0);
            }
            out.v = std::move(b);
            return out;
        }
        case Family::Guid: {
            if (auto p = std::get_if<std::string>(&v.v)) {
                bool ok = false;
                std::string g = guidCanonical(*p, ok);
                if (!ok)
                    raise(8169, 16, 2,
                          "Conversion failed when converting from a character string to uniqueidentifier.");
                out.v = g;
                return out;
            }
            // Sixteen or more bytes format as a GUID with the first three groups byte-reversed and
            // the last two in order; shorter input falls through to error 529.
            if (auto p = std::get_if<Bytes>(&v.v)) {
                if (p->data.size() < 16) break;
                const auto& d = p->data;
                char buf[40];
                std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                              d[3], d[2], d[1], d[0], d[5], d[4], d[7], d[6], d[8], d[9], d[10], d[11], d[12], d[13],
                              d[14], d[15]);
                out.v = std::string(buf);
                return out;
            }
            break;
        }
    }
    // Reached by every family and alternative pair not handled above.
    raise(
        529, 16, 2,
        "Explicit conversion from data type " + typeName(from.type) + " to " + typeName(to.type) + " is not allowed.");
}

// ---- storage ------------------------------------------------------------------

namespace {
// Rebuilds a value from SQLite text. Strings, GUIDs and variants stay text, datetimes are read
// from the storage form, and binary types take the raw bytes; numeric types convert from varchar.
Value fromText(const char* p, int n, const ColumnType& type) {
    std::string s(p, static_cast<size_t>(n));
    Value v;
    switch (familyOf(type.type)) {
        case Family::String:
        case Family::Guid:
        case Family::Variant:
            v.v = std::move(s);
            return v;
        case Family::DateTime:
            v.v = fromStorageText(s);
            return v;
        case Family::Binary:
            v.v = Bytes{std::vector<uint8_t>(s.begin(), s.end())};
            return v;
        default: {
            Value t;
            t.v = std::move(s);
            return convertValue(t, ColumnType{SqlType::VarChar, -1, 0, 0}, type);
        }
    }
}

// Rebuilds a value from a SQLite integer. Decimals are scaled by 10^scale (5 in decimal(9,2)
// becomes unscaled 500 at scale 2), money by 10^4, and families with no direct mapping convert
// from bigint.
Value fromInt(int64_t x, const ColumnType& type) {
    Value v;
    switch (familyOf(type.type)) {
        case Family::Int:
        case Family::Variant:
            v.v = x;
            return v;
        case Family::Approx:
            v.v = static_cast<double>(x);
            return v;
        case Family::Exact:
            v.v = Decimal{static_cast<__int128>(x) *
                              [&] {
                                  __int128 m = 1;
                                  for (int k = 0; k < type.scale; ++k) m *= 10;
                                  return m;
                              }(),
                          type.scale};
            return v;
        case Family::Money:
            v.v = Decimal{static_cast<__int128>(x) * 10000, 4};
            return v;
        default: {
            Value t;
            t.v = x;
            return convertValue(t, ColumnType{SqlType::BigInt}, type);
        }
    }
}

// Rebuilds a value from a SQLite real: integer columns truncate toward zero, decimals and money
// round to their scale through decimalFromDouble, and other families convert from float.
Value fromDouble(double x, const ColumnType& type) {
    Value v;
    switch (familyOf(type.type)) {
        case Family::Approx:
        case Family::Variant:
            v.v = x;
            return v;
        case Family::Int:
            v.v = static_cast<int64_t>(x);
            return v;
        case Family::Exact:
            v.v = decimalFromDouble(x, type.scale);
            return v;
        case Family::Money:
            v.v = decimalFromDouble(x, 4);
            return v;
        default: {
            Value t;
            t.v = x;
            return convertValue(t, ColumnType{SqlType::Float}, type);
        }
    }
}
}  // namespace

// Reads column col of the current row by its SQLite storage class and maps it to the declared
// type. NULL gives a null Value, and a blob becomes text for string columns and bytes otherwise.
Value columnValue(sqlite3_stmt* st, int col, const ColumnType& type) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return fromInt(sqlite3_column_int64(st, col), type);
        case SQLITE_FLOAT:
            return fromDouble(sqlite3_column_double(st, col), type);
        case SQLITE_TEXT:
            return fromText(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col),
                            type);
        default: {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, col));
            const int n = sqlite3_column_bytes(st, col);
            Value v;
            if (familyOf(type.type) == Family::String)
                v.v = std::string(reinterpret_cast<const char*>(p), n);
            else
                v.v = Bytes{std::vector<uint8_t>(p, p + n)};
            return v;
        }
    }
}

// Same mapping for a sqlite3_value, such as a SQL function argument.
Value sqliteValue(sqlite3_value* val, const ColumnType& type) {
    switch (sqlite3_value_type(val)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return fromInt(sqlite3_value_int64(val), type);
        case SQLITE_FLOAT:
            return fromDouble(sqlite3_value_double(val), type);
        case SQLITE_TEXT:
            return fromText(reinterpret_cast<const char*>(sqlite3_value_text(val)), sqlite3_value_bytes(val), type);
        default: {
            const auto* p = static_cast<const uint8_t*>(sqlite3_value_blob(val));
            const int n = sqlite3_value_bytes(val);
            Value v;
            if (familyOf(type.type) == Family::String)
                v.v = std::string(reinterpret_cast<const char*>(p), n);
            else
                v.v = Bytes{std::vector<uint8_t>(p, p + n)};
            return v;
        }
    }
}

// Binds by the alternative held, not the column type: decimals bind as doubles, datetimes as
// storage text, strings as text and bytes as blobs. SQLITE_TRANSIENT makes SQLite copy the data,
// which the temporary storageText string needs.
void bindValue(sqlite3_stmt* st, int idx, const Value& v, const ColumnType& type) {
    (void)type;
    if (v.isNull())
        sqlite3_bind_null(st, idx);
    else if (auto p = std::get_if<int64_t>(&v.v))
        sqlite3_bind_int64(st, idx, *p);
    else if (auto p = std::get_if<double>(&v.v))
        sqlite3_bind_double(st, idx, *p);
    else if (auto p = std::get_if<Decimal>(&v.v))
        sqlite3_bind_double(st, idx, decimalToDouble(*p));
    else if (auto p = std::get_if<DateTime>(&v.v))
        sqlite3_bind_text(st, idx, storageText(*p).c_str(), -1, SQLITE_TRANSIENT);
    else if (auto p = std::get_if<std::string>(&v.v))
        sqlite3_bind_text(st, idx, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    else if (auto p = std::get_if<Bytes>(&v.v))
        sqlite3_bind_blob(st, idx, p->data.data(), static_cast<int>(p->data.size()), SQLITE_TRANSIENT);
}

// Sets a SQL function result with the same mapping as bindValue.
void resultValue(sqlite3_context* ctx, const Value& v, const ColumnType& type) {
    (void)type;
    if (v.isNull())
        sqlite3_result_null(ctx);
    else if (auto p = std::get_if<int64_t>(&v.v))
        sqlite3_result_int64(ctx, *p);
    else if (auto p = std::get_if<double>(&v.v))
        sqlite3_result_double(ctx, *p);
    else if (auto p = std::get_if<Decimal>(&v.v))
        sqlite3_result_double(ctx, decimalToDouble(*p));
    else if (auto p = std::get_if<DateTime>(&v.v))
        sqlite3_result_text(ctx, storageText(*p).c_str(), -1, SQLITE_TRANSIENT);
    else if (auto p = std::get_if<std::string>(&v.v))
        sqlite3_result_text(ctx, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    else if (auto p = std::get_if<Bytes>(&v.v))
        sqlite3_result_blob(ctx, p->data.data(), static_cast<int>(p->data.size()), SQLITE_TRANSIENT);
}

// Writes the value as a SQL literal in storage form. Text and datetimes are single-quoted with
// embedded quotes doubled ('O''Brien'), and bytes are written as X'..' in uppercase hex.
std::string storageLiteral(const Value& v, const ColumnType& type) {
    (void)type;
    if (v.isNull()) return "NULL";
    auto quote = [](const std::string& s) {
        std::string out = "'";
        for (char c : s) {
            out += c;
            if (c == '\'') out += '\'';
        }
        return out + "'";
    };
    if (auto p = std::get_if<int64_t>(&v.v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v.v)) {
        char buf[64];
        // %.17g round-trips a double. '.0' is added when the text has no point, exponent or 'n'
        // (as in nan and inf), so 3 is written as 3.0 and stays a real.
        std::snprintf(buf, sizeof buf, "%.17g", *p);
        std::string s = buf;
        if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
        return s;
    }
    if (auto p = std::get_if<Decimal>(&v.v)) {
        std::string s = decimalText(*p);
        // Decimals likewise get '.0' when their scale is 0.
        if (s.find('.') == std::string::npos) s += ".0";
        return s;
    }
    if (auto p = std::get_if<DateTime>(&v.v)) return quote(storageText(*p));
    if (auto p = std::get_if<std::string>(&v.v)) return quote(*p);
    if (auto p = std::get_if<Bytes>(&v.v)) {
        static const char* hex = "0123456789ABCDEF";
        std::string s = "X'";
        for (uint8_t b : p->data) {
            s += hex[b >> 4];
            s += hex[b & 15];
        }
        return s + "'";
    }
    return "NULL";
}

}  // namespace standin::sql
