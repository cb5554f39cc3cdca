#pragma once
// The one failure type of the access layer. Numbers follow ADO's habit:
// provider failures are negative HRESULTs, client-side misuse uses ADO's own
// codes (see README.md, "Error numbers"). Descriptions never hold a password.
#include "basics/modFailure.h"

#include <QString>
#include <stdexcept>

namespace AdoErrorNumber {
inline constexpr long ConnectionFailed = -2147467259;    // E_FAIL: open, probe, lost link
inline constexpr long StatementRejected = -2147217900;   // DB_E_ERRORSINCOMMAND
inline constexpr long ObjectNotFound = -2147217865;      // DB_E_NOTABLE (SQLSTATE 42S02)
inline constexpr long IntegrityViolation = -2147217873;  // DB_E_INTEGRITYVIOLATION (SQLSTATE 23xxx)
inline constexpr long ConversionFailed = -2147217913;    // DB_E_CANTCONVERTVALUE (SQLSTATE 22xxx)
inline constexpr long NoCurrentRecord = -2146825267;     // ADO 3021: BOF or EOF
inline constexpr long ItemNotFound = -2146825023;        // ADO 3265: no field of that name or index
inline constexpr long NotAllowed = -2146824584;          // ADO 3219: operation not allowed now
}  // namespace AdoErrorNumber

class AdoError : public std::runtime_error {
public:
    AdoError(long number, const QString& description);
    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    // Number, CR LF, description: the text of the standard error box.
    QString text() const;
    Failure failure() const { return {m_number, m_description}; }

private:
    long m_number;
    QString m_description;
};
