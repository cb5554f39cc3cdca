#pragma once
// convertValue's work, one function per family of the target type. Each
// returns nothing when the source value cannot become the target at all,
// which convertValue reports as SQL Server does (529).
#include "types/Types.h"

#include <optional>
#include <string>

namespace standin::sql {

// ConvertNumbers.cpp
std::optional<Value> toInteger(const Value& v, const ColumnType& from, const ColumnType& to, bool assignment);
std::optional<Value> toExact(const Value& v, const ColumnType& from, const ColumnType& to);
std::optional<Value> toApprox(const Value& v, const ColumnType& from, const ColumnType& to);
// ConvertDates.cpp
std::optional<Value> toDateTime(const Value& v, const ColumnType& from, const ColumnType& to);
// ConvertText.cpp
std::optional<Value> toText(const Value& v, const ColumnType& from, const ColumnType& to, int style, bool assignment);
// ConvertBinary.cpp
std::optional<Value> toBinary(const Value& v, const ColumnType& from, const ColumnType& to, bool assignment);
std::optional<Value> toGuid(const Value& v);

// The source's name in messages: text and ntext are named varchar and nvarchar.
std::string sourceName(const ColumnType& t);

}  // namespace standin::sql
