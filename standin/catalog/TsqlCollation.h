#pragma once
// Text comparison as SQL Server's Windows collations compare. The database's
// own collation is Japanese_CI_AS: case-insensitive, accent-sensitive,
// kana-insensitive (ひらがな = カタカナ) and width-insensitive (ａ = a, ｶﾞ = ガ).
// A column may be declared with another one (a _BIN collation, or _CS, _AI,
// _KS, _WS): each such set of rules is its own SQLite collation. Trailing
// spaces never count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace standin {

struct CollationRules {
    bool binary = false;
    bool caseSensitive = false;
    bool accentSensitive = true;
    bool kanaSensitive = false;
    bool widthSensitive = false;
};

// The rules a SQL Server collation name stands for ("Japanese_CI_AS",
// "Latin1_General_BIN", "Japanese_90_CS_AS_KS_WS"); nullopt for a name that
// is not a collation.
std::optional<CollationRules> collationRules(std::string_view name);
// The SQLite collation comparing by those rules ("TSQL" for the database's own).
std::string sqliteCollation(const CollationRules& rules);
// The same for a declared SQL Server collation name; "TSQL" when empty.
std::string sqliteCollationOf(std::string_view sqlServerName);
// Rules packed into a small number for SQL functions that compare (LIKE).
int64_t rulesCode(const CollationRules& rules);
CollationRules rulesFromCode(int64_t code);

// Registers every collation above on the connection.
void registerTsqlCollation(sqlite3* db);
// <0, 0, >0 as the collation orders a and b.
int compareTsql(std::string_view a, std::string_view b, const CollationRules& rules = {});
// The code points two texts share when they compare equal (trailing spaces kept).
std::u32string foldedCodePoints(std::string_view s, const CollationRules& rules = {});
// One character as the collation sees it on its own.
char32_t foldedCodePoint(char32_t c, const CollationRules& rules = {});
// The form two texts share when they compare equal under the database's
// collation, as UTF-8 without trailing spaces.
std::string foldTsql(std::string_view s);
bool equalTsql(std::string_view a, std::string_view b);

}  // namespace standin
