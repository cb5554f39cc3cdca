#include "connection/AdoValueText.h"

#include <QDateTime>

namespace {

QString numberText(double value, int digits) {
    QString text = QString::number(value, 'g', digits);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E+20, 1e-05 stays two-digit
        text[e] = u'E';
    }
    return text;
}

}  // namespace

QString F_ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
            return numberText(value.toDouble(), 15);
        case QMetaType::Float:
            return numberText(double(value.toFloat()), 7);
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("yyyy/MM/dd"));
            return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        }
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        case QMetaType::QByteArray:
            return QString::fromLatin1(value.toByteArray().toHex().toUpper());
        default:
            return value.toString();
    }
}
