#pragma once
// How one value of a query row is written: as a field of a CSV or TXT line,
// as a cell text of a data sheet, or as the literal of an INSERT statement.
#include "catalogue/modTableModel.h"
#include "connection/AdoField.h"

#include <QString>
#include <QVariant>
#include <optional>

// The column record the model would hold for the field (name, type, class).
typColumn F_FieldColumn(const AdoFieldInfo& info);

// Texts: input class 1 and the long texts (text, ntext and the (max) types),
// which the table model counts unsupported but files hold whole.
bool F_IsTextColumn(const typColumn& col);

// The value's text form: numbers plain, Booleans True/False, date-times in
// the general date form with their milliseconds when not zero. NULL and
// columns of input class 0 other than the long texts give no value.
std::optional<QString> F_OutputText(const typColumn& col, const QVariant& value);
// Appends "text" with double quotes doubled; nothing for no value.
void S_AppendDelimitedField(const typColumn& col, const QVariant& value, QString& out);
// The literal that gives back exactly the stored value: NULL, N'...' for the
// Unicode and long text types, '...' for char and varchar, 0x... for the
// binary types, exact numbers, quoted uniqueidentifier and date-times.
QString F_InsertLiteral(const typColumn& col, const QVariant& value);
