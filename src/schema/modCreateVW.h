#pragma once
// The view creation screen's object lines, proposed SELECT and statement head.
#include <QString>
#include <QStringList>

// NAME, or NAME TAB ALIAS.
QString F_ViewObjectLine(const QString& strName, const QString& strAlias);
void S_SplitViewObjectLine(const QString& strLine, QString& strName, QString& strAlias);
// The SELECT text proposed for the checked object lines: every column line
// ([QUALIFIER].[COLUMN]) listed, a repeated name given an alias, and a WHERE
// only when column lines of equal column parts give join conditions.
QString F_ProposeViewSelect(const QStringList& checkedLines, const QStringList& columnLines);
// "CREATE VIEW [name] AS"
QString F_CreateViewHead(const QString& strViewName);
// Fragments offered for pasting; the first inserts nothing.
QStringList F_ViewPasteFragments();
