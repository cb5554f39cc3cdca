// Date-time texts of the fields, read the way the Japanese locale reads them.
#include "data/modMaster_S.h"

#include <QRegularExpression>

namespace {

const QDate kZeroDate(1899, 12, 30);

// Two-digit years follow the usual window: 00-29 are 2000s, 30-99 1900s.
int fullYear(const QString& text) {
    const int year = text.toInt();
    if (text.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QDate> readDate(const QString& text) {
    static const QRegularExpression full(QStringLiteral("^(\\d{1,4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})/(\\d{1,2})$"));
    QDate date;
    if (const auto m = full.match(text); m.hasMatch()) {
        date = QDate(fullYear(m.captured(1)), m.captured(3).toInt(), m.captured(4).toInt());
    } else if (const auto md = monthDay.match(text); md.hasMatch()) {
        date = QDate(QDate::currentDate().year(), md.captured(1).toInt(), md.captured(2).toInt());
    }
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QTime> readTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!time.isValid()) return std::nullopt;
    return time;
}

}  // namespace

std::optional<FieldDateTime> F_ParseDateTime(const QString& strText) {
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
    if (!date.isValid() || date == kZeroDate) return timeText;
    const QString dateText = date.toString(QStringLiteral("yyyy/MM/dd"));
    if (time == QTime(0, 0)) return dateText;
    return dateText + QLatin1Char(' ') + timeText;
}
