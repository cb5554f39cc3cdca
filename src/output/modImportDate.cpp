#include "output/modImportDate.h"

#include "core/clsString.h"
#include "data/modMaster_S.h"

#include <QRegularExpression>

std::optional<QDateTime> F_ReadImportDate(const QString& strText) {
    QString text = trimSpaces(strText);
    int msec = 0;
    static const QRegularExpression fraction(QStringLiteral(":\\d{1,2}\\.(\\d{1,3})$"));
    const auto match = fraction.match(text);
    if (match.hasMatch()) {
        const QString digits = match.captured(1);
        msec = (digits + QStringLiteral("00")).left(3).toInt();
        text.chop(digits.size() + 1);
    }
    const auto read = F_ParseDateTime(text);
    if (!read) return std::nullopt;
    const QDate date = read->hasDate ? read->date : QDate(1899, 12, 30);
    const QTime time = read->hasTime ? read->time.addMSecs(msec) : QTime(0, 0);
    return QDateTime(date, time);
}
