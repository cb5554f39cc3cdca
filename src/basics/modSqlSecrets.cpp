/*
 * Replaces password literals in an SQL text with kSecretMask. Reader keeps only the significant
 * tokens from F_SqlTokens and offers look-ahead helpers that upper-case words and unquote name
 * parts. Two passes collect character ranges. The first covers PASSWORD-style options in CREATE,
 * ALTER, OPEN, BACKUP or RESTORE statements on the listed objects. The second covers the
 * positional or named arguments of the listed system procedures. F_MaskSecrets then sorts the
 * ranges and rebuilds the text, copying everything between them.
 */
#include "basics/modSqlSecrets.h"

#include "basics/modSqlTokens.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The significant tokens of one text, read with look-ahead.
class Reader {
public:
    // m_sql is a reference, so the string passed in must outlive the Reader; tokens find their
    // text by offsets into it.
    explicit Reader(const QString& strSQL) : m_sql(strSQL) {
        for (const SqlToken& token : F_SqlTokens(strSQL))
            if (token.isSignificant()) m_tokens.append(token);
    }

    qsizetype size() const { return m_tokens.size(); }
    // Indexes out of range, including negative ones from looking back, give null, so callers can
    // peek past either end without checks.
    const SqlToken* at(qsizetype i) const { return i >= 0 && i < m_tokens.size() ? &m_tokens[i] : nullptr; }
    // A keyword or plain name upper-cased; "" for anything else.
    QString word(qsizetype i) const {
        const SqlToken* token = at(i);
        return token && token->kind == SqlTokenKind::Word ? token->text(m_sql).toString().toUpper() : QString();
    }
    bool isSymbol(qsizetype i, QChar c) const {
        const SqlToken* token = at(i);
        return token && token->kind == SqlTokenKind::Symbol && token->text(m_sql) == QString(c);
    }
    // One part of a name, plain or quoted, upper-cased without its quotes.
    std::optional<QString> namePart(qsizetype i) const {
        const SqlToken* token = at(i);
        if (!token) return std::nullopt;
        const QString text = token->text(m_sql).toString();
        // A word starting with @ is a variable, not a name part.
        if (token->kind == SqlTokenKind::Word && !text.startsWith(u'@')) return text.toUpper();
        if (token->kind == SqlTokenKind::Bracketed || token->kind == SqlTokenKind::Quoted) {
            const QChar close = text[0] == u'[' ? u']' : u'"';
            // An unterminated quote keeps everything after the opener. Doubled closers collapse,
            // so [a]]b] gives A]B.
            QString inner = text.mid(1, text.endsWith(close) ? text.size() - 2 : -1);
            inner.replace(QString(2, close), QString(close));
            return inner.toUpper();
        }
        return std::nullopt;
    }

private:
    const QString& m_sql;
    QList<SqlToken> m_tokens;
};

using Range = std::pair<qsizetype, qsizetype>;  // start, end in the text

// ---- statements with PASSWORD = '...' ---------------------------------------

const QSet<QString>& statementStarts() {
    // Each of these words is taken as the start of a new statement and ends any secret statement
    // before it.
    static const QSet<QString> words{
        QStringLiteral("SELECT"),   QStringLiteral("INSERT"), QStringLiteral("UPDATE"),  QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),    QStringLiteral("EXEC"),   QStringLiteral("EXECUTE"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"),    QStringLiteral("DROP"),   QStringLiteral("DECLARE"), QStringLiteral("SET"),
        QStringLiteral("IF"),       QStringLiteral("ELSE"),   QStringLiteral("WHILE"),   QStringLiteral("BEGIN"),
        QStringLiteral("END"),      QStringLiteral("GO"),     QStringLiteral("PRINT"),   QStringLiteral("RETURN"),
        QStringLiteral("USE"),      QStringLiteral("GRANT"),  QStringLiteral("REVOKE"),  QStringLiteral("DENY"),
        QStringLiteral("OPEN"),     QStringLiteral("CLOSE"),  QStringLiteral("BACKUP"),  QStringLiteral("RESTORE"),
        QStringLiteral("TRUNCATE"),
    };
    return words;
}

// The objects whose statements take a password, as the words after the verb.
bool namesSecretObject(const Reader& r, qsizetype i) {
    static const QList<QStringList> objects{
        {QStringLiteral("LOGIN")},
        {QStringLiteral("USER")},
        {QStringLiteral("APPLICATION"), QStringLiteral("ROLE")},
        {QStringLiteral("MASTER"), QStringLiteral("KEY")},
        {QStringLiteral("SERVICE"), QStringLiteral("MASTER"), QStringLiteral("KEY")},
        {QStringLiteral("SYMMETRIC"), QStringLiteral("KEY")},
        {QStringLiteral("ASYMMETRIC"), QStringLiteral("KEY")},
        {QStringLiteral("CERTIFICATE")},
        {QStringLiteral("CREDENTIAL")},
        {QStringLiteral("DATABASE"), QStringLiteral("SCOPED"), QStringLiteral("CREDENTIAL")},
    };
    // Every word of a listed sequence must follow in order, so CREATE MASTER KEY matches but
    // CREATE KEY does not. word() gives "" past the end, so a cut-off sequence never matches.
    return std::any_of(objects.begin(), objects.end(), [&](const QStringList& words) {
        for (qsizetype k = 0; k < words.size(); ++k)
            if (r.word(i + k) != words[k]) return false;
        return true;
    });
}

bool isSecretVerb(const QString& word) {
    return word == QLatin1String("CREATE") || word == QLatin1String("ALTER") || word == QLatin1String("OPEN") ||
           word == QLatin1String("BACKUP") || word == QLatin1String("RESTORE");
}

bool isSecretOption(const QString& word) {
    return word == QLatin1String("PASSWORD") || word == QLatin1String("OLD_PASSWORD") ||
           word == QLatin1String("SECRET");
}

bool isLiteral(const SqlToken* token) {
    return token && (token->kind == SqlTokenKind::String || token->kind == SqlTokenKind::Binary ||
                     token->kind == SqlTokenKind::Quoted);
}

void maskPasswordOptions(const Reader& r, QList<Range>& ranges) {
    bool inSecretStatement = false;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A semicolon ends the statement; without one, only the next statement-start word does.
        if (r.isSymbol(i, u';')) {
            inSecretStatement = false;
            continue;
        }
        const QString word = r.word(i);
        if (statementStarts().contains(word)) {
            // The verb and the object words set the state for the rest of the statement: CREATE
            // LOGIN x WITH PASSWORD = 'p' is secret, while DROP LOGIN x is not.
            inSecretStatement = isSecretVerb(word) && namesSecretObject(r, i + 1);
            continue;
        }
        // Only an option followed by "=" and a string, binary or double-quoted literal is masked;
        // a variable after "=" stays visible. i += 2 skips the "=" and the value.
        if (inSecretStatement && isSecretOption(word) && r.isSymbol(i + 1, u'=') && isLiteral(r.at(i + 2))) {
            const SqlToken* value = r.at(i + 2);
            ranges.append({value->start, value->start + value->length});
            i += 2;
        }
    }
}

// ---- system procedures -------------------------------------------------------

struct SecretParameters {
    // The two lists describe the same arguments: positions apply when an argument is passed by
    // place, names when it is passed as @name =.
    QList<int> positions;  // 0-based
    QStringList names;     // upper-cased, with the @
};

const SecretParameters* secretParameters(const QString& procedure) {
    static const QHash<QString, SecretParameters> procedures{
        {QStringLiteral("SP_ADDLOGIN"), {{1}, {QStringLiteral("@PASSWD")}}},
        {QStringLiteral("SP_PASSWORD"), {{0, 1}, {QStringLiteral("@OLD"), QStringLiteral("@NEW")}}},
        {QStringLiteral("SP_ADDAPPROLE"), {{1}, {QStringLiteral("@PASSWORD")}}},
        {QStringLiteral("SP_APPROLEPASSWORD"), {{1}, {QStringLiteral("@NEWPWD")}}},
        {QStringLiteral("SP_SETAPPROLE"), {{1}, {QStringLiteral("@PASSWORD")}}},
        {QStringLiteral("SP_ADDLINKEDSRVLOGIN"), {{4}, {QStringLiteral("@RMTPASSWORD")}}},
    };
    const auto found = procedures.constFind(procedure);
    return found == procedures.constEnd() ? nullptr : &*found;
}

bool isExec(const QString& word) { return word == QLatin1String("EXEC") || word == QLatin1String("EXECUTE"); }

// A procedure called at i: after EXEC, after EXEC @status =, or as the
// first thing of the text (the one place the server lets EXEC be left out).
bool isCalledAt(const Reader& r, qsizetype i) {
    if (i == 0) return true;
    if (isExec(r.word(i - 1))) return true;
    // Covers EXEC @rc = sp_x, where the word before "=" must be a variable.
    return r.isSymbol(i - 1, u'=') && r.word(i - 2).startsWith(u'@') && isExec(r.word(i - 3));
}

// The procedure name's parts from i (server.database.schema.name, parts may
// be left empty); returns the index after the name and its last part.
qsizetype readName(const Reader& r, qsizetype i, QString& last) {
    // Each pass takes an optional part and stops at the first token that is not a dot. So
    // "master..sp_addlogin" reads MASTER, an empty part and SP_ADDLOGIN, leaving last as
    // SP_ADDLOGIN; a trailing dot leaves last empty.
    for (;;) {
        if (const std::optional<QString> part = r.namePart(i)) {
            last = *part;
            ++i;
        }
        if (!r.isSymbol(i, u'.')) return i;
        last.clear();
        ++i;
    }
}

// A value not to be masked: a variable, NULL or DEFAULT.
bool isNoSecret(const Reader& r, qsizetype i) {
    const QString word = r.word(i);
    return word.startsWith(u'@') || word == QLatin1String("NULL") || word == QLatin1String("DEFAULT");
}

// Reads the argument list from i and masks the password arguments; returns
// the index after the list.
qsizetype maskArguments(const Reader& r, qsizetype i, const SecretParameters& secret, QList<Range>& ranges) {
    for (int position = 0;; ++position) {
        QString name;
        // The @name = prefix is read and skipped. position still counts the argument, so named and
        // positional arguments share one counter.
        if (r.word(i).startsWith(u'@') && r.isSymbol(i + 1, u'=')) {
            name = r.word(i);
            i += 2;
        }
        const SqlToken* first = r.at(i);
        if (!first) return i;
        qsizetype valueEnd = i + 1;
        // For example -5 is one value spanning two tokens, so valueEnd moves two places.
        if (first->kind == SqlTokenKind::Symbol) {
            // A signed number is one value; any other symbol ends the list.
            const SqlToken* number = r.at(i + 1);
            if (!(r.isSymbol(i, u'-') || r.isSymbol(i, u'+')) || !number || number->kind != SqlTokenKind::Number)
                return i;
            valueEnd = i + 2;
        }
        // For sp_password 'a', 'b', positions 0 and 1 are masked. For sp_addlogin @passwd = 'p',
        // the name decides, whatever its place.
        const bool secretPlace = name.isEmpty() ? secret.positions.contains(position) : secret.names.contains(name);
        // A variable, NULL or DEFAULT is left visible. The mask covers from the value's first
        // token to its last, so a signed number is masked whole.
        if (secretPlace && !isNoSecret(r, i)) {
            const SqlToken* last = r.at(valueEnd - 1);
            ranges.append({first->start, last->start + last->length});
        }
        i = valueEnd;
        // An OUTPUT or OUT marker after the value is skipped before looking for the comma.
        if (r.word(i) == QLatin1String("OUTPUT") || r.word(i) == QLatin1String("OUT")) ++i;
        if (!r.isSymbol(i, u',')) return i;
        ++i;
    }
}

void maskProcedureArguments(const Reader& r, QList<Range>& ranges) {
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A name is taken as a procedure only where isCalledAt allows, so "SELECT * FROM
        // sp_addlogin" masks nothing.
        if (!r.namePart(i) || !isCalledAt(r, i)) continue;
        QString procedure;
        const qsizetype after = readName(r, i, procedure);
        if (const SecretParameters* secret = secretParameters(procedure))
            i = maskArguments(r, after, *secret, ranges) - 1;
    }
}

}  // namespace

QString F_MaskSecrets(const QString& strSQL) {
    const Reader reader(strSQL);
    QList<Range> ranges;
    maskPasswordOptions(reader, ranges);
    maskProcedureArguments(reader, ranges);
    // With no ranges the input is returned unchanged.
    if (ranges.isEmpty()) return strSQL;
    // Sorting by start lets the text be rebuilt from left to right. A range that starts inside one
    // already masked is skipped, so the same value found twice gives a single mask.
    std::sort(ranges.begin(), ranges.end());
    QString masked;
    qsizetype copied = 0;
    for (const Range& range : ranges) {
        if (range.first < copied) continue;
        masked += QStringView(strSQL).mid(copied, range.first - copied);
        masked += kSecretMask;
        copied = range.second;
    }
    masked += QStringView(strSQL).mid(copied);
    return masked;
}
