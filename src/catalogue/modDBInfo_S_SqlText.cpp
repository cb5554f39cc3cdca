/*
 * Builds the SQL pieces that catalogue texts share: upper-cased Unicode name literals, full-width
 * name columns, case-insensitive name conditions and CR LF-joined lines.
 */
#include "catalogue/modDBInfo_S_SqlText.h"

#include "basics/modIdentifiers.h"

QString F_UpperNameLiteral(const QString& strName) { return F_QuoteText(strName.toUpper(), TextLiteral::Unicode); }

QString F_NameColumn(const QString& strColumn) {
    return QStringLiteral("CONVERT(NVARCHAR(128), ") + strColumn + QLatin1Char(')');
}

QString F_NameCondition(const QString& strColumn, const QString& strName) {
    // Both sides are upper-cased, so the match ignores case.
    return QStringLiteral("   AND UPPER(") + F_NameColumn(strColumn) + QStringLiteral(") = ") +
           F_UpperNameLiteral(strName);
}

QString F_SqlLines(const QStringList& lines) {
    QString sql;
    for (const QString& line : lines) sql += line + QStringLiteral("\r\n");
    return sql;
}
