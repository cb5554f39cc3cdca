/*
 * Implements SQLite collations that compare UTF-8 text by T-SQL collation rules. Names are parsed
 * into case, accent, kana and width sensitivity flags. Each text is decoded and folded to code
 * points, trailing spaces are trimmed, and the results are compared, with a second case-aware pass
 * breaking ties. registerTsqlCollation installs 17 variants, one binary and one per flag
 * combination, named by sqliteCollation and pointing at rules held in a static vector. The same
 * folding is also exposed for single code points and whole strings.
 */
#include "catalog/TsqlCollation.h"

#include <sqlite3.h>
#include "catalog/AsciiCase.h"

#include <array>
#include <vector>

namespace standin {

namespace {

// The lead byte chooses the sequence length, for example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A
// lone continuation byte, or a sequence cut off by the end of the text, is returned as its own
// byte value with i advanced by one.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    char32_t cp = c;
    if (c >= 0xF0 && c < 0xF8) {
        len = 4;
        cp = c & 0x07;
    } else if (c >= 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xC0) {
        len = 2;
        cp = c & 0x1F;
    }
    if (len == 1 || i + len > s.size()) {
        ++i;
        return c;
    }
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

// Reverses nextCodePoint for valid code points; 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// U+FF61..U+FF9F, half-width katakana and punctuation, as full-width characters.
constexpr std::array<char16_t, 63> kHalfWidthKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

// Katakana that a voiced sound mark turns into the next code point
// (カ+゛ = ガ); the ハ row also takes the semi-voiced mark (ハ+゜ = パ).
bool takesVoicedMark(char32_t k) {
    // From 0x30AB to 0x30C1, plain and voiced kana alternate, so even offsets take the mark. In
    // the ha row, every third code point is plain and is followed by its voiced and semi-voiced
    // forms.
    if (k >= 0x30AB && k <= 0x30C1) return (k - 0x30AB) % 2 == 0;
    return k == 0x30C4 || k == 0x30C6 || k == 0x30C8 || (k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0);
}
bool isHaRow(char32_t k) { return k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0; }

char32_t widthFolded(char32_t c) {
    // Full-width ASCII variants sit a fixed 0xFEE0 above ASCII, so U+FF21 folds to U+0041; the
    // ideographic space and the listed full-width signs fold to their ordinary forms.
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
    if (c == 0x3000) return U' ';
    switch (c) {
        case 0xFFE0:
            return 0xA2;
        case 0xFFE1:
            return 0xA3;
        case 0xFFE2:
            return 0xAC;
        case 0xFFE3:
            return 0xAF;
        case 0xFFE4:
            return 0xA6;
        case 0xFFE5:
            return 0xA5;
        case 0xFFE6:
            return 0x20A9;
        default:
            return c;
    }
}

// Lower-cases ASCII, Latin-1 except U+00D7, Latin Extended-A pairs, Greek, basic Cyrillic and
// full-width Latin, and leaves every other code point alone. In some Latin Extended-A runs the
// capital is even, so c | 1 turns 0x100 into 0x101; in others it is odd, so 0x139 becomes 0x13A.
char32_t caseFolded(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2) ? c + 1 : c;
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    // This block lower-cases 0x50 higher, unlike the 0x410 block above it.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    return c;
}

// Latin letters without their accent, kana without their voiced mark.
char32_t accentStripped(char32_t c) {
    static const char* const latin1 =  // U+00C0..U+00FF; '.' where the letter stays
        "AAAAAAACEEEEIIII.NOOOOO.OUUUUY..aaaaaaaceeeeiiii.nooooo.ouuuuy.y";
    // The table is indexed by c - 0xC0, and a letter maps to its bare ASCII base, so U+00E9
    // becomes e.
    if (c >= 0xC0 && c <= 0xFF && latin1[c - 0xC0] != '.') return static_cast<char32_t>(latin1[c - 0xC0]);
    const bool hiragana = c >= 0x3041 && c <= 0x3096;
    // Hiragana is moved 0x60 up into katakana for the lookups and moved back at the end, so
    // stripping never changes the kana type.
    const char32_t k = hiragana ? c + 0x60 : c;
    char32_t base = k;
    if (k == 0x30F4)
        base = 0x30A6;
    else if (k >= 0x30AC && k <= 0x30C9 && takesVoicedMark(k - 1))
        base = k - 1;
    else if (k >= 0x30D0 && k <= 0x30DD)
        base = isHaRow(k - 1) ? k - 1 : isHaRow(k - 2) ? k - 2 : k;
    return hiragana && base != k ? base - 0x60 : base;
}

char32_t foldedAfterWidth(char32_t c, const CollationRules& r) {
    // Kana folding runs first, so hiragana reaches the accent and case steps as katakana.
    if (!r.kanaSensitive) {
        if (c >= 0x3041 && c <= 0x3096) c += 0x60;
        if (c == 0x309D || c == 0x309E) c += 0x60;
    }
    if (!r.accentSensitive) c = accentStripped(c);
    if (!r.caseSensitive) c = caseFolded(c);
    return c;
}

void fold(std::string_view s, const CollationRules& r, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        char32_t c = nextCodePoint(s, i);
        // Binary rules keep every code point, with no width, kana, accent or case folding.
        if (r.binary) {
            out += c;
            continue;
        }
        if (!r.widthSensitive) {
            if (c >= 0xFF61 && c <= 0xFF9F) {
                // The table is indexed by the offset into the half-width block.
                c = kHalfWidthKana[c - 0xFF61];
                // A following half-width voiced mark joins the kana, as ｶﾞ is ガ.
                if (i < s.size()) {
                    // The mark is examined through j, and i moves past it only when it joins the
                    // kana; a half-width u followed by a voiced mark becomes 0x30F4.
                    size_t j = i;
                    const char32_t mark = nextCodePoint(s, j);
                    if ((mark == 0xFF9E && (takesVoicedMark(c) || c == 0x30A6)) || (mark == 0xFF9F && isHaRow(c))) {
                        c = c == 0x30A6 ? 0x30F4 : c + (mark == 0xFF9E ? 1 : 2);
                        i = j;
                    }
                }
            } else {
                c = widthFolded(c);
            }
        }
        out += foldedAfterWidth(c, r);
    }
}

void trimSpaces(std::u32string& s) {
    while (!s.empty() && s.back() == U' ') s.pop_back();
}

int compareFolded(const std::u32string& a, const std::u32string& b) {
    // std::u32string compares code point by code point, and a proper prefix sorts first; the
    // result is narrowed to -1, 0 or 1.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Lower case before upper case where only case tells two texts apart.
char32_t caseOrder(char32_t c) {
    const char32_t lower = caseFolded(c);
    // Lower case maps to 2c and upper case to 2*lower+1, so a (0x61) gives 0xC2, A gives 0xC3 and
    // b gives 0xC4, ordering a < A < b.
    return lower != c ? lower * 2 + 1 : c * 2;
}

int compareWith(std::string_view a, std::string_view b, const CollationRules& rules) {
    // Per-thread buffers let repeated comparisons reuse their allocations.
    thread_local std::u32string fa, fb;
    CollationRules primary = rules;
    primary.caseSensitive = false;
    // The first pass ignores case, so case only breaks ties; under a case-sensitive rule, apple
    // still sorts before Banana.
    fold(a, rules.binary ? rules : primary, fa);
    fold(b, rules.binary ? rules : primary, fb);
    // Trailing spaces are ignored, for binary rules too, so 'ab' equals 'ab  '.
    trimSpaces(fa);
    trimSpaces(fb);
    const int c = compareFolded(fa, fb);
    if (c != 0 || rules.binary || !rules.caseSensitive) return c;
    fold(a, rules, fa);
    fold(b, rules, fb);
    trimSpaces(fa);
    trimSpaces(fb);
    for (auto& ch : fa) ch = caseOrder(ch);
    for (auto& ch : fb) ch = caseOrder(ch);
    return compareFolded(fa, fb);
}

// SQLite passes byte lengths and text that need not end in NUL; rules is the pointer given at
// registration.
int collate(void* rules, int na, const void* a, int nb, const void* b) {
    return compareWith(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)),
                       *static_cast<const CollationRules*>(rules));
}

const std::vector<CollationRules>& allRules() {
    // Entry 0 is binary; each later entry takes case, accent, kana and width from bits 0 to 3 of
    // its index minus one.
    static const std::vector<CollationRules> rules = [] {
        std::vector<CollationRules> out;
        CollationRules bin;
        bin.binary = true;
        out.push_back(bin);
        for (int bits = 0; bits < 16; ++bits) {
            CollationRules r;
            r.caseSensitive = bits & 1;
            r.accentSensitive = bits & 2;
            r.kanaSensitive = bits & 4;
            r.widthSensitive = bits & 8;
            out.push_back(r);
        }
        return out;
    }();
    return rules;
}
}  // namespace

std::optional<CollationRules> collationRules(std::string_view name) {
    CollationRules r;
    bool caseGiven = false, accentGiven = false;
    size_t start = 0;
    // Splits the name at underscores and matches parts case-insensitively; parts that are not
    // sensitivity markers, such as Japanese in Japanese_CI_AS, are skipped.
    while (start <= name.size()) {
        size_t end = name.find('_', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string part = upperAscii(name.substr(start, end - start));
        // BIN or BIN2 counts as stating both case and accent, and every other flag is dropped
        // below.
        if (part == "BIN" || part == "BIN2") {
            r.binary = caseGiven = accentGiven = true;
        } else if (part == "CI" || part == "CS") {
            r.caseSensitive = part == "CS";
            caseGiven = true;
        } else if (part == "AI" || part == "AS") {
            r.accentSensitive = part == "AS";
            accentGiven = true;
        } else if (part == "KS") {
            r.kanaSensitive = true;
        } else if (part == "WS") {
            r.widthSensitive = true;
        }
        start = end + 1;
    }
    // A name missing either the case marker or the accent marker, unless it is binary, gives
    // nullopt.
    if (!caseGiven || !accentGiven) return std::nullopt;
    if (r.binary) {
        CollationRules bin;
        bin.binary = true;
        return bin;
    }
    return r;
}

std::string sqliteCollation(const CollationRules& r) {
    if (r.binary) return "TSQL_BIN";
    // CI_AS with no kana or width sensitivity is the plain TSQL collation; other combinations
    // spell out their flags, so CS, AS and KS give TSQL_CS_AS_KS.
    if (!r.caseSensitive && r.accentSensitive && !r.kanaSensitive && !r.widthSensitive) return "TSQL";
    return std::string("TSQL_") + (r.caseSensitive ? "CS" : "CI") + (r.accentSensitive ? "_AS" : "_AI") +
           (r.kanaSensitive ? "_KS" : "") + (r.widthSensitive ? "_WS" : "");
}

std::string sqliteCollationOf(std::string_view sqlServerName) {
    // Empty and unparsable names both fall back to TSQL.
    if (sqlServerName.empty()) return "TSQL";
    const auto rules = collationRules(sqlServerName);
    return rules ? sqliteCollation(*rules) : "TSQL";
}

int64_t rulesCode(const CollationRules& r) {
    // Uses the same bit layout as allRules, with 16 for binary; rulesFromCode reverses it and
    // keeps any other bits set alongside binary.
    return (r.binary ? 16 : 0) | (r.caseSensitive ? 1 : 0) | (r.accentSensitive ? 2 : 0) | (r.kanaSensitive ? 4 : 0) |
           (r.widthSensitive ? 8 : 0);
}

CollationRules rulesFromCode(int64_t code) {
    CollationRules r;
    r.binary = code & 16;
    r.caseSensitive = code & 1;
    r.accentSensitive = code & 2;
    r.kanaSensitive = code & 4;
    r.widthSensitive = code & 8;
    return r;
}

std::u32string foldedCodePoints(std::string_view s, const CollationRules& rules) {
    std::u32string out;
    fold(s, rules, out);
    return out;
}

std::string foldTsql(std::string_view s) {
    std::u32string folded;
    // Folds under default-constructed rules, trims trailing spaces and re-encodes the result as
    // UTF-8.
    fold(s, CollationRules{}, folded);
    trimSpaces(folded);
    std::string out;
    out.reserve(s.size());
    for (char32_t c : folded) appendUtf8(out, c);
    return out;
}

char32_t foldedCodePoint(char32_t c, const CollationRules& rules) {
    if (rules.binary) return c;
    // Folds one code point on its own, so a half-width voiced mark is never joined to the kana
    // before it.
    if (!rules.widthSensitive) c = c >= 0xFF61 && c <= 0xFF9F ? kHalfWidthKana[c - 0xFF61] : widthFolded(c);
    return foldedAfterWidth(c, rules);
}

int compareTsql(std::string_view a, std::string_view b, const CollationRules& rules) {
    return compareWith(a, b, rules);
}

// Uses compareTsql's default rules.
bool equalTsql(std::string_view a, std::string_view b) { return compareTsql(a, b) == 0; }

void registerTsqlCollation(sqlite3* db) {
    // Each rules object lives in the static vector, so the pointer SQLite keeps stays valid; no
    // destructor is passed because nothing needs freeing, and SQLITE_UTF8 makes SQLite hand the
    // callback UTF-8 text.
    for (const auto& rules : allRules())
        sqlite3_create_collation_v2(db, sqliteCollation(rules).c_str(), SQLITE_UTF8,
                                    const_cast<CollationRules*>(&rules), collate, nullptr);
}

}  // namespace standin
