#pragma once
// The form values take in the SQLite files: shared by the catalogue, which
// writes rows of its own, and the executor's storage codec.
#include "engine/Types.h"

#include <cstdint>
#include <string>

namespace standin {

// Days since 1900-01-01 <-> calendar date.
int32_t daysFromCivil(int y, int m, int d);
void civilFromDays(int32_t days, int& y, int& m, int& d);

// "YYYY-MM-DD HH:MM:SS.mmm"
std::string storageText(const DateTime& dt);

double decimalToDouble(const Decimal& d);

}  // namespace standin
