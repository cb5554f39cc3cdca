// Date-time texts of the fields, read the way the Japanese locale reads them.
#include "data/modMaster_S.h"

#include <QRegularExpression>

namespace {

// The date that means "no date": a result without a date carries it, and F_GeneralDate writes only
// the time for it.
const QDate kZeroDate(1899, 12, 30);

// Two-digit years follow the usual window: 00-29 are 2000s, 30-99 1900s.
int fullYear(const QString& text) {
    // The window applies only to one- or two-digit texts: "29" gives 2029, "30" gives 1930 and "5"
    // gives 2005, while "0029" stays year 29.
    const int year = text.toInt();
    if (text.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QDate> readDate(const QString& text) {
    // The backreference forces both separators to be the same, so y/m/d and y-m-d match but a
    // mixed y/m-d does not.
    static const QRegularExpression full(QStringLiteral("^(\\d{1,4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    // Month and day alone take the current year, and only with a slash.
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})/(\\d{1,2})$"));
    QDate date;
    if (const auto m = full.match(text); m.hasMatch()) {
        date = QDate(fullYear(m.captured(1)), m.captured(3).toInt(), m.captured(4).toInt());
    } else if (const auto md = monthDay.match(text); md.hasMatch()) {
        date = QDate(QDate::currentDate().year(), md.captured(1).toInt(), md.captured(2).toInt());
    }
    // An impossible date such as month 13 gives an invalid QDate. No match leaves the date
    // default-constructed and invalid. Both return nullopt.
    if (!date.isValid()) return std::nullopt;
    return date;
}

// ".5" is half a second: the fraction's digits are read as thousandths.
int milliseconds(const QString& fraction) { return fraction.leftJustified(3, QLatin1Char('0')).toInt(); }

std::optional<QTime> readTime(const QString& text) {
    // Hours and minutes are required and seconds are optional. A fraction is allowed only after
    // seconds: "9:05" and "9:05:07.25" match, "9:05.5" does not.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // An absent fraction is an empty capture, which milliseconds pads to "000", giving 0; "25" is
    // padded to "250", giving 250 ms.
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(),
                     milliseconds(m.captured(4)));
    // Out-of-range parts such as 24:00 or 10:60 leave the QTime invalid.
    if (!time.isValid()) return std::nullopt;
    return time;
}

// The digits-only forms the field hints show: yyyymmdd, yyyymmddhhmm[ss[.fff]]
// and hhmmss[.fff].
std::optional<FieldDateTime> readDigits(const QString& text) {
    // Six digits are a time, eight a date, twelve a date with hours and minutes, and fourteen add
    // seconds. The pattern accepts a fraction after any length, and the code below refuses it for
    // 8 and 12.
    static const QRegularExpression re(QStringLiteral("^(\\d{6}|\\d{8}|\\d{12}|\\d{14})(?:\\.(\\d{1,3}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString digits = m.captured(1);
    const auto number = [&digits](int from, int count) { return digits.mid(from, count).toInt(); };
    FieldDateTime out;
    // Parts that are not given keep the zero date and midnight; hasDate and hasTime tell which
    // parts were read.
    out.date = kZeroDate;
    out.time = QTime(0, 0);
    if (digits.size() == 6) {
        out.time = QTime(number(0, 2), number(2, 2), number(4, 2), milliseconds(m.captured(2)));
        out.hasTime = true;
    } else {
        // A fraction after a bare date has no seconds to belong to.
        if (digits.size() == 8 && !m.captured(2).isEmpty()) return std::nullopt;
        out.date = QDate(number(0, 4), number(4, 2), number(6, 2));
        out.hasDate = true;
        if (digits.size() > 8) {
            // Twelve digits carry no seconds, so seconds are 0.
            out.time = QTime(number(8, 2), number(10, 2), digits.size() == 14 ? number(12, 2) : 0,
                             milliseconds(m.captured(2)));
            out.hasTime = true;
            // Milliseconds without seconds are refused, as readTime also refuses them.
            if (digits.size() == 12 && !m.captured(2).isEmpty()) return std::nullopt;
        }
    }
    if (!out.date.isValid() || !out.time.isValid()) return std::nullopt;
    return out;
}

}  // namespace

// The digits-only forms are tried first, so a text such as 123456 is read as the time 12:34:56.
std::optional<FieldDateTime> F_ParseDateTime(const QString& strText) {
    if (auto digits = readDigits(strText.trimmed())) return digits;
    // Runs of blanks count as one separator. A single part is tried as a date first and then as a
    // time.
    const QStringList parts = strText.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    FieldDateTime out;
    out.date = kZeroDate;
    out.time = QTime(0, 0);
    if (parts.size() == 1) {
        if (auto date = readDate(parts[0])) {
            out.date = *date;
            out.hasDate = true;
        } else if (auto time = readTime(parts[0])) {
            out.time = *time;
            out.hasTime = true;
        } else {
            return std::nullopt;
        }
        return out;
    }
    // A blank text (no parts) or three or more parts are refused.
    if (parts.size() != 2) return std::nullopt;
    const auto date = readDate(parts[0]);
    const auto time = readTime(parts[1]);
    if (!date || !time) return std::nullopt;
    out.date = *date;
    out.time = *time;
    out.hasDate = out.hasTime = true;
    return out;
}

QString F_GeneralDate(const QDate& date, const QTime& time) {
    const QString timeText = time.toString(QStringLiteral("H:mm:ss"));
    // An invalid date or the zero date writes only the time; H:mm:ss gives "9:05:00", with no
    // leading zero in the hour.
    if (!date.isValid() || date == kZeroDate) return timeText;
    const QString dateText = date.toString(QStringLiteral("yyyy/MM/dd"));
    // Midnight is dropped when there is a date. A time-only midnight still gives "0:00:00",
    // because the branch above returns first.
    if (time == QTime(0, 0)) return dateText;
    return dateText + QLatin1Char(' ') + timeText;
}

QString F_GeneralDateWithMs(const QDate& date, const QTime& time) {
    QString text = F_GeneralDate(date, time);
    // Exact decimal work on text. F_PlainDecimal turns user or value text into a canonical form,
    // and the other functions take that form as given. Comparison goes by integer length and then
    // by digits, rounding goes digit by digit with a carry, and grouping inserts commas, so no
    // value ever passes through a double.
    if (const int ms = time.msec(); ms != 0) text += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
    return text;
}
