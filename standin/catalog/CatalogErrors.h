#pragma once
// SQL Server's messages for the faults the catalogue detects.
#include "catalog/Catalog.h"

#include <string>
#include <vector>

namespace standin {

Message serverMessage(int32_t number, std::string text, uint8_t severity = 16, uint8_t state = 1);
[[noreturn]] void throwError(int32_t number, std::string text, uint8_t severity = 16, uint8_t state = 1);
// The error followed by 1750 "Could not create constraint. See previous errors."
[[noreturn]] void throwConstraintError(int32_t number, std::string text);

}  // namespace standin
