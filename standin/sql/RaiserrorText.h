#pragma once
// The text of a RAISERROR message: its printf-like specifications
// (%[flags][width][.precision][h|l]type, type one of d i o s u x X) filled
// from the substitution values as SQL Server fills them.
#include "types/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace standin::sql {

// A value that has no specification left is ignored; a specification without
// a value, or with NULL, reads "(null)". Refuses a value of a type RAISERROR
// does not take (2748) or one that does not suit its specification (2786).
std::string raiserrorText(const std::string& format, const std::vector<std::pair<Value, ColumnType>>& values);

}  // namespace standin::sql
