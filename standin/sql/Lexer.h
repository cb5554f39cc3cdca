#pragma once
// Tokens of a T-SQL batch.
#include "catalog/AsciiCase.h"

#include <string>
#include <string_view>
#include <vector>

namespace standin::sql {

enum class Tok {
    Ident,        // plain identifier or keyword (text as written)
    QuotedIdent,  // [name] or "name", text without the quotes
    String,       // 'x' (national: N'x'), text without the quotes, '' folded
    Integer,
    Decimal,
    Float,
    Money,
    Hex,
    Variable,  // @name or @@name, text with the @ signs
    Op,        // punctuation and operators
    End,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    bool national = false;
    size_t pos = 0;
    int line = 1;
    // Upper-cased text of an Ident, for keyword tests.
    std::string upper;
    bool is(std::string_view kw) const { return kind == Tok::Ident && upper == kw; }
    bool isOp(std::string_view op) const { return kind == Tok::Op && text == op; }
};

// Throws SqlError 105 for an unclosed string and 102 for a stray character.
std::vector<Token> tokenize(std::string_view sql);

// Reserved words: a misplaced one gives error 156 instead of 102.
bool isReservedWord(const std::string& upper);

}  // namespace standin::sql
