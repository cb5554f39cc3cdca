/*
 * Rebuilds CREATE statements from the shared table model: columns from gColumns and constraints
 * from gConstraints, each indexed up to its Max value inclusive, become an aligned CREATE TABLE
 * text, and index keys become a CREATE INDEX line. F_CreateTableSQL can reread the defaults first,
 * and when the model holds no columns shows an error box and returns a comment in place of the
 * statement. The view statement is taken from gstrViewSource as it was last read.
 */
#include "schema/modOutPut.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "services/modNotice.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct ColumnText {
    QString name;
    QString type;  // type name and size suffix
    QString defaultClause;
    QString nullClause;
};

QString sizeSuffix(const typColumn& column, const QString& strType) {
    static const QStringList sized{QStringLiteral("char"),     QStringLiteral("nchar"), QStringLiteral("varchar"),
                                   QStringLiteral("nvarchar"), QStringLiteral("float"), QStringLiteral("binary"),
                                   QStringLiteral("varbinary")};
    // The type is lower-cased before the lookup, so a stored "Char" or "NVARCHAR" still gets its
    // size.
    const QString type = strType.toLower();
    if (sized.contains(type)) return QStringLiteral("(%1)").arg(column.lngSize);
    if (type == QStringLiteral("decimal") || type == QStringLiteral("numeric")) {
        // Scale 0 is left out: size 10 with scale 0 gives (10), with scale 2 gives (10, 2).
        if (column.intScale == 0) return QStringLiteral("(%1)").arg(column.lngSize);
        return QStringLiteral("(%1, %2)").arg(column.lngSize).arg(column.intScale);
    }
    return {};
}

ColumnText columnText(const typColumn& column) {
    ColumnText text;
    text.name = F_AddBracket(column.strName);
    const QString type = F_ColumnTypeName(column);
    text.type = type + sizeSuffix(column, type);
    if (!column.blnNullable)
        text.nullClause = column.blnIdentity ? QStringLiteral("IDENTITY NOT NULL ") : QStringLiteral("NOT NULL ");
    if (!column.strDefault.isEmpty())
        text.defaultClause = QStringLiteral("DEFAULT ") + column.strDefault + QLatin1Char(' ');
    return text;
}

// The server keeps a condition in its own parentheses, "([A]>(0))"; anything
// else gets a pair, as CHECK needs one around the whole condition.
QString parenthesised(const QString& strCondition) {
    int depth = 0;
    bool inText = false;
    for (qsizetype i = 0; i < strCondition.size(); ++i) {
        const QChar ch = strCondition.at(i);
        // Parentheses inside quoted text are skipped; a doubled apostrophe toggles twice and
        // leaves the state as it was.
        if (ch == QLatin1Char('\'')) inText = !inText;
        if (inText) continue;
        if (ch == QLatin1Char('(')) ++depth;
        // A group closing before the end means the outer parentheses do not enclose the whole
        // condition: "(A)>(B)" breaks here and becomes "((A)>(B))".
        if (ch == QLatin1Char(')') && --depth == 0 && i + 1 < strCondition.size()) break;
        // Reached when the last character closes the group the first one opened, as in
        // "([A]>(0))", which is returned unchanged.
        if (ch == QLatin1Char(')') && depth == 0 && i + 1 == strCondition.size() &&
            strCondition.startsWith(QLatin1Char('(')))
            return strCondition;
    }
    return QLatin1Char('(') + strCondition + QLatin1Char(')');
}

QString constraintLine(const typConstraint& constraint) {
    // Kinds P, U, R and C give primary key, unique, foreign key and check lines; any other kind
    // returns empty text, which the caller skips.
    const QString head = QStringLiteral("CONSTRAINT ") + F_AddBracket(constraint.strName) + QLatin1Char(' ');
    if (constraint.strKind == QStringLiteral("P"))
        return head + QStringLiteral("PRIMARY KEY (") + F_AddBracketList(constraint.columns) + QLatin1Char(')');
    if (constraint.strKind == QStringLiteral("U"))
        return head + QStringLiteral("UNIQUE (") + F_AddBracketList(constraint.columns) + QLatin1Char(')');
    // A foreign key whose target could not be read has no line either.
    if (constraint.strKind == QStringLiteral("R") && !constraint.strRefTable.isEmpty()) {
        QString line = head + QStringLiteral("FOREIGN KEY (") + F_AddBracketList(constraint.columns) +
                       QStringLiteral(") REFERENCES ") + F_BracketRefTarget(constraint);
        // Only a CASCADE rule is written; any other rule value adds nothing to the line.
        if (constraint.strDeleteRule == QStringLiteral("CASCADE")) line += QStringLiteral(" ON DELETE CASCADE");
        if (constraint.strUpdateRule == QStringLiteral("CASCADE")) line += QStringLiteral(" ON UPDATE CASCADE");
        return line;
    }
    // A check whose condition could not be read has no line.
    if (constraint.strKind == QStringLiteral("C") && !constraint.strCheckText.isEmpty())
        return head + QStringLiteral("CHECK ") + parenthesised(constraint.strCheckText);
    return {};
}

void chopTrailingSpaces(QString& text) {
    // Runs on the whole growing statement, but only the current line's padding and trailing clause
    // spaces can be at its end.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
}

}  // namespace

QString F_BracketRefTarget(const typConstraint& constraint) {
    if (constraint.strRefTable.isEmpty()) return {};
    return F_AddBracket(constraint.strRefTable) + u'(' + F_AddBracketList(constraint.refColumns) + u')';
}

QString F_CreateIndexText(const ObjectName& index, bool blnUnique, const ObjectName& table, const typIndexKeys& keys) {
    // No key columns gives empty text instead of a statement.
    if (keys.keys.isEmpty()) return {};
    return QStringLiteral("CREATE ") + (blnUnique ? QStringLiteral("UNIQUE ") : QString()) +
           (keys.blnClustered ? QStringLiteral("CLUSTERED ") : QString()) + QStringLiteral("INDEX ") +
           F_AddBracket(index.name) + kCrLf + QStringLiteral("ON ") + F_AddOwnerBracket(table) + QLatin1Char('(') +
           keys.keys.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString F_CreateTableFailure(const ObjectName& object) {
    return QStringLiteral("/* ") + F_CommentText(object.F_Display()) +
           QStringLiteral("の CREATE TABLE SQL 文の取得に失敗 */") + kCrLf;
}

QString F_CreateViewFailure(const ObjectName& object) {
    return QStringLiteral("/* ") + F_CommentText(object.F_Display()) +
           QStringLiteral("の CREATE VIEW SQL 文の取得に失敗 */") + kCrLf;
}

QString F_CreateTableText(const ObjectName& object) {
    // -1 means the model holds no columns; this empty result is what F_CreateTableSQL tests for.
    if (gintColumnMax < 0) return {};
    std::vector<ColumnText> columns;
    int nameWidth = 0;
    int typeWidth = 0;
    for (int i = 0; i <= gintColumnMax; ++i) {
        // Widths are taken over every column before any line is written, so all lines pad to the
        // widest name and type plus one byte.
        columns.push_back(columnText(gColumns[size_t(i)]));
        nameWidth = std::max(nameWidth, cp932ByteLength(columns.back().name));
        typeWidth = std::max(typeWidth, cp932ByteLength(columns.back().type));
    }
    ++nameWidth;
    ++typeWidth;

    const clsString text;
    QString sql = QStringLiteral("CREATE TABLE ") + F_AddOwnerBracket(object) + kCrLf + QLatin1Char('(');
    for (size_t i = 0; i < columns.size(); ++i) {
        // Lines after the first start with one space, matching the "(" before the first line, so
        // the columns line up.
        if (i != 0) sql += QLatin1Char(' ');
        sql += text.F_AddSpace(columns[i].name, nameWidth, false) + text.F_AddSpace(columns[i].type, typeWidth, false) +
               columns[i].defaultClause + columns[i].nullClause;
        // Removes the padding left when a column has no DEFAULT or NULL clause, and the space
        // after its last clause.
        chopTrailingSpaces(sql);
        if (i + 1 < columns.size()) sql += QLatin1Char(',') + kCrLf;
    }
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const QString line = constraintLine(gConstraints[size_t(i)]);
        // A constraint whose line is empty, such as a foreign key with no read target, is left out
        // together with its comma.
        if (!line.isEmpty()) sql += QLatin1Char(',') + kCrLf + QLatin1Char(' ') + line;
    }
    // Unlike F_CreateTBLText, this text ends with ");" and a blank line.
    return sql + QStringLiteral(");") + kCrLf + kCrLf;
}

QString F_CreateTableSQL(const ObjectName& object, bool blnReadDefaults) {
    // With blnReadDefaults the defaults are read into the model again before the text is built
    // from it.
    if (blnReadDefaults) S_GetDefaults(object);
    const QString sql = F_CreateTableText(object);
    if (sql.isEmpty()) {
        S_Notice(NoticeBox::ErrorAlways, {9, QStringLiteral("テーブルのカラム情報がありません。")});
        return F_CreateTableFailure(object);
    }
    return sql;
}

QString F_CreateViewSQL(const ObjectName& object) {
    // A source holding only whitespace counts as missing and gives the failure comment.
    if (gstrViewSource.trimmed().isEmpty()) return F_CreateViewFailure(object);
    return gstrViewSource + QLatin1Char(';');
}
