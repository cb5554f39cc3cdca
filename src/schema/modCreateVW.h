#pragma once
// The view creation screen's object lines, proposed SELECT and statement head.
#include <QString>
#include <QStringList>

// A table or view of the login's owner that the view reads, with the alias
// the user gave it ("" for none).
struct ViewSource {
    QString name;
    QString alias;
};
// The line shown for it: NAME, or NAME TAB ALIAS.
QString F_ViewObjectLine(const ViewSource& source);
// The SELECT text proposed for the checked objects: every column line
// ([QUALIFIER].[COLUMN]) listed, a repeated name given an alias, and a WHERE
// only when column lines of equal column parts give join conditions.
QString F_ProposeViewSelect(const QList<ViewSource>& sources, const QStringList& columnLines);
// "CREATE VIEW [name] AS"
QString F_CreateViewHead(const QString& strViewName);
// Fragments offered for pasting; the first inserts nothing.
QStringList F_ViewPasteFragments();
