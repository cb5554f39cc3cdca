/*
 * Builds SQL Server-style messages carrying number, severity, state and text, and throws them as
 * SqlError; throwConstraintError adds a 1750 follow-up at severity 16, state 0, after the main
 * error.
 */
#include "catalog/CatalogErrors.h"

namespace standin {

Message serverMessage(int32_t number, std::string text, uint8_t severity, uint8_t state) {
    Message m;
    m.number = number;
    m.severity = severity;
    m.state = state;
    m.text = std::move(text);
    return m;
}

void throwError(int32_t number, std::string text, uint8_t severity, uint8_t state) {
    throw SqlError(serverMessage(number, std::move(text), severity, state));
}

void throwConstraintError(int32_t number, std::string text) {
    throw SqlError(serverMessage(number, std::move(text)),
                   {serverMessage(1750, "Could not create constraint. See previous errors.", 16, 0)});
}

}  // namespace standin
