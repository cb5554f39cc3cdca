#pragma once
// The value a field of an import file gives its column, by the reading rule
// of the column's type (catalogue/modTypeTable.h): read whole, or refused with
// the reason; never guessed. An empty field of any column but a text is NULL,
// which the server refuses for a NOT NULL column.
#include "connection/AdoField.h"
#include "output/modImportReader.h"

#include <QDateTime>
#include <QVariant>
#include <functional>
#include <optional>

struct ImportColumn {
    AdoFieldInfo field;
    bool blnNullable = false;
};

enum class ImportValueFault { None, Unreadable, OutOfRange };

struct ImportValue {
    QVariant value;
    ImportValueFault fault = ImportValueFault::None;
};

using DateReader = std::function<std::optional<QDateTime>(const QString&)>;

// Whether the import fills the column: false for the types left to the table
// (binary, image, sql_variant, timestamp).
bool F_ImportFills(const ImportColumn& column);

// NULL, the text, a date-time, a bit, or a number as the text the server reads.
ImportValue F_ImportValue(const ImportColumn& column, const ImportField& field, const DateReader& readDate);

// The number a field holds in the form its type takes, as the text sent for
// it: spaces around it and a leading "+" taken off, every digit kept; a fault
// when the text is not wholly such a number or lies beyond the type's range.
struct ImportNumber {
    QString text;
    ImportValueFault fault = ImportValueFault::None;
};
ImportNumber F_ImportNumberText(const QString& strText, int intAdoType);

// 0, 1, true or false in any case, with spaces around it; nullopt for any other text.
std::optional<bool> F_ImportBit(const QString& strText);
