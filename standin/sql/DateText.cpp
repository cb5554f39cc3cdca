/*
 * Reads and writes datetime text. parseDateTime walks a Cursor over the input: it first tries
 * numeric date forms (yyyymmdd, yymmdd, and separated m/d/y or y-m-d), then month-name forms, and
 * leaves any remaining text to parseTime. Times are kept as ticks of 1/300 second since midnight
 * beside a day count, so each fraction of a second is converted with a factor of 0.3, and a full
 * day of 25,920,000 ticks is carried into the days. fromStorageText reads a fixed storage layout
 * directly, formatDateTime renders CONVERT style numbers, and roundSmallDateTime snaps a value to
 * whole minutes.
 */
#include "sql/DateText.h"

#include "catalog/AsciiCase.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace standin::sql {

namespace {
// Three-letter month names used by styles 9, 109 and the default style, indexed by month minus
// one.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// February gets 29 days in Gregorian leap years: 2000 and 2004 get 29, while 1900 gets 28. m must
// be in 1..12 because it indexes the table directly.
int daysInMonth(int y, int m) {
    static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return dm[m - 1];
}

// Only a reference to the text is stored, so the caller must keep the string alive while the
// cursor is in use.
struct Cursor {
    const std::string& s;
    size_t i = 0;
    // Skips blanks and tabs only; any other whitespace stops it.
    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // Skips trailing blanks and tabs as a side effect, so callers can also use it to move past
    // them.
    bool end() {
        ws();
        return i >= s.size();
    }
    // Reads at most nine digits, which keeps the value below 1,000,000,000 so it fits an int.
    // count reports how many digits were read, so 0 means there was no digit at the position.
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
    // Consumes c only when it is the very next character; no blanks are skipped first.
    bool ch(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

// Reads the run of letters at the cursor and matches it against the start of an English month
// name, so 'Nov', 'Sept' and 'December' all work, while runs shorter than three letters give 0.
// The cursor moves past the word only on a match; returning 0 leaves it where it was.
int monthWord(Cursor& c) {
    size_t j = c.i;
    std::string w;
    while (j < c.s.size() && std::isalpha(static_cast<unsigned char>(c.s[j]))) w += lowerAscii(c.s[j++]);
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
    c.ws();
    int n = 0;
    // The hour needs one or two digits; no digit, or three or more, fails the parse.
    int h = c.digits(n);
    if (n == 0 || n > 2) return false;
    int mi = 0, sec = 0;
    double frac = 0;
    bool hasColon = false;
    // Minutes, seconds and the fraction are each optional, but each one is read only after the one
    // before it.
    if (c.ch(':')) {
        hasColon = true;
        mi = c.digits(n);
        if (n == 0 || n > 2) return false;
        if (c.ch(':')) {
            sec = c.digits(n);
            if (n == 0 || n > 2) return false;
            if (c.ch('.')) {
                const size_t st = c.i;
                int v = c.digits(n);
                // After a dot the digits are a decimal fraction: '.5' gives v = 5, n = 1, frac =
                // 0.5.
                frac = n ? v / std::pow(10.0, n) : 0;
                (void)st;
            } else if (c.ch(':')) {
                int v = c.digits(n);
                // After a second colon the digits count as milliseconds, so ':123' gives 0.123 s.
                frac = v / 1000.0;
            }
        }
    }
    c.ws();
    bool pm = false, am = false;
    if (c.i + 1 < c.s.size() + 0 && c.i < c.s.size()) {
        std::string w = c.s.substr(c.i, 2);
        w = upperAscii(w);
        if (w == "AM") {
            am = true;
            c.i += 2;
        } else if (w == "PM") {
            pm = true;
            c.i += 2;
        }
    }
    // A bare number such as '10' is not a time; it needs a colon or an AM/PM marker, so '10 AM'
    // passes.
    if (!hasColon && !am && !pm) return false;
    if (am || pm) {
        if (h > 12) return false;
        // 12 AM becomes hour 0, and 12 PM returns to 12 after the PM shift; '3:15PM' gives hour
        // 15.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    if (h > 23 || mi > 59 || sec > 59) return false;
    const double ms = std::round(frac * 1000.0);
    // Ticks are 1/300 second: 15:15 is 54,900 s × 300 = 16,470,000 ticks, and 123 ms adds
    // lround(36.9) = 37.
    ticks = (h * 3600 + mi * 60 + sec) * 300 + static_cast<int32_t>(std::lround(ms * 0.3));
    return true;
}

// m is range-checked before daysInMonth indexes its table, relying on && short-circuiting.
bool validDate(int y, int m, int d) {
    return m >= 1 && m <= 12 && d >= 1 && y >= 1 && y <= 9999 && d <= daysInMonth(y, m);
}

// One- and two-digit years pivot at 50: 49 gives 2049 and 50 gives 1950. Longer years stand as
// written.
int fullYear(int y, int digits) {
    if (digits <= 2) return y < 50 ? 2000 + y : 1900 + y;
    return y;
}
}  // namespace

std::optional<DateTime> parseDateTime(const std::string& text) {
    Cursor c{text};
    c.ws();
    if (c.end()) return DateTime{0, 0};  // '' converts to 1900-01-01
    int y = 1900, m = 1, d = 1;
    int32_t ticks = 0;
    bool haveDate = false;
    const size_t start = c.i;
    int n1 = 0;
    // The leading digit run decides the form. With digits present, the date form depends on how
    // many there were and on the character that follows them.
    int a = c.digits(n1);
    if (n1 > 0) {
        // Eight digits not followed by another digit are yyyymmdd: 20091104 gives 2009, 11, 4.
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
            // A four-digit first field means y-m-d order; otherwise the order is m-d-y, so
            // '11/04/09' reads as November 4, 2009.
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
            // A 'T' right after the date starts the time with no blank in between.
            if (c.i < text.size() && text[c.i] == 'T') {
                ++c.i;
                if (!parseTime(c, ticks)) return std::nullopt;
            }
        } else if (c.i < text.size() && text[c.i] == ':') {
            // Text that starts with a time, such as '10:30', has no date. The cursor rewinds so
            // the time check below reads it from the start, and the date keeps its 1900-01-01
            // initial values.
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
        // No leading digits: try the 'Nov 4, 2009' form, where the comma is optional.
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
    // The date is checked only when one was read, so 2009-02-29 fails, while a time-only text
    // keeps its initial date.
    if (haveDate && !validDate(y, m, d)) return std::nullopt;
    // Whatever follows the date must be a single time and then nothing else. A nonzero time
    // already read after 'T' is not read again.
    if (!c.end()) {
        if (ticks == 0 && !parseTime(c, ticks)) return std::nullopt;
        if (!c.end()) return std::nullopt;
    }
    // Rejects input in which neither a date nor a time consumed anything.
    if (!haveDate && ticks == 0 && c.i == start) return std::nullopt;
    DateTime dt{daysFromCivil(y, m, d), ticks};
    // Rounding the milliseconds can reach a full day: 23:59:59.999 gives 25,919,700 +
    // lround(299.7) = 25,920,000 ticks, which becomes midnight of the next day.
    if (dt.ticks >= 300 * 86400) {
        dt.ticks -= 300 * 86400;
        ++dt.days;
    }
    return dt;
}

// The storage layout is read by fixed positions, without checking that those positions hold
// digits. Any other text goes through parseDateTime, and a failure there raises through
// dateConversionFailed.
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
        // (ms*3+5)/10 rounds milliseconds to ticks: 999 gives 300, 500 gives 150, and 3 gives 1.
        dt.ticks = (num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2)) * 300 + (ms * 3 + 5) / 10;
        return dt;
    }
    auto p = parseDateTime(s);
    if (!p) dateConversionFailed();
    return *p;
}

DateTime roundSmallDateTime(const DateTime& dt) {
    DateTime r = dt;
    const int32_t minuteTicks = 300 * 60;
    // 29.998 seconds and below round down.
    int32_t minutes = (dt.ticks + minuteTicks / 2 - 1) / minuteTicks;
    // The division above rounds up only from 9001 ticks past the minute. This check lowers that
    // cutoff to 8999, so 8998 is the largest remainder that rounds down.
    if (dt.ticks % minuteTicks >= 29 * 300 + 299) minutes = dt.ticks / minuteTicks + 1;
    r.ticks = minutes * minuteTicks;
    // Rounding 23:59 up reaches 24:00, which is carried into the next day.
    if (r.ticks >= 300 * 86400) {
        r.ticks -= 300 * 86400;
        ++r.days;
    }
    return r;
}

DateTime nowDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    time_t secs = static_cast<time_t>(ms / 1000);
    struct tm local {};
    // The calendar fields come from local time, not UTC; the milliseconds come from the same clock
    // reading.
    localtime_r(&secs, &local);
    DateTime dt;
    dt.days = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // Milliseconds convert to ticks by truncation here: 999 gives 299, so the result never reaches
    // a full second and needs no carry.
    dt.ticks =
        (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 300 + static_cast<int32_t>((ms % 1000) * 3 / 10);
    return dt;
}

std::string formatDateTime(const DateTime& dt, int style, bool small) {
    int y, m, d;
    civilFromDays(dt.days, y, m, d);
    const int secs = dt.ticks / 300;
    const int hh = secs / 3600, mi = secs / 60 % 60, ss = secs % 60;
    // Converts ticks back to milliseconds: (t*10+1)/3 maps 299 to 997, 150 to 500, and 1 to 3.
    const int ms = ((dt.ticks % 300) * 10 + 1) / 3;
    // Both noon and midnight show as 12 on the 12-hour clock; PM starts at hour 12.
    const int h12 = hh % 12 == 0 ? 12 : hh % 12;
    const char* ampm = hh < 12 ? "AM" : "PM";
    const int yy = y % 100;
    char buf[64];
    // Styles below 100 print two-digit years and their 1xx partners print four digits; some styles
    // share a case because they print the same text.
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
            // Styles 126 and 127 omit the fraction when it is zero.
            if (ms)
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, m, d, hh, mi, ss, ms);
            else
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, hh, mi, ss);
            break;
        default:
            // Any other style, including 0 and 100, prints a form such as 'Nov  4 2009  3:15PM',
            // without seconds.
            std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", kMonths[m - 1], d, y, h12, mi, ampm);
            break;
    }
    (void)small;
    return buf;
}

}  // namespace standin::sql
