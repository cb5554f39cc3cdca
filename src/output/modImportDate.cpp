/*
 * Turns an import text into a QDateTime by fixed forms. F_ReadImportDate normalizes the text with
 * halfWidth and first tries the fixed-width yyyymmddhhmm[ss] form. Otherwise readDate takes a date
 * from the start of the text, and readTime reads what remains as a time of day. readDate tries its
 * patterns in order and the first match wins, with kEras serving both era forms. Results are built
 * in UTC, and an impossible day or time gives std::nullopt.
 */
#include "output/modImportDate.h"

#include <QRegularExpression>
#include <cmath>

namespace {

struct Era {
    QString name;
    QChar letter;
    int firstYear;  // the Gregorian year of the era's first year
    int lastYear;   // the Gregorian year the era ended in
};

// Neighbouring eras share a boundary year, and eraYear checks only the year, so the day the era
// changed plays no part.
const Era kEras[] = {
    {QStringLiteral("明治"), u'M', 1868, 1912}, {QStringLiteral("大正"), u'T', 1912, 1926},
    {QStringLiteral("昭和"), u'S', 1926, 1989}, {QStringLiteral("平成"), u'H', 1989, 2019},
    {QStringLiteral("令和"), u'R', 2019, 9999},
};

const QDate kZeroDate(1899, 12, 30);

// Full-width ASCII forms and the ideographic space, as typed on Japanese systems.
QString halfWidth(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        // Subtracting 0xFEE0 maps U+FF01..U+FF5E onto ASCII 0x21..0x7E, so '２０２４' becomes '2024'.
        if (ch.unicode() >= 0xFF01 && ch.unicode() <= 0xFF5E)
            ch = QChar(ch.unicode() - 0xFEE0);
        else if (ch.unicode() == 0x3000)
            ch = u' ';
    }
    // simplified() trims the ends and collapses each whitespace run to one space, so the patterns
    // below allow only one optional space between parts.
    return out.simplified();
}

// Two-digit years follow the usual window: 00-29 are 2000s, 30-99 1900s.
int windowedYear(const QString& text) {
    const int year = text.toInt();
    // Three- and four-digit years stand as written: '24' gives 2024, '99' gives 1999 and '124'
    // stays 124.
    if (text.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The Gregorian year of an era year ("元" is the first); 0 when the era never had it.
int eraYear(const Era& era, const QString& yearText) {
    const int n = yearText == QStringLiteral("元") ? 1 : yearText.toInt();
    // Years past the era's end are refused. 平成31 gives 1989 + 30 = 2019 and is kept, while 平成32
    // would give 2020 and returns 0.
    if (n < 1 || era.firstYear + n - 1 > era.lastYear) return 0;
    return era.firstYear + n - 1;
}

const Era* eraNamed(const QString& name) {
    for (const Era& era : kEras)
        if (era.name == name || (name.size() == 1 && era.letter == name.at(0).toUpper())) return &era;
    return nullptr;
}

struct DatePart {
    QDate date;
    qsizetype length = 0;  // characters the date took
    bool iso = false;      // yyyy-mm-dd, which a "T" may follow
};

// The date at the start of the text, if any.
std::optional<DatePart> readDate(const QString& text) {
    // The lookaheads keep a longer run of digits, slashes, dots, colons or dashes from being cut
    // short, so '2024/1/5/6' and '1/5:30' are not read as dates.
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,4})([/.-])(\\d{1,2})\\2(\\d{1,2})(?![\\d/.:-])"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?!\\d)"));
    static const QRegularExpression japanese(
        QStringLiteral("^(?:(明治|大正|昭和|平成|令和)? ?(\\d{1,4}|元) ?年)? ?(\\d{1,2}) ?月 ?(\\d{1,2}) ?日"
                       "(?: ?\\(([日月火水木金土])\\))?"));
    static const QRegularExpression lettered(
        QStringLiteral("^([MTSHRmtshr])(\\d{1,2})([/.-])(\\d{1,2})\\3(\\d{1,2})(?![\\d/.:-])"));
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(?![\\d/.:-])"));

    DatePart part;
    if (const auto m = separated.match(text); m.hasMatch()) {
        part.date = QDate(windowedYear(m.captured(1)), m.captured(3).toInt(), m.captured(4).toInt());
        part.length = m.capturedLength(0);
        // Only a dash with a four-digit year counts as ISO, the one form that a 'T' may follow.
        part.iso = m.captured(2) == QStringLiteral("-") && m.capturedLength(1) == 4;
    } else if (const auto c = compact.match(text); c.hasMatch()) {
        part.date = QDate(c.captured(1).toInt(), c.captured(2).toInt(), c.captured(3).toInt());
        part.length = c.capturedLength(0);
    } else if (const auto j = japanese.match(text); j.hasMatch()) {
        // With no year written, the current year is used. An era name can only appear with a year,
        // because the era group sits inside the optional year group.
        int year = QDate::currentDate().year();
        if (j.capturedLength(2) > 0) {
            if (j.capturedLength(1) > 0) {
                // The pattern allows only the five era names, so eraNamed cannot return null here.
                year = eraYear(*eraNamed(j.captured(1)), j.captured(2));
            } else {
                if (j.captured(2) == QStringLiteral("元")) return std::nullopt;
                year = j.captured(2).toInt();
            }
        }
        if (year == 0) return std::nullopt;
        part.date = QDate(year, j.captured(3).toInt(), j.captured(4).toInt());
        if (j.capturedLength(5) > 0 && part.date.isValid()) {
            static const QString days = QStringLiteral("月火水木金土日");
            // The string starts on Monday, so index + 1 matches QDate::dayOfWeek. For
            // 2024年1月5日(金), 4 + 1 = 5 is Friday, so the date is kept; any other weekday refuses
            // it.
            if (days.indexOf(j.captured(5)) + 1 != part.date.dayOfWeek()) return std::nullopt;
        }
        part.length = j.capturedLength(0);
    } else if (const auto l = lettered.match(text); l.hasMatch()) {
        // The letter class is M, T, S, H or R in either case, and eraNamed upper-cases it, so the
        // era is found: R6.1.5 gives 2019 + 5 = 2024.
        const int year = eraYear(*eraNamed(l.captured(1)), l.captured(2));
        if (year == 0) return std::nullopt;
        part.date = QDate(year, l.captured(4).toInt(), l.captured(5).toInt());
        part.length = l.capturedLength(0);
    } else if (const auto md = monthDay.match(text); md.hasMatch()) {
        part.date = QDate(QDate::currentDate().year(), md.captured(1).toInt(), md.captured(2).toInt());
        part.length = md.capturedLength(0);
    } else {
        return std::nullopt;
    }
    // QDate refuses impossible days such as 2023/2/29, so this one check covers every branch.
    if (!part.date.isValid()) return std::nullopt;
    return part;
}

struct TimePart {
    QTime time;
    int msec = 0;  // may reach 1000 after rounding; added to the date-time
};

// Milliseconds of a fraction's digits, rounded.
int fractionMsec(const QString& digits) {
    if (digits.isEmpty()) return 0;
    // The digits are read as a decimal fraction and rounded: '5' gives 500, '1235' gives 123.5 and
    // so 124, and '9996' gives 1000. QTime cannot hold 1000, which is why TimePart keeps msec
    // apart.
    return int(std::lround((QStringLiteral("0.") + digits).toDouble() * 1000.0));
}

// The hour a 12-hour marker gives; -1 when it cannot carry one.
int markedHour(const QString& marker, int hour) {
    if (marker.isEmpty()) return hour;
    // 12 AM is midnight and 12 PM is noon. Otherwise PM adds 12, so 3 PM gives 15, while 13 PM is
    // refused.
    if (hour > 12) return -1;
    const bool afternoon =
        marker == QStringLiteral("午後") || marker.compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0;
    if (hour == 12) return afternoon ? 12 : 0;
    return afternoon ? hour + 12 : hour;
}

// The whole text as a time of day.
std::optional<TimePart> readTime(const QString& text) {
    static const QRegularExpression colon(
        QStringLiteral(
            "^(午前|午後|AM|PM)? ?(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,](\\d{1,9}))?)? ?(午前|午後|AM|PM)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kanji(
        QStringLiteral("^(午前|午後)? ?(\\d{1,2}) ?時(?: ?(\\d{1,2}) ?分(?: ?(\\d{1,2})(?:\\.(\\d{1,9}))? ?秒)?)?$"));
    QString marker;
    int hour = 0;
    int minute = 0;
    int second = 0;
    QString fraction;
    if (const auto c = colon.match(text); c.hasMatch()) {
        // A marker may stand before or after the time, but not both.
        if (c.capturedLength(1) > 0 && c.capturedLength(6) > 0) return std::nullopt;
        marker = c.capturedLength(1) > 0 ? c.captured(1) : c.captured(6);
        hour = c.captured(2).toInt();
        minute = c.captured(3).toInt();
        second = c.captured(4).toInt();
        fraction = c.captured(5);
    } else if (const auto k = kanji.match(text); k.hasMatch()) {
        marker = k.captured(1);
        hour = k.captured(2).toInt();
        minute = k.captured(3).toInt();
        second = k.captured(4).toInt();
        fraction = k.captured(5);
    } else {
        return std::nullopt;
    }
    hour = markedHour(marker, hour);
    const QTime time(hour, minute, second);
    if (hour < 0 || !time.isValid()) return std::nullopt;
    return TimePart{time, fractionMsec(fraction)};
}

}  // namespace

std::optional<QDateTime> F_ReadImportDate(const QString& strText) {
    const QString text = halfWidth(strText);
    if (text.isEmpty()) return std::nullopt;
    // yyyymmddhhmm[ss], the date-time field form of fixed-width files.
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})?$"));
    // This form is tried first because these 12 or 14 digits fail both readDate and readTime.
    // '202401050905' gives 2024/1/5 9:05:00, with the missing seconds read as 0.
    if (const auto m = digitsOnly.match(text); m.hasMatch()) {
        const QDateTime whole(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                              QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()), Qt::UTC);
        if (!whole.isValid()) return std::nullopt;
        return whole;
    }
    // A text with no date at its start keeps this day, and all of it must then read as a time.
    QDate date = kZeroDate;
    QString rest = text;
    if (const auto part = readDate(text)) {
        date = part->date;
        rest = text.mid(part->length);
        // '2024-01-05T09:05' leaves 'T09:05'; the T is dropped only after the ISO form.
        if (part->iso && rest.startsWith(u'T')) rest.remove(0, 1);
        rest = rest.trimmed();
        // A date with nothing after it is midnight.
        if (rest.isEmpty()) return QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    const auto time = readTime(rest);
    if (!time) return std::nullopt;
    // In UTC, which has no gaps: the fields stored are the ones written.
    return QDateTime(date, time->time, Qt::UTC).addMSecs(time->msec);
}
