#pragma once
// The form values take in the SQLite files: shared by the catalogue, which
// writes rows of its own, and the executor's storage codec.
#include "types/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// Days since 1900-01-01 <-> calendar date.
int32_t daysFromCivil(int y, int m, int d);
void civilFromDays(int32_t days, int& y, int& m, int& d);

// "YYYY-MM-DD HH:MM:SS.mmm"
std::string storageText(const DateTime& dt);

double decimalToDouble(const Decimal& d);

// decimal, numeric and money are stored as a key text: equal values of any
// scale give the same key, and keys sort in numeric order under SQLite's
// binary comparison, so indexes, ORDER BY, GROUP BY, MIN and MAX need no help.
// "O" is zero; "P" + 2 exponent digits + digits for a positive value; "N" and
// the nines' complement of both, ended by "~", for a negative one.
std::string decimalKey(const Decimal& d);
// A number SQLite holds as a double, at the given scale.
Decimal decimalFromStored(double x, int scale);
// The value at the smallest scale that holds it; nullopt for any other text.
std::optional<Decimal> decimalFromKey(std::string_view key);

}  // namespace standin
