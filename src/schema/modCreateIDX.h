#pragma once
// The index creation screen's column lines and statement.
#include "basics/modIdentifiers.h"

#include <QString>
#include <QStringList>

// "昇順　" + column, or "降順　" + column for a descending one.
QString F_IndexColumnLine(const QString& strColumn, bool blnDescending = false);
// Switches the line's direction: "昇" unless it was "昇", then "降".
QString F_ToggleIndexDirection(const QString& strLine);
// CREATE [UNIQUE] INDEX [name] CR LF ON [OWNER].[NAME]([col] ASC, ...), the
// key in the order of the ticked lines.
QString F_CreateIndexSQL(const QString& strIndexName, const ObjectName& object, const QStringList& tickedLines,
                         bool blnUnique);
