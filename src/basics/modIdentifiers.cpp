/*
 * Builds the quoted forms of SQL Server identifiers and text literals from plain values, splits a
 * typed name into owner and name, and maps mark cells to their symbols. Quoting doubles the
 * closing delimiter so the server reads back the exact text. F_AddOwnerBracket and
 * F_AddBracketList both go through F_AddBracket, so bracket quoting has a single routine.
 */
#include "basics/modIdentifiers.h"

#include "basics/clsString.h"

QString ObjectName::F_Display() const { return owner.isEmpty() ? name : owner + u'.' + name; }

// The only place that puts brackets around an identifier.
QString F_AddBracket(const QString& strName) {
    QString inner = strName;
    // Only the closer needs doubling: a]b becomes [a]]b], while an opening bracket inside stays
    // single.
    inner.replace(u']', QStringLiteral("]]"));
    return u'[' + inner + u']';
}

QString F_AddOwnerBracket(const ObjectName& object) {
    if (object.owner.isEmpty()) return F_AddBracket(object.name);
    return F_AddBracket(object.owner) + u'.' + F_AddBracket(object.name);
}

QString F_AddBracketList(const QStringList& columns) {
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& column : columns) quoted << F_AddBracket(column);
    return quoted.join(QStringLiteral(", "));
}

// The only place that puts apostrophes around a text.
QString F_QuoteText(const QString& strText, TextLiteral kind) {
    QString inner = strText;
    // For example O'Neil becomes 'O''Neil', or N'O''Neil' for a Unicode literal.
    inner.replace(u'\'', QStringLiteral("''"));
    return (kind == TextLiteral::Unicode ? QStringLiteral("N'") : QStringLiteral("'")) + inner + u'\'';
}

QString F_CommentText(const QString& strText) {
    QString text = strText;
    // Repeated, since breaking one pair can leave another ("*/*/").
    while (text.contains(QStringLiteral("*/")) || text.contains(QStringLiteral("/*"))) {
        text.replace(QStringLiteral("*/"), QStringLiteral("* /"));
        text.replace(QStringLiteral("/*"), QStringLiteral("/ *"));
    }
    return text;
}

ObjectName F_ParseTypedName(const QString& strTyped) {
    // parts starts with one empty entry so that text before any dot builds the first part. It
    // grows to two entries at the first dot outside delimiters; later dots become part of the
    // name.
    QStringList parts{QString()};
    QChar closer;  // the delimiter being read, null outside one
    for (qsizetype i = 0; i < strTyped.size(); ++i) {
        const QChar ch = strTyped.at(i);
        if (!closer.isNull()) {
            if (ch == closer) {
                // Inside a delimited part, a doubled closer adds one closer and skips the second,
                // while a single closer ends the part. So "[na]]me]" yields na]me, and text after
                // the closer keeps adding to the same part.
                if (i + 1 < strTyped.size() && strTyped.at(i + 1) == closer) {
                    parts.last() += ch;
                    ++i;
                } else {
                    closer = QChar();
                }
            } else {
                parts.last() += ch;
            }
        } else if (ch == u'[') {
            closer = u']';
        } else if (ch == u'"') {
            closer = u'"';
        } else if (ch == u'.' && parts.size() == 1) {
            parts << QString();
        } else {
            parts.last() += ch;
        }
    }
    // With no dot, the whole text is the name and the owner is empty. "dbo.t" gives owner dbo and
    // name t, and "." gives two empty parts.
    if (parts.size() == 1) return {QString(), parts[0]};
    return {parts[0], parts[1]};
}

QString F_NormalizeMark(const QString& strText, int intMode) {
    // The text is trimmed first, so " NOT NULL " in mode 0 also gives ×.
    const QString text = trimSpaces(strText);
    if (intMode == 0) {
        return (text == QStringLiteral("NOT NULL") || text == QStringLiteral("×")) ? QStringLiteral("×") : QString();
    }
    if (intMode == 1) {
        return (text == QStringLiteral("UNIQUE") || text == QStringLiteral("○")) ? QStringLiteral("○") : QString();
    }
    return QString();
}
