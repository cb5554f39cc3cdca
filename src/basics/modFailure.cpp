/*
 * Builds a Failure's display text, and a Failure from a file's last error code and its error
 * string.
 */
#include "basics/modFailure.h"

#include <QFileDevice>

QString Failure::text() const { return QString::number(number) + QStringLiteral("\r\n") + description; }

Failure F_FileFailure(const QFileDevice& file) { return Failure{long(file.error()), file.errorString()}; }
