#pragma once
// Precision and scale as syscolumns and systypes report them per type.
#include "types/TypeTraits.h"

struct sqlite3;

namespace standin {

uint8_t columnXprec(const ColumnType& type);
uint8_t columnXscale(const ColumnType& type);
void insertSystemTypes(sqlite3* db);

}  // namespace standin
