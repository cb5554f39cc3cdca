#pragma once
// The design document (テーブル設計書) of the loaded table model as CSV or
// TXT text, the text file finisher, and the query the data and INSERT
// output run for a table and the WHERE text of the output screen.
#include "basics/TextEncoding.h"
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The ten headings, in order.
QStringList F_DesignHeadings();
// The cells of the column's row (index into gColumns), unquoted; "" where
// the document leaves the cell empty.
QStringList F_DesignCells(int intIndex);
// With the heading line, then one line per column, then one more CR LF.
// Values are quoted with double quotes inside them doubled.
QString F_DesignDocument(bool blnHeader, QChar chrSep);

// Drops trailing empty lines down to one line end and writes the text in the
// encoding, replacing the file. The text file writer's failure (clsText),
// shown with clsText::F_FailureText.
MaybeFailure F_FinishTextFile(const QString& strPath, const QString& strText, TextEncoding encoding);

// The WHERE text in one line (its lines, at any line end, trimmed and joined
// by a space), split at its ORDER BY.
struct OutputWhere {
    QString strCondition;
    QString strOrder;  // "ORDER BY ..." or ""
};
OutputWhere F_SplitOutputWhere(const QString& strWhere);
// "SELECT * FROM [owner].[name]" with the condition, and the WHERE text's
// own ordering or else the key order.
QString F_OutputQuery(const ObjectName& table, const QString& strWhere, const QString& strPKColumns);
// The rows that query gives, for the progress bar.
QString F_OutputCountQuery(const ObjectName& table, const QString& strWhere);
