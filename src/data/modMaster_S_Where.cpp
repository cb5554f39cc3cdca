/*
 * Splits the user's WHERE text at its own ORDER BY and builds the list and count queries from it.
 * F_FindSqlKeyword scans the text once and uses the helpers to jump over quoted literals,
 * bracketed or double-quoted names and comments, so a keyword inside them is not found.
 * F_BuildSearchSQL puts the part before ORDER BY into both queries and the ORDER BY part into the
 * list query only, adding the key order when the user gave none. F_CountQuestion chooses the
 * warning shown before a large list.
 */
#include "data/modMaster_S_Where.h"

#include "basics/clsString.h"
#include "basics/modIdentifiers.h"

#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Letters, digits, _, @, # and $ are part of a word, so "@order" or "order_x" never match ORDER.
bool isWordChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('@') || ch == QLatin1Char('#') ||
           ch == QLatin1Char('$');
}

// Where the literal, name or comment starting at pos ends (one past it).
qsizetype skipQuoted(const QString& text, qsizetype pos, QChar close) {
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        // Only the closing mark ends the span, and a doubled mark is stepped over, so 'it''s' is
        // skipped as one literal. An unclosed span runs to the end of the text.
        if (text.at(i) != close) continue;
        if (i + 1 < text.size() && text.at(i + 1) == close) {
            ++i;  // doubled closing mark stands for itself
            continue;
        }
        return i + 1;
    }
    return text.size();
}

qsizetype skipBlockComment(const QString& text, qsizetype pos) {
    int depth = 0;
    for (qsizetype i = pos; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('/') && text.at(i + 1) == QLatin1Char('*')) {
            ++depth;
            ++i;
        } else if (text.at(i) == QLatin1Char('*') && text.at(i + 1) == QLatin1Char('/')) {
            ++i;
            if (--depth == 0) return i + 1;
        }
    }
    return text.size();
}

// Matches the keyword's words at pos; returns the end or -1.
qsizetype matchWords(const QString& text, qsizetype pos, const QStringList& words) {
    qsizetype i = pos;
    for (int w = 0; w < words.size(); ++w) {
        if (w > 0) {
            const qsizetype start = i;
            while (i < text.size() && text.at(i).isSpace()) ++i;
            // Words must be separated by at least one white-space character: "ORDER BY" matches
            // "order\r\n  by" but not "orderby".
            if (i == start) return -1;
        }
        if (text.mid(i, words[w].size()).compare(words[w], Qt::CaseInsensitive) != 0) return -1;
        i += words[w].size();
    }
    // The last word needs a boundary after it, so "ORDER BYx" does not match.
    if (i < text.size() && isWordChar(text.at(i))) return -1;
    return i;
}

}  // namespace

qsizetype F_FindSqlKeyword(const QString& strText, const QString& strKeyword) {
    const QStringList words = strKeyword.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank keyword is never found.
    if (words.isEmpty()) return -1;
    qsizetype i = 0;
    while (i < strText.size()) {
        const QChar ch = strText.at(i);
        const QChar next = i + 1 < strText.size() ? strText.at(i + 1) : QChar();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            i = skipQuoted(strText, i, ch);
        } else if (ch == QLatin1Char('[')) {
            i = skipQuoted(strText, i, QLatin1Char(']'));
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < strText.size() && strText.at(i) != QLatin1Char('\n')) ++i;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = skipBlockComment(strText, i);
        } else if (isWordChar(ch)) {
            // The keyword is tried only at the start of a word, and on failure the whole word is
            // skipped. This gives the boundary before a match, so "reorder by" is not found at its
            // "order".
            if (matchWords(strText, i, words) >= 0) return i;
            while (i < strText.size() && isWordChar(strText.at(i))) ++i;
        } else {
            // Any other character, including a lone - or /, moves one step.
            ++i;
        }
    }
    return -1;
}

QString F_TidyWherePart(const QString& strPart) {
    QString probe = strPart;
    // Only CR LF pairs and whatever trimSpaces removes are ignored when deciding whether the part
    // is blank.
    probe.remove(kCrLf);
    if (trimSpaces(probe).isEmpty()) return {};
    QStringList lines = strPart.split(kCrLf);
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1) == QLatin1Char(' ')) --end;
        line.truncate(end);
    }
    QString text = lines.join(kCrLf);
    const QString doubled = kCrLf + kCrLf;
    while (text.contains(doubled)) text.replace(doubled, kCrLf);
    return text;
}

QString F_BaseQuery(const ObjectName& table) {
    return QStringLiteral("SELECT *") + kCrLf + QStringLiteral("  FROM ") + F_AddOwnerBracket(table);
}

QString F_BaseCountQuery(const ObjectName& table) {
    return QStringLiteral("SELECT COUNT(*)") + kCrLf + QStringLiteral("  FROM ") + F_AddOwnerBracket(table);
}

SearchSQL F_BuildSearchSQL(const ObjectName& table, const QString& strWhere, bool blnOrderBy,
                           const QString& strPKColumns) {
    // Both queries start as the plain queries; a blank WHERE text changes nothing but the key
    // order.
    SearchSQL out{F_BaseQuery(table), F_BaseCountQuery(table)};
    QString tail;
    if (!trimSpaces(strWhere).isEmpty()) {
        const qsizetype p = F_FindSqlKeyword(strWhere, QStringLiteral("ORDER BY"));
        // With no ORDER BY, the whole text is the condition. A text that is only an ORDER BY gives
        // an empty condition and therefore no WHERE.
        const QString condition = F_TidyWherePart(p < 0 ? strWhere : strWhere.left(p));
        tail = p < 0 ? QString() : F_TidyWherePart(strWhere.mid(p));
        if (!condition.isEmpty()) {
            out.strList += kCrLf + QStringLiteral(" WHERE ") + condition;
            // The count query gets only the condition, never the ORDER BY.
            out.strCount += kCrLf + QStringLiteral(" WHERE ") + condition;
        }
        if (!tail.isEmpty()) out.strList += kCrLf + tail;
    }
    // A user's own ORDER BY wins; a second one would make the server refuse the query.
    if (blnOrderBy && tail.isEmpty() && !strPKColumns.isEmpty())
        out.strList += kCrLf + QStringLiteral(" ORDER BY ") + strPKColumns;
    return out;
}

QString F_CountQuestion(long lngCount) {
    const QString slow = QStringLiteral("かなり時間がかかる可能性がありますが検索しますか？");
    // From 10,000 rows the question adds a note about rows the list will not show. From 1,000 to
    // 9,999 rows it only warns about time, and below 1,000 nothing is asked.
    if (lngCount >= 10000)
        return QStringLiteral("データ件数が10,000件を超えています！") + kCrLf + slow + kCrLf + kCrLf +
               QStringLiteral("(10,000件目以降のデータはリストに表示されません)");
    if (lngCount >= 1000) return QStringLiteral("データ件数が1,000件を超えています！") + kCrLf + slow;
    return {};
}
