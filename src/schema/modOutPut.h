#pragma once
// CREATE statements built from the table model, and the text the statement
// window shows for a statement of any length.
#include "catalogue/modDBInfo_S_Table.h"

#include <QString>

// CREATE TABLE from the loaded model (read the table first), after reading
// the column defaults again unless the model was just read whole. The failure
// comment after the error box when the model holds no columns.
QString F_CreateTableSQL(const QString& strName, bool blnReadDefaults = true);
// The text alone, from the model as it stands; "" when it holds no columns.
QString F_CreateTableText(const QString& strName);
// gstrViewSource + ";" (read the view source first); the failure comment
// when there is none.
QString F_CreateViewSQL(const QString& strName);

// "CREATE [UNIQUE ][CLUSTERED ]INDEX [index]" CR LF "ON [owner].[table]([A] ASC, [B] DESC)"
// for the index owner.index: the index name takes no owner. "" when the key
// is empty (a heap or a statistics row has nothing to create).
QString F_CreateIndexText(const QString& strIndex, bool blnUnique, const QString& strTable, const typIndexKeys& keys);

QString F_CreateTableFailure(const QString& strName);
QString F_CreateViewFailure(const QString& strName);

// "[TABLE]([COL1], [COL2])" from "TABLE(COL1, COL2)"; unchanged without "(" or ")".
QString F_BracketRefTarget(const QString& strTarget);

// What the statement window shows: the whole text, or for a text over 65536
// bytes (code page 932) the notice and its first 30000 bytes.
QString F_DisplayText(const QString& strText);
inline constexpr int kDisplayLimitBytes = 65536;
inline constexpr int kDisplayShownBytes = 30000;
