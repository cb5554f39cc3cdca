/*
 * Splits T-SQL text into tokens in one left-to-right pass. Each token records its kind, start and
 * length, not a copy of its text. The first character chooses the kind, and the helpers find where
 * strings, names, comments and numbers end. Every branch moves at least one character forward, and
 * the next token starts where the last one ended, so the tokens cover the input with no gaps or
 * overlaps.
 */
#include "basics/modSqlTokens.h"

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }
bool isHex(QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The end of a text closed by `close`, where the closing character doubled
// stands for itself.
qsizetype closedBy(const QString& s, qsizetype from, QChar close) {
    // from is just past the opening character. For 'it''s' with from 1, the quote at 3 is doubled,
    // so i skips to 4; the quote at 6 ends the text and 7 is returned.
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] != close) continue;
        if (i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

// Block comments nest in T-SQL: /* a /* b */ c */ is one comment.
qsizetype blockCommentEnd(const QString& s, qsizetype from) {
    int depth = 0;
    qsizetype i = from;
    while (i < s.size()) {
        if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (s[i] == u'*' && i + 1 < s.size() && s[i + 1] == u'/') {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return s.size();
}

qsizetype numberEnd(const QString& s, qsizetype i) {
    while (i < s.size() && (s[i].isDigit() || s[i] == u'.')) ++i;
    // Digits and points run together, so 1.2.3 is one token. The exponent is taken only when a
    // digit follows it: 1.5e+3 ends after the 3, while in 2e+x the token is 2 and e starts a word.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit()) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

QList<SqlToken> F_SqlTokens(const QString& strSQL) {
    const QString& s = strSQL;
    QList<SqlToken> tokens;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        SqlTokenKind kind = SqlTokenKind::Symbol;
        qsizetype end = i + 1;
        if (c.isSpace()) {
            kind = SqlTokenKind::Space;
            while (end < s.size() && s[end].isSpace()) ++end;
        } else if (c == u'-' && next == u'-') {
            kind = SqlTokenKind::Comment;
            while (end < s.size() && s[end] != u'\n' && s[end] != u'\r') ++end;
        } else if (c == u'/' && next == u'*') {
            kind = SqlTokenKind::Comment;
            end = blockCommentEnd(s, i);
        } else if (c == u'\'') {
            kind = SqlTokenKind::String;
            end = closedBy(s, i + 1, u'\'');
        } else if ((c == u'N' || c == u'n') && next == u'\'') {
            kind = SqlTokenKind::String;
            end = closedBy(s, i + 2, u'\'');
        } else if (c == u'[') {
            kind = SqlTokenKind::Bracketed;
            end = closedBy(s, i + 1, u']');
        } else if (c == u'"') {
            kind = SqlTokenKind::Quoted;
            end = closedBy(s, i + 1, u'"');
        } else if (c == u'0' && (next == u'x' || next == u'X')) {
            kind = SqlTokenKind::Binary;
            end = i + 2;
            while (end < s.size() && isHex(s[end])) ++end;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            kind = SqlTokenKind::Number;
            end = numberEnd(s, i);
        } else if (isWordStart(c)) {
            kind = SqlTokenKind::Word;
            while (end < s.size() && isWordPart(s[end])) ++end;
        }
        tokens.append(SqlToken{kind, i, end - i});
        i = end;
    }
    return tokens;
}
