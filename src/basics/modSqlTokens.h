#pragma once
// T-SQL text cut into tokens the way the server reads it, so that rules over
// statements never mistake the inside of a string, a comment or a bracketed
// name for a keyword. Every character belongs to exactly one token; pasting
// the tokens' texts back together gives the input.
#include <QList>
#include <QString>
#include <QStringView>

enum class SqlTokenKind {
    Space,      // blanks, TABs, line ends
    Comment,    // -- to the line end, or /* */ nested
    Word,       // keywords and plain names, also @variables and #temporaries
    Bracketed,  // [name] with ]] inside
    Quoted,     // "name" with "" inside
    String,     // 'text' or N'text' with '' inside
    Binary,     // 0x followed by hexadecimal digits
    Number,     // digits, decimal point, exponent
    Symbol,     // one character of anything else: , ( ) = ; . and so on
};

struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::Symbol;
    qsizetype start = 0;
    qsizetype length = 0;

    QStringView text(const QString& strSQL) const { return QStringView(strSQL).mid(start, length); }
    // Comments and spaces mean nothing to a statement.
    bool isSignificant() const { return kind != SqlTokenKind::Space && kind != SqlTokenKind::Comment; }
};

// An unclosed string, comment or bracket runs to the end of the text.
QList<SqlToken> F_SqlTokens(const QString& strSQL);
