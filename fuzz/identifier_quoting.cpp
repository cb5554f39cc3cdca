// The identifier and literal quoting: whatever a name or a value holds, the
// statement built around it reads back, through the server's own lexer, as
// exactly that name and value and nothing more.
#include "FuzzCheck.h"
#include "basics/modIdentifiers.h"
#include "catalog/Catalog.h"
#include "sql/Lexer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <string>
#include <vector>

namespace {

using standin::sql::Tok;
using standin::sql::Token;

// Reads up to max bytes and takes them as UTF-8, so names and values may hold any character,
// quotes and brackets included.
QString text(FuzzedDataProvider& in, size_t max) { return QString::fromStdString(in.ConsumeRandomLengthString(max)); }

// A lexer error counts as a failed check; if the check returns, the empty list fails the caller's
// token count and the caller stops there.
std::vector<Token> tokens(const QString& sql) {
    try {
        return standin::sql::tokenize(sql.toStdString());
    } catch (const standin::SqlError&) {
        fuzz::check(false, "a statement of quoted names and values is read without error");
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const ObjectName object{text(in, 160), text(in, 160)};
    const QString column = text(in, 160);
    const QString value = text(in, 400);
    // SQL Server has no empty names; a missing owner is the default one.
    if (object.name.isEmpty() || column.isEmpty()) return 0;
    // Kept as std::string because the lexer's token text is compared in that form.
    const std::string owner = object.owner.toStdString();
    const std::string name = object.name.toStdString();

    const std::vector<Token> select =
        tokens(QStringLiteral("SELECT ") + F_AddBracket(column) + QStringLiteral(" FROM ") + F_AddOwnerBracket(object) +
               QStringLiteral(" WHERE x = ") + F_QuoteText(value, TextLiteral::Unicode) + QStringLiteral(" OR y = ") +
               F_QuoteText(value) + QStringLiteral(" --"));
    const bool owned = !object.owner.isEmpty();
    // Without an owner the tokens are SELECT, column, FROM, name, WHERE, x, =, N-literal, OR, y,
    // =, literal and End, which makes 13; an owner adds itself and the dot, which makes 15. The
    // trailing "--" comment gives no token.
    const size_t expected = owned ? 15 : 13;
    fuzz::check(select.size() == expected, "the statement has exactly its own tokens");
    // Every index below assumes this exact layout, so a wrong count must stop here before anything
    // is read out of range.
    if (select.size() != expected) return 0;
    size_t i = 0;
    fuzz::check(select[i++].is("SELECT"), "SELECT first");
    fuzz::check(select[i].kind == Tok::QuotedIdent && select[i].text == column.toStdString(), "the column whole");
    ++i;
    fuzz::check(select[i++].is("FROM"), "then FROM");
    if (owned) {
        fuzz::check(select[i].kind == Tok::QuotedIdent && select[i].text == owner, "the owner whole");
        ++i;
        fuzz::check(select[i++].isOp("."), "a dot between owner and name");
    }
    fuzz::check(select[i].kind == Tok::QuotedIdent && select[i].text == name, "the name whole");
    ++i;
    fuzz::check(select[i++].is("WHERE"), "then WHERE");
    // The column names x and y and their "=" signs are passed over unchecked.
    ++i;  // x
    ++i;  // =
    // TextLiteral::Unicode must give a national literal, and the default form a plain one.
    fuzz::check(select[i].kind == Tok::String && select[i].national && select[i].text == value.toStdString(),
                "the Unicode literal whole");
    ++i;
    fuzz::check(select[i++].is("OR"), "then OR");
    ++i;  // y
    ++i;  // =
    fuzz::check(select[i].kind == Tok::String && !select[i].national && select[i].text == value.toStdString(),
                "the literal whole");
    ++i;
    // A value whose quotes ended early would leave extra tokens in this place, before End.
    fuzz::check(select[i].kind == Tok::End, "nothing after the literal but the comment");

    // A name written into a comment of a script never ends the comment.
    const std::vector<Token> commented =
        tokens(QStringLiteral("/* ") + F_CommentText(object.name) + QStringLiteral(" */ SELECT 1"));
    // Only SELECT, 1 and End may follow the comment; any token from the name means the comment was
    // closed early.
    fuzz::check(commented.size() == 3 && commented[0].is("SELECT") && commented[1].kind == Tok::Integer &&
                    commented[2].kind == Tok::End,
                "the comment holds the whole name");
    return 0;
}
