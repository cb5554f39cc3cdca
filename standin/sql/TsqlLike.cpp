// LIKE as SQL Server matches it under a collation.
#include "sql/Functions.h"

#include <vector>

namespace standin::sql {

namespace {

// One pattern element: Any is %, One is _, Set is a bracket class of inclusive ranges (negated for
// [^...]), and Char is a literal already folded by the collation.
struct Token {
    enum Kind { Any, One, Set, Char } kind = Char;
    char32_t c = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

// Decodes text into code points with no folding by passing binary rules, so that tokens can fold
// the pattern one character at a time.
std::u32string codePoints(const std::string& s) {
    CollationRules raw;
    raw.binary = true;
    return foldedCodePoints(s, raw);
}

char32_t foldedChar(char32_t c, const CollationRules& rules) { return foldedCodePoint(c, rules); }

// Every literal and range bound is folded with the collation so it compares against the folded
// value, and consecutive % collapse into one. An escape makes the next character a literal, and an
// escape at the very end is handled like any other pattern character. [ opens a set only when a ]
// follows at least two positions later, so "[]" stays literal and "[^]" is a set holding just '^'.
std::vector<Token> tokens(const std::u32string& p, char32_t escape, bool hasEscape, const CollationRules& rules) {
    std::vector<Token> out;
    for (size_t i = 0; i < p.size(); ++i) {
        Token t;
        const char32_t c = p[i];
        if (hasEscape && c == escape && i + 1 < p.size()) {
            t.c = foldedChar(p[++i], rules);
        } else if (c == U'%') {
            if (!out.empty() && out.back().kind == Token::Any) continue;
            t.kind = Token::Any;
        } else if (c == U'_') {
            t.kind = Token::One;
        } else if (c == U'[' && p.find(U']', i + 2) != std::u32string::npos) {
            const size_t close = p.find(U']', i + 2);
            t.kind = Token::Set;
            size_t k = i + 1;
            if (p[k] == U'^' && k + 1 < close) {
                t.negated = true;
                ++k;
            }
            while (k < close) {
                const char32_t lo = foldedChar(p[k], rules);
                // "a-c" becomes the range (a, c); a '-' at either end of the set, as in "[a-]", is
                // a plain member.
                if (k + 2 < close && p[k + 1] == U'-') {
                    t.ranges.emplace_back(lo, foldedChar(p[k + 2], rules));
                    k += 3;
                } else {
                    t.ranges.emplace_back(lo, lo);
                    ++k;
                }
            }
            i = close;
        } else {
            t.c = foldedChar(c, rules);
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Any never matches here because matchAll handles % itself.
bool matchesOne(const Token& t, char32_t c) {
    switch (t.kind) {
        case Token::One:
            return true;
        case Token::Char:
            return t.c == c;
        case Token::Set: {
            bool in = false;
            for (const auto& [lo, hi] : t.ranges) in = in || (c >= lo && c <= hi);
            return in != t.negated;
        }
        case Token::Any:
            break;
    }
    return false;
}

// Greedy matching that backtracks to the last %: on a mismatch, that % absorbs one more value
// character and matching resumes just after it. For "abc" against a%c: a matches, % is recorded, b
// fails against c, % takes b, then c matches. Any trailing % tokens are then skipped.
bool matchAll(const std::u32string& v, const std::vector<Token>& toks) {
    size_t vi = 0, ti = 0, starT = std::string::npos, starV = 0;
    while (vi < v.size()) {
        if (ti < toks.size() && toks[ti].kind == Token::Any) {
            starT = ti++;
            starV = vi;
        } else if (ti < toks.size() && matchesOne(toks[ti], v[vi])) {
            ++vi;
            ++ti;
        } else if (starT != std::string::npos) {
            ti = starT + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (ti < toks.size() && toks[ti].kind == Token::Any) ++ti;
    return ti == toks.size();
}

}  // namespace

// Only the first code point of escape is used, and an empty escape means none. The retry below
// ignores only the value's trailing spaces, so 'ab  ' LIKE 'ab' is true, while 'ab' LIKE 'ab ' is
// still false.
bool likeMatch(const std::string& value, const std::string& pattern, const std::string& escape,
               const CollationRules& rules) {
    const std::u32string esc = codePoints(escape);
    const auto toks = tokens(codePoints(pattern), esc.empty() ? 0 : esc[0], !esc.empty(), rules);
    std::u32string v = foldedCodePoints(value, rules);
    if (matchAll(v, toks)) return true;
    // Trailing blanks of the value do not count.
    while (!v.empty() && v.back() == U' ') v.pop_back();
    return matchAll(v, toks);
}

}  // namespace standin::sql
