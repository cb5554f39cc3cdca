/*
 * Reads cell texts as numbers or date-times and sorts row indexes by them, returning the old row
 * indexes in their new order. A number or date-time reader turns every text into an optional key.
 * orderByKeys stable-sorts the indexes, putting keyed rows first and unreadable rows last. Plain
 * text is compared case-sensitively. Because every ordering is stable, equal keys keep their
 * previous order in both directions.
 */
#include "controls/clsListViewEXSort.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

// The system locale is tried first and the C locale second, so "1.5" still reads where the locale
// uses a decimal comma. Infinities and NaN count as unreadable. Rounding to four places makes
// near-equal values tie: 1.23456 becomes 1.2346.
std::optional<double> F_LvSortNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    double value = QLocale::system().toDouble(trimmed, &ok);
    if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return std::round(value * 10000.0) / 10000.0;
}

namespace {

QStringList dateTimeFormats() {
    const QLocale locale = QLocale::system();
    QStringList formats = {QStringLiteral("yyyy/MM/dd HH:mm:ss"),     QStringLiteral("yyyy/M/d H:mm:ss"),
                           QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"), QStringLiteral("yyyy/MM/dd HH:mm"),
                           QStringLiteral("yyyy-MM-dd HH:mm:ss"),     QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
                           QStringLiteral("yyyy-MM-ddTHH:mm:ss"),     locale.dateTimeFormat(QLocale::ShortFormat),
                           locale.dateTimeFormat(QLocale::LongFormat)};
    return formats;
}

QStringList dateFormats() {
    const QLocale locale = QLocale::system();
    return {QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-MM-dd"),
            locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)};
}

QStringList timeFormats() {
    const QLocale locale = QLocale::system();
    return {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"),
            locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat)};
}

// Every parsed value is placed on the same UTC millisecond scale, so full date-times, bare dates
// and bare times compare as plain integers.
qint64 scaleOf(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch(); }

}  // namespace

// Full date-time formats are tried first, then date-only formats, which count as midnight, then
// time-only formats. The first format that parses wins. The format lists are built once from the
// system locale at the first call.
std::optional<qint64> F_LvSortDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    static const QStringList fullFormats = dateTimeFormats();
    static const QStringList dayFormats = dateFormats();
    static const QStringList clockFormats = timeFormats();
    for (const QString& format : fullFormats) {
        const QDateTime value = QDateTime::fromString(trimmed, format);
        if (value.isValid()) return scaleOf(value.date(), value.time());
    }
    for (const QString& format : dayFormats) {
        const QDate value = QDate::fromString(trimmed, format);
        if (value.isValid()) return scaleOf(value, QTime(0, 0));
    }
    for (const QString& format : clockFormats) {
        const QTime value = QTime::fromString(trimmed, format);
        if (value.isValid()) return scaleOf(QDate(1899, 12, 30), value);
    }
    return std::nullopt;
}

namespace {

template <typename Key>
QVector<int> orderByKeys(const QVector<std::optional<Key>>& keys, bool descending) {
    QVector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& left = keys[a];
        const auto& right = keys[b];
        // A missing key sorts after any present key, and two missing keys compare equal. Either
        // way the result ignores the descending flag, so unreadable cells stay at the end in their
        // previous order.
        if (!left || !right) return left.has_value() && !right.has_value();
        return descending ? *right < *left : *left < *right;
    });
    return order;
}

template <typename Key, typename Reader>
QVector<int> orderBy(const QVector<QString>& texts, bool descending, Reader reader) {
    QVector<std::optional<Key>> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts) keys.push_back(reader(text));
    return orderByKeys(keys, descending);
}

}  // namespace

// Any sortType other than number or date, unknown values included, falls to the case-sensitive
// text comparison. Descending reverses the comparison instead of the result, so stable_sort still
// keeps equal texts in their previous order.
QVector<int> F_LvSortOrder(const QVector<QString>& texts, int sortKey, int sortType) {
    const bool descending = sortKey != 0;
    switch (sortType) {
        case kLvSortNumber:
            return orderBy<double>(texts, descending, F_LvSortNumber);
        case kLvSortDate:
            return orderBy<qint64>(texts, descending, F_LvSortDateTime);
        default: {
            QVector<int> order(texts.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const int cmp = QString::compare(texts[a], texts[b], Qt::CaseSensitive);
                return descending ? cmp > 0 : cmp < 0;
            });
            return order;
        }
    }
}
