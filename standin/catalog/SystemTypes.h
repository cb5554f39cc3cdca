#pragma once
// Precision and scale as syscolumns and systypes report them per type.
#include "types/Types.h"

struct sqlite3;

namespace standin {

uint8_t columnXprec(const ColumnType& type);
uint8_t columnXscale(const ColumnType& type);
bool isCharacterType(SqlType type);
bool isUnicodeType(SqlType type);
void insertSystemTypes(sqlite3* db);

}  // namespace standin
