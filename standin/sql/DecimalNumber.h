#pragma once
// decimal, numeric and money: exact scaled integers of up to 38 digits.
#include "types/Types.h"

#include <string>

namespace standin::sql {

std::string decimalText(const Decimal& d);
Decimal decimalFromDouble(double v, int scale);
// Digits with an optional sign and point; money also takes '$' and ','.
bool parseExactNumber(const std::string& text, __int128& unscaled, int& scale, bool allowMoney);
// Rounds (half away from zero) or widens to the scale of `to`; error 8115
// when the value needs more digits than its precision.
Decimal fitDecimal(__int128 unscaled, int scale, const ColumnType& to, const std::string& fromName);

__int128 pow10i(int n);
// The value at a smaller scale, rounded half away from zero or truncated.
__int128 roundToScale(__int128 unscaled, int from, int to, bool truncate);

// A number of the int, exact or float families as an exact value (a float
// keeps 15 significant digits, as SQL Server converts it).
Decimal toDecimal(const Value& v);

// a op b (op one of + - * / %) computed exactly and fitted to `result`
// (decimal, numeric, money or smallmoney): a smaller scale rounds half away
// from zero, except that decimal division truncates; error 8115 when the
// value does not fit and 8134 on division by zero.
Decimal decimalArithmetic(char op, const Decimal& a, const Decimal& b, const ColumnType& result);

// ROUND(d, places[, truncate]) at the scale of d.
Decimal decimalRound(const Decimal& d, int places, bool truncate, const ColumnType& result);

}  // namespace standin::sql
