#pragma once
// Pieces every catalogue text is made of. Names are read at the full width of
// sysname (nvarchar(128)) so that long names and characters outside the ANSI
// code page come back whole, and compared with Unicode literals.
#include <QString>
#include <QStringList>

// N'TEXT': upper-cased, every apostrophe doubled.
QString F_UpperNameLiteral(const QString& strName);
// CONVERT(NVARCHAR(128), column)
QString F_NameColumn(const QString& strColumn);
// "   AND UPPER(CONVERT(NVARCHAR(128), column)) = N'NAME'"
QString F_NameCondition(const QString& strColumn, const QString& strName);
// Every line, the last one included, followed by CR LF.
QString F_SqlLines(const QStringList& lines);
