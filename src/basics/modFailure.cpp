#include "basics/modFailure.h"

QString Failure::text() const { return QString::number(number) + QStringLiteral("\r\n") + description; }
