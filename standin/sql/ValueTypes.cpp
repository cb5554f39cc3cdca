/*
 * Gives a column type's display name as the bare name of its base type, without length, precision
 * or scale.
 */
#include "sql/Values.h"

namespace standin::sql {

std::string typeDisplayName(const ColumnType& t) { return typeName(t.type); }

}  // namespace standin::sql
