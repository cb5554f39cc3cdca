#pragma once
// Dictionary lines for the columns of the loaded table model.
#include "dictionary/modDictionary.h"

struct typColumn;

// Name, type name, size (precision,scale for decimal), "×" for NOT NULL,
// default, and an empty uniqueness field.
QString F_ColumnDicLine(const typColumn& column);
// Appends the model's columns that the dictionary does not know yet; the
// failure of the write when it fails.
Outcome<DicAppend> F_AppendModelColumns(const QString& strPath);
