#pragma once
// Date-times in import files are read with the program's own date forms, never
// with the machine's locale, so a file reads the same everywhere.
#include <QDateTime>
#include <QString>
#include <optional>

// The forms the record editor accepts, and seconds with a fraction
// ("2009/11/04 9:05:00.123") as the data writer writes them.
std::optional<QDateTime> F_ReadImportDate(const QString& strText);
