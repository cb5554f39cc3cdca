#pragma once
// SQL functions the generated SQLite statements call (tsql_convert, tsql_like ...).
#include "engine/Types.h"

#include <optional>

struct sqlite3;

namespace standin::sql {

void registerFunctions(sqlite3* db);
// Registers them once per connection.
void ensureFunctions(sqlite3* db);

// A function that failed inside SQLite leaves its SQL Server message here;
// the statement runner picks it up when sqlite3_step reports the error.
std::optional<Message>& pendingFunctionError();

// Encodes a type for the function arguments: type | length << 8 ...
int64_t encodeType(const ColumnType& t);
ColumnType decodeType(int64_t code);

bool likeMatch(const std::string& value, const std::string& pattern, int escape);

}  // namespace standin::sql
