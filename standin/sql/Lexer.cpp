/*
 * Turns a T-SQL batch into a vector of tokens that always ends with one End token. tokenize walks
 * the text once and picks a branch by the current character. Whitespace and comments are dropped.
 * Quoted texts go through readDelimited and numbers through readNumber. All other kinds are
 * scanned inline. A line counter is passed by reference into the helpers, so each token records
 * the line current when it is pushed. isReservedWord is a separate lookup that the parser uses for
 * keyword and name decisions.
 */
#include "sql/Lexer.h"

#include "sql/Errors.h"

#include <cctype>
#include <set>

namespace standin::sql {

// Expects already upper-cased text: the set compares exactly, so "select" returns false. The set
// is built once, on the first call.
bool isReservedWord(const std::string& upper) {
    static const std::set<std::string> words = {
        "ADD",          "ALL",
        "ALTER",        "AND",
        "ANY",          "AS",
        "ASC",          "BEGIN",
        "BETWEEN",      "BREAK",
        "BY",           "CONTINUE",
        "CASCADE",      "CASE",
        "CHECK",        "CLUSTERED",
        "COLLATE",      "COLUMN",
        "COMMIT",       "CONSTRAINT",
        "CONVERT",      "CREATE",
        "CROSS",        "CURRENT_TIMESTAMP",
        "CURRENT_USER", "DECLARE",
        "DEFAULT",      "DELETE",
        "DESC",         "DISTINCT",
        "DROP",         "ELSE",
        "END",          "ESCAPE",
        "EXEC",         "EXECUTE",
        "EXISTS",       "FOREIGN",
        "FROM",         "FULL",
        "FUNCTION",     "GOTO",
        "GROUP",        "HAVING",
        "IDENTITY",     "IDENTITY_INSERT",
        "IF",           "IN",
        "INDEX",        "INNER",
        "INSERT",       "INTO",
        "IS",           "JOIN",
        "KEY",          "LEFT",
        "LIKE",         "NOCHECK",
        "NONCLUSTERED", "NOT",
        "NULL",         "OF",
        "OFF",          "ON",
        "OR",           "ORDER",
        "OUTER",        "PRIMARY",
        "PRINT",        "PROC",
        "PROCEDURE",    "RAISERROR",
        "REFERENCES",   "RETURN",
        "RIGHT",        "ROLLBACK",
        "SAVE",         "SELECT",
        "SESSION_USER", "SET",
        "SOME",         "SYSTEM_USER",
        "TABLE",        "THEN",
        "TOP",          "TRAN",
        "TRANSACTION",  "TRIGGER",
        "TRUNCATE",     "UNION",
        "UNIQUE",       "UPDATE",
        "USE",          "USER",
        "VALUES",       "VIEW",
        "WHEN",         "WHERE",
        "WHILE",        "WITH",
    };
    return words.count(upper) > 0;
}

namespace {
// Bytes from 0x80 up count as letters, so a UTF-8 encoded name lexes as one identifier. '#' may
// start a name, so "#t" and "##t" are identifiers.
bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
// '$' and '@' may only follow the first character, so "a$b" is one identifier while "$5" reaches
// the money branch.
bool identPart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c == '@' || c >= 0x80; }

// Reads a quoted text or identifier from just after its opening mark; a
// doubled closing mark stands for itself.
std::string readDelimited(std::string_view sql, size_t& i, char close, int& line) {
    // On return, i points just past the closing mark. Example: the body it''s' yields it's. A
    // newline inside the text advances the line counter.
    const size_t n = sql.size();
    std::string text;
    while (i < n) {
        if (sql[i] == close) {
            if (i + 1 < n && sql[i + 1] == close) {
                text += close;
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        if (sql[i] == '\n') ++line;
        text += sql[i++];
    }
    // Used for strings, brackets and double quotes alike. The message carries everything read up
    // to the end of the batch.
    throw SqlError(makeMessage(105, 15, 1, "Unclosed quotation mark after the character string '" + text + "'."));
}

// Block comments nest in T-SQL.
void skipBlockComment(std::string_view sql, size_t& i, int& line) {
    const size_t n = sql.size();
    int depth = 0;
    do {
        if (sql.compare(i, 2, "/*") == 0) {
            ++depth;
            i += 2;
        } else if (sql.compare(i, 2, "*/") == 0) {
            --depth;
            i += 2;
        } else {
            if (sql[i] == '\n') ++line;
            ++i;
        }
    } while (i < n && depth > 0);
    // The loop only exits with depth above zero when the text ran out.
    if (depth > 0) throw SqlError(makeMessage(113, 15, 1, "Missing end comment mark '*/'."));
}

// The bounds check lets callers probe one past the end, such as after an "e".
bool digitAt(std::string_view sql, size_t i) {
    return i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]));
}

// Digits, a fraction and an exponent: 12 is an integer, 1.5 a decimal, 1e3
// a float; an "e" with no digits after it is left for the next token.
Tok readNumber(std::string_view sql, size_t& i) {
    // Called at a digit or at a '.' followed by a digit. So ".5" is a Decimal, "1." a Decimal,
    // "1.e5" a Float, and "1e" the Integer "1" with "e" lexed next.
    const size_t n = sql.size();
    Tok kind = Tok::Integer;
    while (digitAt(sql, i)) ++i;
    if (i < n && sql[i] == '.') {
        kind = Tok::Decimal;
        ++i;
        while (digitAt(sql, i)) ++i;
    }
    if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
        // j is only a lookahead: i moves past the sign only when a digit follows. So "2e+" leaves
        // "e+" untouched.
        size_t j = i + 1;
        if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
        if (digitAt(sql, j)) {
            kind = Tok::Float;
            i = j;
            while (digitAt(sql, i)) ++i;
        }
    }
    return kind;
}

const char* twoCharOperator(std::string_view sql, size_t i) {
    // Checked before single characters, so "<>" is not split. "*=" is one token, which is why
    // "@v*=2" lexes as a variable, "*=" and 2.
    static const char* const ops2[] = {"<>", "!=", "<=", ">=", "!<", "!>", "=*", "*="};
    for (const char* op : ops2)
        if (sql.compare(i, 2, op) == 0) return op;
    return nullptr;
}
}  // namespace

std::vector<Token> tokenize(std::string_view sql) {
    std::vector<Token> out;
    size_t i = 0;
    int line = 1;
    const size_t n = sql.size();
    // The returned pointer is only valid until the next push_back, and it is used at once. A
    // token's line is the counter at push time, so a string spanning lines records the line where
    // it ends. upper is filled only for Ident tokens.
    auto push = [&](Tok k, std::string text, size_t pos) {
        Token t;
        t.kind = k;
        t.text = std::move(text);
        t.pos = pos;
        t.line = line;
        if (k == Tok::Ident) t.upper = upperAscii(t.text);
        out.push_back(std::move(t));
        return &out.back();
    };
    while (i < n) {
        const unsigned char c = sql[i];
        // Tested before isspace so that newlines are counted.
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // Stops at the newline without consuming it, so the newline branch still counts the line.
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            skipBlockComment(sql, i, line);
            continue;
        }
        const size_t start = i;
        // An N is a prefix only when a quote follows at once. Otherwise it falls through and
        // starts an identifier. national is then told by whether i moved.
        if ((c == 'N' || c == 'n') && i + 1 < n && sql[i + 1] == '\'') { ++i; }
        if (sql[i] == '\'') {
            const bool national = i != start;
            ++i;
            std::string text = readDelimited(sql, i, '\'', line);
            push(Tok::String, std::move(text), start)->national = national;
            continue;
        }
        // '[' closes with ']' and '"' with '"'. A doubled closer stands for itself, so "[a]]b]"
        // gives a]b.
        if (c == '[' || c == '"') {
            ++i;
            std::string text = readDelimited(sql, i, c == '[' ? ']' : '"', line);
            push(Tok::QuotedIdent, std::move(text), start);
            continue;
        }
        // The text excludes "0x" and stops at the first non-hex character. "0x1G" gives Hex "1"
        // then Ident "G", and a bare "0x" gives an empty Hex text.
        if (c == '0' && i + 1 < n && (sql[i + 1] == 'x' || sql[i + 1] == 'X')) {
            i += 2;
            while (i < n && std::isxdigit(static_cast<unsigned char>(sql[i]))) ++i;
            push(Tok::Hex, std::string(sql.substr(start + 2, i - start - 2)), start);
            continue;
        }
        // A '.' starts a number only before a digit. Otherwise it is the operator used in dotted
        // names.
        if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            const Tok kind = readNumber(sql, i);
            push(kind, std::string(sql.substr(start, i - start)), start);
            continue;
        }
        // The '$' is dropped from the text and dots are not counted. "$1.50" gives Money "1.50".
        if (c == '$' && i + 1 < n && (std::isdigit(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '.')) {
            ++i;
            while (i < n && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
            push(Tok::Money, std::string(sql.substr(start + 1, i - start - 1)), start);
            continue;
        }
        // identPart accepts '@', so "@@ROWCOUNT" is one Variable. A lone "@" gives the Variable
        // "@".
        if (c == '@') {
            ++i;
            while (i < n && identPart(static_cast<unsigned char>(sql[i]))) ++i;
            push(Tok::Variable, std::string(sql.substr(start, i - start)), start);
            continue;
        }
        if (identStart(c)) {
            while (i < n && identPart(static_cast<unsigned char>(sql[i]))) ++i;
            push(Tok::Ident, std::string(sql.substr(start, i - start)), start);
            continue;
        }
        if (const char* op = twoCharOperator(sql, i)) {
            push(Tok::Op, op, start);
            i += 2;
            continue;
        }
        if (std::string_view("(),.;:+-*/%=<>&|^~").find(static_cast<char>(c)) != std::string_view::npos) {
            push(Tok::Op, std::string(1, static_cast<char>(c)), start);
            ++i;
            continue;
        }
        // Any other byte, such as a lone '!' or '{', ends tokenizing with error 102 naming that
        // character.
        throw SqlError(
            makeMessage(102, 15, 1, "Incorrect syntax near '" + std::string(1, static_cast<char>(c)) + "'."));
    }
    // The End token sits at the text's length. This gives the parser a position for the end of the
    // last statement and a token to return when peeking past the end.
    Token end;
    end.kind = Tok::End;
    end.pos = n;
    end.line = line;
    out.push_back(end);
    return out;
}

}  // namespace standin::sql
