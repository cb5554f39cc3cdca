#pragma once
// Stored DEFAULT texts such as "(0)", "('x')", "(N'x')" or "(getdate())",
// turned into the stored form of a value, for filling existing rows.
#include "types/Types.h"

#include <optional>
#include <string>

namespace standin {

std::optional<Value> evaluateDefault(const std::string& text, const ColumnType& type);

}  // namespace standin
