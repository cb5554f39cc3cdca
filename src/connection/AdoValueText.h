#pragma once
// The default text form of a field value, as the original program's
// run-time turned a value into text on a Japanese system: NULL as "",
// Booleans True/False, date-times yyyy/MM/dd HH:mm:ss without the time at
// midnight (and with .zzz when the milliseconds are not zero), numbers
// without separators.
#include <QString>
#include <QVariant>

QString F_ValueText(const QVariant& value);

// The shortest text that reads back to the same value (17 significant digits
// at most for a double, 9 for a single), in exponent form such as 1.5E+300
// or 1E-05 when the decimal exponent is below -4 or at least 15.
QString F_DoubleText(double value);
QString F_SingleText(float value);
