#pragma once
// The WHERE text of the data search: finding its ORDER BY, tidying its parts
// and building the count and list queries from it.
#include <QString>
#include "basics/modIdentifiers.h"

// Position of the keyword (words separated by single blanks in strKeyword,
// matched across any run of white space) in SQL text, ignoring case, outside
// quoted literals, bracketed or double-quoted names and comments, with a word
// boundary on both sides; -1 when absent.
qsizetype F_FindSqlKeyword(const QString& strText, const QString& strKeyword);

// A part that is blank once CR LF pairs and blanks are gone becomes "";
// otherwise trailing blanks leave every line and blank lines collapse.
QString F_TidyWherePart(const QString& strPart);

struct SearchSQL {
    QString strList;
    QString strCount;
};

// "SELECT *" / "SELECT COUNT(*)" CR LF "  FROM " [owner].[name].
QString F_BaseQuery(const ObjectName& table);
QString F_BaseCountQuery(const ObjectName& table);

// The count and list queries for the WHERE text. The key order is added only
// when blnOrderBy is set, strPKColumns is not empty and the text has no
// ORDER BY of its own.
SearchSQL F_BuildSearchSQL(const ObjectName& table, const QString& strWhere, bool blnOrderBy,
                           const QString& strPKColumns);

// The question asked before listing intCount rows; "" when none is asked.
QString F_CountQuestion(long lngCount);

// Rows the list holds at most; the 10,000-row question says so.
inline constexpr int kListRowLimit = 9999;
