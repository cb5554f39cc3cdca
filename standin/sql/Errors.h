/*
 * Declares the message builder and the raising helpers the executor uses for its own faults, with
 * the number each helper raises beside it. Every raising function is [[noreturn]], so a function
 * that must return a value may end with one of them, as the column lookups do.
 */
#pragma once
// SQL Server's messages for the faults the executor reports itself.
#include "catalog/Catalog.h"

#include <string>

namespace standin::sql {

// Builds a message without throwing, for one sent as information or attached to another error.
Message makeMessage(int32_t number, uint8_t severity, uint8_t state, std::string text);

[[noreturn]] void syntaxErrorNear(const std::string& token);  // 102
[[noreturn]] void syntaxErrorKeyword(const std::string& kw);  // 156
[[noreturn]] void invalidObject(const std::string& name);     // 208
[[noreturn]] void invalidColumn(const std::string& name);     // 207
[[noreturn]] void ambiguousColumn(const std::string& name);   // 209
[[noreturn]] void divideByZero();                             // 8134
[[noreturn]] void conversionFailed(const std::string& fromType, const std::string& value,
                                   const std::string& toType);  // 245
[[noreturn]] void dateConversionFailed();                       // 241
[[noreturn]] void truncated();                                  // 8152
[[noreturn]] void overflow(const std::string& toType);          // 8115
[[noreturn]] void raise(int32_t number, uint8_t severity, uint8_t state, std::string text);

}  // namespace standin::sql
