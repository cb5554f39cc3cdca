/*
 * Thin wrappers that turn each fault the executor reports into a SQL Server message with its
 * number, severity, state and text. makeMessage builds a Message through serverMessage without
 * throwing, and raise passes the same four parts to throwError. Each named helper calls raise with
 * a fixed number, severity and state, so none of them returns.
 */
#include "sql/Errors.h"

#include "catalog/CatalogErrors.h"

namespace standin::sql {

Message makeMessage(int32_t number, uint8_t severity, uint8_t state, std::string text) {
    return serverMessage(number, std::move(text), severity, state);
}

void raise(int32_t number, uint8_t severity, uint8_t state, std::string text) {
    throwError(number, std::move(text), severity, state);
}

// Parse faults such as 102 and 156 use severity 15; the object, column and value faults below use
// 16.
void syntaxErrorNear(const std::string& token) { raise(102, 15, 1, "Incorrect syntax near '" + token + "'."); }

void syntaxErrorKeyword(const std::string& kw) { raise(156, 15, 1, "Incorrect syntax near the keyword '" + kw + "'."); }

void invalidObject(const std::string& name) { raise(208, 16, 1, "Invalid object name '" + name + "'."); }

void invalidColumn(const std::string& name) { raise(207, 16, 1, "Invalid column name '" + name + "'."); }

void ambiguousColumn(const std::string& name) { raise(209, 16, 1, "Ambiguous column name '" + name + "'."); }

void divideByZero() { raise(8134, 16, 1, "Divide by zero error encountered."); }

void conversionFailed(const std::string& fromType, const std::string& value, const std::string& toType) {
    raise(245, 16, 1,
          "Conversion failed when converting the " + fromType + " value '" + value + "' to data type " + toType + ".");
}

void dateConversionFailed() {
    raise(241, 16, 1, "Conversion failed when converting date and/or time from character string.");
}

// 8152 is raised with state 14 and 8115 with state 2, unlike the others here, which use state 1.
void truncated() { raise(8152, 16, 14, "String or binary data would be truncated."); }

void overflow(const std::string& toType) {
    raise(8115, 16, 2, "Arithmetic overflow error converting expression to data type " + toType + ".");
}

}  // namespace standin::sql
