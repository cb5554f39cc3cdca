#pragma once
// What the main screen's object operations read through the table model and
// the catalogue look-ups before they show a text or hand over to a screen.
#include <QString>

// Empties the model for a screen that reads it itself; blnTable goes to gblnIsTable.
void S_EmptyObjectModel(bool blnTable);
// The full read for a table, or for a view with its stored source.
void S_ReadObjectModel(const QString& strName, bool blnTable);
// The columns of an index (owner.index), joined by ", ", bracketed when asked.
QString F_IndexColumnText(const QString& strIndex, bool blnBracket);
// The columns of a constraint; strTable bare (the login's owner) or owner.table.
QString F_ConstraintColumnText(const QString& strTable, const QString& strConstraint, const QString& strKindLabel);
// The CREATE texts; the model has been read for strName.
QString F_CreateTableText(const QString& strName);
QString F_CreateViewText(const QString& strName);
// The stored definition of a procedure ("P"), function ("F") or trigger ("T").
QString F_StoredSourceText(const QString& strName, const QString& strKindWord);
