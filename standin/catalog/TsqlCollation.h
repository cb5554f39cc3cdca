#pragma once
// The collation every text column uses: ASCII and full-width Latin letters
// compare without regard to case and trailing spaces are ignored, the way a
// Japanese_CI_AS server compares.
#include <string>
#include <string_view>

struct sqlite3;

namespace standin {

// Registers the collation "TSQL" on the connection.
void registerTsqlCollation(sqlite3* db);
// <0, 0, >0 as the collation orders a and b.
int compareTsql(std::string_view a, std::string_view b);
// The form two texts share when they compare equal.
std::string foldTsql(std::string_view s);
bool equalTsql(std::string_view a, std::string_view b);

}  // namespace standin
