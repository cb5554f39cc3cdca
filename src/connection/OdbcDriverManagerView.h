#pragma once
// unixODBC's driver manager reads a connection string before the driver, by
// rules of its own ("}}" inside braces) and on a narrowed copy that keeps
// only the low byte of each UTF-16 unit, so "ぽ" (U+307D) reads as "}". A
// key it finds inside a value would choose the library it loads (DRIVER,
// FILEDSN, DSN) or set handle attributes of its own.
#include <QString>

// True when the only such key the driver manager finds is one DRIVER naming
// driverName.
bool driverManagerReadsOnlyDriver(const QString& connectString, const QString& driverName);
