#pragma once
// Conversion between types by SQL Server's rules.
#include "types/Types.h"

#include <string>

namespace standin::sql {

// Converts a value of type `from` to type `to`. assignment: an INSERT/UPDATE
// (truncation is error 8152); otherwise a CONVERT/CAST or an implicit
// conversion in an expression (strings are cut). Throws SqlError.
Value convertValue(const Value& v, const ColumnType& from, const ColumnType& to, int style = 0,
                   bool assignment = false);

// Text of a value as CONVERT(VARCHAR, v) gives it (style 0) and as PRINT shows it.
std::string valueText(const Value& v, const ColumnType& type, int style = 0);

}  // namespace standin::sql
