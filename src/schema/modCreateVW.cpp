#include "schema/modCreateVW.h"

#include "core/modIdentifiers.h"

QString F_ViewObjectLine(const QString& strName, const QString& strAlias) {
    return strAlias.isEmpty() ? strName : strName + u'\t' + strAlias;
}

void S_SplitViewObjectLine(const QString& strLine, QString& strName, QString& strAlias) {
    const qsizetype tab = strLine.indexOf(u'\t');
    strName = tab < 0 ? strLine : strLine.left(tab);
    strAlias = tab < 0 ? QString() : strLine.mid(tab + 1);
}

QString F_ProposeViewSelect(const QStringList& checkedLines, const QStringList& columnLines) {
    QStringList objects;
    for (const QString& line : checkedLines) {
        QString name;
        QString alias;
        S_SplitViewObjectLine(line, name, alias);
        objects << (alias.isEmpty() ? F_AddBracket(name) : F_AddBracket(name) + u' ' + alias);
    }
    QString text = QStringLiteral("SELECT *\r\n  FROM ") + objects.join(QStringLiteral(", ")) + QStringLiteral("\r\n");
    text.replace(QStringLiteral(", "), QStringLiteral(",\r\n       "));
    text += QStringLiteral(" WHERE ");
    int conditions = 0;
    for (qsizetype i = 0; i < columnLines.size(); ++i) {
        const qsizetype dotI = columnLines[i].lastIndexOf(u'.');
        if (dotI < 0) continue;
        for (qsizetype j = i + 1; j < columnLines.size(); ++j) {
            const qsizetype dotJ = columnLines[j].lastIndexOf(u'.');
            if (dotJ < 0 || columnLines[i].mid(dotI + 1) != columnLines[j].mid(dotJ + 1)) continue;
            if (conditions++ > 0) text += QStringLiteral("   AND ");
            text += columnLines[i] + QStringLiteral(" = ") + columnLines[j] + QStringLiteral("\r\n");
        }
    }
    return text;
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
