#pragma once
// CREATE statements built from the table model, and the text the statement
// window shows for a statement of any length.
#include "catalogue/modDBInfo_S_Table.h"

#include <QString>

// CREATE TABLE from the loaded model (read the table first), after reading
// the column defaults again unless the model was just read whole. The failure
// comment after the error box when the model holds no columns.
QString F_CreateTableSQL(const ObjectName& object, bool blnReadDefaults = true);
// The text alone, from the model as it stands; "" when it holds no columns.
QString F_CreateTableText(const ObjectName& object);
// gstrViewSource + ";" (read the view source first); the failure comment
// when there is none.
QString F_CreateViewSQL(const ObjectName& object);

// "CREATE [UNIQUE ][CLUSTERED ]INDEX [index]" CR LF "ON [owner].[table]([A] ASC, [B] DESC)"
// for the index: the index name takes no owner. "" when the key is empty (a
// heap or a statistics row has nothing to create).
QString F_CreateIndexText(const ObjectName& index, bool blnUnique, const ObjectName& table, const typIndexKeys& keys);

// The failure comments, the name shown so that it can neither end nor nest the comment.
QString F_CreateTableFailure(const ObjectName& object);
QString F_CreateViewFailure(const ObjectName& object);

// "[TABLE]([COL1], [COL2])" of a foreign key's target; "" when it was not read.
QString F_BracketRefTarget(const typConstraint& constraint);

// What the statement window shows: the whole text, or for a text over 65536
// bytes (code page 932) the notice and its first 30000 bytes.
QString F_DisplayText(const QString& strText);
inline constexpr int kDisplayLimitBytes = 65536;
inline constexpr int kDisplayShownBytes = 30000;
