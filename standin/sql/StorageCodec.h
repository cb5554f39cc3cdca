#pragma once
// Values in and out of the SQLite files and the functions the generated SQL calls.
#include "types/Types.h"

#include <string>

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace standin::sql {

Value columnValue(sqlite3_stmt* st, int col, const ColumnType& type);
Value sqliteValue(sqlite3_value* v, const ColumnType& type);
void bindValue(sqlite3_stmt* st, int idx, const Value& v, const ColumnType& type);
void resultValue(sqlite3_context* ctx, const Value& v, const ColumnType& type);
// An SQL literal of the stored form (for constants folded into generated SQL).
std::string storageLiteral(const Value& v, const ColumnType& type);

}  // namespace standin::sql
