#pragma once
// The default text form of a field value, as the original program's
// run-time turned a value into text on a Japanese system: NULL as "",
// Booleans True/False, date-times yyyy/MM/dd HH:mm:ss without the time at
// midnight, numbers without separators.
#include <QString>
#include <QVariant>

QString F_ValueText(const QVariant& value);
