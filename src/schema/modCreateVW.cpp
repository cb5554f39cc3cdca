/*
 * Builds the view creation screen's texts: the line shown for each source object, a proposed
 * SELECT that lists the chosen column lines with generated aliases for repeated names, WHERE
 * conditions joining column lines of equal column parts, the CREATE VIEW head and the paste
 * fragments. Column lines are read as QUALIFIER.COLUMN; a line without a dot is skipped both in
 * the select list and in the join search.
 */
#include "schema/modCreateVW.h"

#include "basics/modIdentifiers.h"

QString F_ViewObjectLine(const ViewSource& source) {
    // A tab separates name and alias; no alias gives the bare name.
    return source.alias.isEmpty() ? source.name : source.name + u'\t' + source.alias;
}

namespace {

// "[x]" -> "x"; any other text unchanged.
QString unbracketed(const QString& strPart) {
    if (strPart.size() >= 2 && strPart.startsWith(u'[') && strPart.endsWith(u']'))
        return strPart.mid(1, strPart.size() - 2);
    return strPart;
}

// The select list: every column line, a name met before given an alias made
// of its qualifier and name, so that the view never has two columns of one name.
QStringList selectList(const QStringList& columnLines) {
    QStringList items;
    QStringList taken;
    for (const QString& line : columnLines) {
        // The last dot is used, so the qualifier itself may contain dots; only the part after it
        // is the column.
        const qsizetype dot = line.lastIndexOf(u'.');
        if (dot < 0) continue;
        const QString column = unbracketed(line.mid(dot + 1));
        QString name = column;
        // Clashes ignore case. Example: [A].[ID], [B].[ID], [B].[ID] give ID, then B_ID, then
        // B_ID2, the counter starting at 2.
        if (taken.contains(name, Qt::CaseInsensitive)) {
            const QString base = unbracketed(line.left(dot)) + u'_' + column;
            name = base;
            for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n) name = base + QString::number(n);
        }
        taken << name;
        // A line whose column name is still free keeps its text unchanged; otherwise AS and the
        // bracketed alias follow it.
        items << (name == column ? line : line + QStringLiteral(" AS ") + F_AddBracket(name));
    }
    return items;
}

}  // namespace

QString F_ProposeViewSelect(const QList<ViewSource>& sources, const QStringList& columnLines) {
    QStringList objects;
    for (const ViewSource& source : sources)
        objects << (source.alias.isEmpty() ? F_AddBracket(source.name)
                                           : F_AddBracket(source.name) + u' ' + F_AddBracket(source.alias));
    const QString indent = QStringLiteral(",\r\n       ");
    QStringList items = selectList(columnLines);
    // With no usable column line the proposal selects *.
    if (items.isEmpty()) items << QStringLiteral("*");
    QString text = QStringLiteral("SELECT ") + items.join(indent) + QStringLiteral("\r\n  FROM ") +
                   objects.join(indent) + QStringLiteral("\r\n");
    QString conditions;
    // Every pair i < j whose text after the last dot is equal gives one condition, compared
    // exactly (case and brackets count), unlike the case-insensitive alias check; three lines of
    // one column give three conditions.
    for (qsizetype i = 0; i < columnLines.size(); ++i) {
        const qsizetype dotI = columnLines[i].lastIndexOf(u'.');
        if (dotI < 0) continue;
        for (qsizetype j = i + 1; j < columnLines.size(); ++j) {
            const qsizetype dotJ = columnLines[j].lastIndexOf(u'.');
            if (dotJ < 0 || columnLines[i].mid(dotI + 1) != columnLines[j].mid(dotJ + 1)) continue;
            // The first condition opens with WHERE, the later ones with AND aligned under it.
            conditions += (conditions.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral("   AND ")) +
                          columnLines[i] + QStringLiteral(" = ") + columnLines[j] + QStringLiteral("\r\n");
        }
    }
    return text + conditions;
}

QString F_CreateViewHead(const QString& strViewName) {
    return QStringLiteral("CREATE VIEW ") + F_AddBracket(strViewName) + QStringLiteral(" AS");
}

QStringList F_ViewPasteFragments() {
    return {QStringLiteral("下のテキストボックスにSQL構文を貼り付けます"),
            QStringLiteral("AND "),
            QStringLiteral("OR "),
            QStringLiteral("NOT "),
            QStringLiteral("IN "),
            QStringLiteral("LIKE '' "),
            QStringLiteral("BETWEEN [COLUMN1] AND [COLUMN2]"),
            QStringLiteral("IS NULL "),
            QStringLiteral("IS NOT NULL "),
            QStringLiteral("UNION"),
            QStringLiteral("GROUP BY "),
            QStringLiteral("HAVING "),
            QStringLiteral("ORDER BY "),
            QStringLiteral("WITH CHECK OPTION")};
}
