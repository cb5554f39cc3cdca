// The T-SQL lexer: any text gives tokens in order, ending in End, or the
// errors SQL Server gives.
#include "FuzzCheck.h"
#include "catalog/Catalog.h"
#include "sql/Lexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<standin::sql::Token> tokens = standin::sql::tokenize(sql);
        fuzz::check(!tokens.empty() && tokens.back().kind == standin::sql::Tok::End, "the tokens end in End");
        size_t pos = 0;
        for (const standin::sql::Token& token : tokens) {
            fuzz::check(token.pos >= pos && token.pos <= size, "tokens come in order inside the text");
            pos = token.pos;
        }
    } catch (const standin::SqlError&) {}
    return 0;
}
