#pragma once
// SQL functions the generated SQLite statements call (tsql_convert, tsql_like ...).
#include "catalog/Catalog.h"
#include "catalog/TsqlCollation.h"
#include "types/Types.h"

#include <optional>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace standin::sql {

void registerFunctions(sqlite3* db);
// Registers them once per connection.
void ensureFunctions(sqlite3* db);

// A function that failed inside SQLite leaves its SQL Server message here;
// the statement runner picks it up when sqlite3_step reports the error.
std::optional<Message>& pendingFunctionError();
void reportFunctionError(sqlite3_context* ctx, const SqlError& e);

// The functions over exact values (decimal keys): tsql_arith, tsql_exact,
// tsql_round_exact and the aggregates tsql_sum and tsql_avg.
void registerExactFunctions(sqlite3* db);
// A numeric argument as an exact value: an integer, a decimal key, a legacy
// float, or a text SQL Server would convert.
Decimal exactArgument(sqlite3_value* v);

// Encodes a type for the function arguments: type | length << 8 ...
int64_t encodeType(const ColumnType& t);
ColumnType decodeType(int64_t code);

// LIKE with %, _, [set], [^set] and an escape character (empty for none),
// each character compared as the collation compares it.
bool likeMatch(const std::string& value, const std::string& pattern, const std::string& escape,
               const CollationRules& rules = {});

}  // namespace standin::sql
