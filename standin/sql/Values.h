#pragma once
// Value conversion by SQL Server's rules, the text forms of dates and
// numbers, and the physical storage encoding of the catalogue.
#include "engine/Types.h"

#include <optional>
#include <string>

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace standin::sql {

enum class Family { Int, Exact, Approx, Money, String, DateTime, Binary, Guid, Variant };
Family familyOf(SqlType t);
bool isStringType(SqlType t);
bool isNumericType(SqlType t);
bool isUnicode(SqlType t);
// SQL Server's data type precedence: the higher one wins an implicit conversion.
int precedence(SqlType t);

// Days/ticks <-> calendar; ticks are 1/300 s.
int32_t daysFromCivil(int y, int m, int d);
void civilFromDays(int32_t days, int& y, int& m, int& d);
// Accepts the forms SQL Server takes for datetime under us_english / mdy.
std::optional<DateTime> parseDateTime(const std::string& text);
std::string storageText(const DateTime& dt);  // "YYYY-MM-DD HH:MM:SS.mmm"
DateTime fromStorageText(const std::string& s);
std::string formatDateTime(const DateTime& dt, int style, bool smalldatetime = false);
DateTime roundSmallDateTime(const DateTime& dt);
DateTime nowDateTime();

// Byte length in code page 932 (varchar lengths count bytes).
size_t ansiLength(const std::string& utf8);
size_t charLength(const std::string& utf8);
std::string cutAnsi(const std::string& utf8, size_t bytes);
std::string cutChars(const std::string& utf8, size_t chars);

std::string decimalText(const Decimal& d);
double decimalToDouble(const Decimal& d);
Decimal decimalFromDouble(double v, int scale);

// Converts a value of type `from` to type `to`. assignment: an INSERT/UPDATE
// (truncation is error 8152); otherwise a CONVERT/CAST or an implicit
// conversion in an expression (strings are cut). Throws SqlError.
Value convertValue(const Value& v, const ColumnType& from, const ColumnType& to, int style = 0,
                   bool assignment = false);

// Text of a value as CONVERT(VARCHAR, v) gives it (style 0) and as PRINT shows it.
std::string valueText(const Value& v, const ColumnType& type, int style = 0);

// The storage encoding.
Value columnValue(sqlite3_stmt* st, int col, const ColumnType& type);
Value sqliteValue(sqlite3_value* v, const ColumnType& type);
void bindValue(sqlite3_stmt* st, int idx, const Value& v, const ColumnType& type);
void resultValue(sqlite3_context* ctx, const Value& v, const ColumnType& type);
// An SQL literal of the stored form (for constants folded into generated SQL).
std::string storageLiteral(const Value& v, const ColumnType& type);

std::string typeDisplayName(const ColumnType& t);  // "varchar", "nvarchar", "int" as messages name them

}  // namespace standin::sql
