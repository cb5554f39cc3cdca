/*
 * Builders for procedure result sets. resultColumn sets only the type and length, with precision
 * and scale 0. charValue pads with spaces up to n bytes and never shortens.
 */
#include "catalog/ProcResults.h"

namespace standin {

ProcResultSet::Column resultColumn(const std::string& name, SqlType type, int32_t length, bool nullable) {
    ProcResultSet::Column c;
    c.name = name;
    c.type = ColumnType{type, length, 0, 0};
    c.nullable = nullable;
    return c;
}

Value textValue(const std::string& s) { return Value{s}; }
Value intValue(int64_t v) { return Value{v}; }

Value charValue(const std::string& s, size_t n) {
    std::string padded = s;
    if (padded.size() < n) padded.append(n - padded.size(), ' ');
    return Value{padded};
}

}  // namespace standin
