#pragma once
// Statements of the record editor, built from the table model and the fields.
#include "basics/modIdentifiers.h"
#include "data/modMaster_S.h"

#include <QStringList>
#include <QVariant>
#include <span>
#include <vector>

// The columns that identify a row: the primary key, or every column of a
// table without one. Columns of unsupported types cannot be compared and are
// left out.
std::vector<int> F_KeyColumns(std::span<const typColumn> cols);

// The single-record read from the list row's cell texts; "" when no column
// can identify the row.
QString F_RecordQuery(const ObjectName& table, std::span<const typColumn> cols, const QStringList& cells);
// The same from the row's values as they were read (a NULL compares with
// " Is Null"): exact for floats, fractions and milliseconds that cell texts
// may not give back.
QString F_RecordQueryOfValues(const ObjectName& table, std::span<const typColumn> cols,
                              std::span<const QVariant> values);

// " WHERE " and one comparison per key column, from the values as they were
// read (exact) or from the fields.
QString F_RowConditionOfValues(std::span<const typColumn> cols, std::span<const QVariant> values);
QString F_RowConditionOfFields(std::span<const typColumn> cols, std::span<const FieldValue> fields);

QString F_InsertSQL(const ObjectName& table, std::span<const typColumn> cols, std::span<const FieldValue> fields);
// "" when no column is to be set.
QString F_UpdateSQL(const ObjectName& table, std::span<const typColumn> cols, std::span<const FieldValue> fields,
                    const std::vector<bool>& edited, const QString& strCondition);
QString F_DeleteSQL(const ObjectName& table, const QString& strCondition);

// The list row handed back: fields joined by TAB, a NULL field as "NULL".
QString F_RowText(std::span<const FieldValue> fields);
// The same, a field that still shows its value as read written as the list
// writes that value.
QString F_RowText(std::span<const typColumn> cols, std::span<const FieldValue> fields);
// The row's values for the list to keep: the value as read, the field text
// once edited, an invalid QVariant for NULL.
QVariantList F_RowValues(std::span<const FieldValue> fields);
