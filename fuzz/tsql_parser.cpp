// The T-SQL parser: any text gives statements or a syntax error; a stored
// expression's text parses again, as the catalogue reads it later.
#include "FuzzCheck.h"
#include "catalog/Catalog.h"
#include "sql/Parser.h"

using namespace standin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    try {
        sql::parseBatch(sql);
    } catch (const SqlError&) {}
    try {
        const sql::ExprPtr expr = sql::parseExpression(sql);
        const std::string stored = sql::storedExpressionText(*expr);
        try {
            sql::parseExpression(stored);
        } catch (const SqlError& e) {
            std::fprintf(stderr, "stored text: %s\n", stored.c_str());
            fuzz::fail("a stored expression parses again");
        }
    } catch (const SqlError&) {}
    return 0;
}
