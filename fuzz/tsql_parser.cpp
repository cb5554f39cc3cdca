// The T-SQL parser: any text gives statements or a syntax error, and so
// does the text an expression is stored as.
#include "catalog/Catalog.h"
#include "sql/Parser.h"

using namespace standin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    try {
        sql::parseBatch(sql);
    } catch (const SqlError&) {}
    try {
        // A CHECK constraint's stored text is parsed again at each insert.
        const sql::ExprPtr expr = sql::parseExpression(sql);
        sql::renderExpression(*expr);
        sql::parseExpression(sql::storedExpressionText(*expr));
    } catch (const SqlError&) {}
    return 0;
}
