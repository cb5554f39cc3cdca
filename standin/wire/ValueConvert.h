#pragma once
// Lenient reads of an engine Value as the representation a wire type needs.
#include "types/Types.h"

#include <string>

namespace standin::wire {

int64_t valueInt(const Value& v);
double valueDouble(const Value& v);
// The value times 10^scale, rounded half away from zero.
__int128 valueUnscaled(const Value& v, uint8_t scale);
DateTime valueDateTime(const Value& v);
std::string valueText(const Value& v);
std::string decimalText(const Decimal& d);

}  // namespace standin::wire
