#pragma once
// Exact decimal texts, so that values beyond a double's 15 digits (bigint,
// decimal, money) keep every digit between the field and the statement.
#include <QString>
#include <optional>

// Canonical form of a plain decimal text (sign, digits, optional point;
// blanks and thousands separators removed): no "+", no leading zeros, no
// trailing fractional zeros, "0" never negative. Empty for anything else.
std::optional<QString> F_PlainDecimal(const QString& strText);
// Significant digits of a canonical text (0 for zero).
int F_SignificantDigits(const QString& strCanonical);
// -1, 0, 1 for canonical texts.
int F_CompareDecimal(const QString& a, const QString& b);
// Rounded half away from zero to a whole number, canonical.
QString F_RoundDecimal(const QString& strCanonical);
// "1234567" -> "1,234,567"; the sign is kept.
QString F_GroupThousands(const QString& strInteger);
