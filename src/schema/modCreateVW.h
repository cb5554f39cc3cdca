#pragma once
// The view creation screen's object lines, proposed SELECT and statement head.
#include <QString>
#include <QStringList>

// NAME, or NAME TAB ALIAS.
QString F_ViewObjectLine(const QString& strName, const QString& strAlias);
void S_SplitViewObjectLine(const QString& strLine, QString& strName, QString& strAlias);
// The SELECT text proposed for the checked object lines, joined on the column
// lines ([QUALIFIER].[COLUMN]) whose column parts are equal.
QString F_ProposeViewSelect(const QStringList& checkedLines, const QStringList& columnLines);
// "CREATE VIEW [name] AS"
QString F_CreateViewHead(const QString& strViewName);
// Fragments offered for pasting; the first inserts nothing.
QStringList F_ViewPasteFragments();
