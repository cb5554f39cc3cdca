#pragma once
// decimal, numeric and money: exact scaled integers of up to 38 digits.
#include "engine/Types.h"

#include <string>

namespace standin::sql {

std::string decimalText(const Decimal& d);
Decimal decimalFromDouble(double v, int scale);
// Digits with an optional sign and point; money also takes '$' and ','.
bool parseExactNumber(const std::string& text, __int128& unscaled, int& scale, bool allowMoney);
// Rounds (half away from zero) or widens to the scale of `to`; error 8115
// when the value needs more digits than its precision.
Decimal fitDecimal(__int128 unscaled, int scale, const ColumnType& to, const std::string& fromName);

}  // namespace standin::sql
