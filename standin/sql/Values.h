#pragma once
// Values by SQL Server's rules: type families and precedence here; dates,
// text lengths, exact numbers, conversion and storage in their own files.
#include "types/Types.h"
#include "sql/Conversion.h"
#include "sql/DateText.h"
#include "sql/DecimalNumber.h"
#include "sql/StorageCodec.h"
#include "sql/TextLength.h"

namespace standin::sql {

enum class Family { Int, Exact, Approx, Money, String, DateTime, Binary, Guid, Variant };
Family familyOf(SqlType t);
bool isStringType(SqlType t);
bool isNumericType(SqlType t);
bool isUnicode(SqlType t);
// SQL Server's data type precedence: the higher one wins an implicit conversion.
int precedence(SqlType t);

std::string typeDisplayName(const ColumnType& t);  // "varchar", "nvarchar", "int" as messages name them

}  // namespace standin::sql
