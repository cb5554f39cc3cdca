#include "catalogue/modDBInfo_S_SqlText.h"

QString F_NameLiteral(const QString& strName) {
    QString text = strName;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("N'") + text + QLatin1Char('\'');
}

QString F_UpperNameLiteral(const QString& strName) { return F_NameLiteral(strName.toUpper()); }

QString F_NameColumn(const QString& strColumn) {
    return QStringLiteral("CONVERT(NVARCHAR(128), ") + strColumn + QLatin1Char(')');
}

QString F_NameCondition(const QString& strColumn, const QString& strName) {
    return QStringLiteral("   AND UPPER(") + F_NameColumn(strColumn) + QStringLiteral(") = ") +
           F_UpperNameLiteral(strName);
}

QString F_SqlLines(const QStringList& lines) {
    QString sql;
    for (const QString& line : lines) sql += line + QStringLiteral("\r\n");
    return sql;
}
