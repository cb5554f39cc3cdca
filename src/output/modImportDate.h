#pragma once
// Date-times in import files are read with the program's own date forms, never
// with the machine's locale, so a file reads the same everywhere.
#include <QDateTime>
#include <QString>
#include <optional>

// A date, a time or both, in the forms files carry:
//   2024/1/5, 2024-01-05, 2024.1.5, 24/1/5, 1/5 (this year), 20240105;
//   2024-01-05T09:05:00.123 (ISO 8601, the fraction to the millisecond);
//   2024年1月5日, 令和6年1月5日, 令和元年5月1日, R6.1.5 (明治 to 令和, or M T S H R);
//   9:05, 9:05:30.5, 午後3:05, 3:05 PM, 9時5分, 午前9時5分30秒;
// full-width digits read as digits. The date alone is midnight; the time
// alone falls on 1899/12/30. std::nullopt for anything else or a day that
// does not exist.
std::optional<QDateTime> F_ReadImportDate(const QString& strText);
