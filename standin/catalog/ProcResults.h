#pragma once
// Small builders for the result sets of system procedures.
#include "catalog/Catalog.h"

#include <string>

namespace standin {

ProcResultSet::Column resultColumn(const std::string& name, SqlType type, int32_t length = 0, bool nullable = true);
Value textValue(const std::string& s);
Value intValue(int64_t v);
// A char(n) value, padded as SQL Server returns it.
Value charValue(const std::string& s, size_t n);

}  // namespace standin
