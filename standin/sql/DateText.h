#pragma once
// datetime and smalldatetime: the texts SQL Server reads and writes.
#include "catalog/StoredValue.h"
#include "types/Types.h"

#include <optional>
#include <string>

namespace standin::sql {

// Accepts the forms SQL Server takes for datetime under us_english / mdy.
std::optional<DateTime> parseDateTime(const std::string& text);
DateTime fromStorageText(const std::string& s);
std::string formatDateTime(const DateTime& dt, int style, bool smalldatetime = false);
DateTime roundSmallDateTime(const DateTime& dt);
DateTime nowDateTime();

}  // namespace standin::sql
