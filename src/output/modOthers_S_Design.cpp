/*
 * Builds the design documents of a table's columns from gColumns, with a quoted heading line and
 * one line of ten cells per column, and writes text files without trailing blank lines. It also
 * splits a typed WHERE text into condition and ORDER BY, which the output query and the count
 * query each build on, the count dropping the order.
 */
#include "output/modOthers_S_Design.h"

#include "basics/clsText.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"
#include "catalogue/modTypeTable.h"
#include "data/modMaster_S_Where.h"

#include <QRegularExpression>

QStringList F_DesignHeadings() {
    return {QStringLiteral("No"),   QStringLiteral("カラム名"), QStringLiteral("データ型"), QStringLiteral("桁数"),
            QStringLiteral("小数"), QStringLiteral("主キー"),   QStringLiteral("NULL"),     QStringLiteral("初期値"),
            QStringLiteral("一意"), QStringLiteral("外部参照")};
}

// Reads gColumns, so the model must be loaded first; intIndex counts from 0 while the No cell
// counts from 1. A scale of 0 and a nullable column give empty cells, and a NOT NULL column gives
// ×.
QStringList F_DesignCells(int intIndex) {
    const typColumn& c = gColumns.at(size_t(intIndex));
    return {QString::number(intIndex + 1),
            c.strName,
            F_GetTypeName(c.intAdoType),
            QString::number(c.lngSize),
            c.intScale != 0 ? QString::number(c.intScale) : QString(),
            c.blnPrimaryKey ? QStringLiteral("○") : QString(),
            c.blnNullable ? QString() : QStringLiteral("×"),
            c.strDefault,
            c.strUniqueNo,
            c.strReference};
}

namespace {

// Inner quotes are doubled, so a"b becomes "a""b".
QString quoted(QString text) {
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString F_DesignDocument(bool blnHeader, QChar chrSep) {
    QString text;
    if (blnHeader) {
        QStringList line;
        for (const QString& h : F_DesignHeadings()) line << quoted(h);
        text += line.join(chrSep) + QStringLiteral("\r\n");
    }
    // Runs from 0 to gintColumnMax, so a max of -1 gives the heading line alone.
    for (int i = 0; i <= gintColumnMax; ++i) {
        const QStringList cells = F_DesignCells(i);
        QStringList line;
        for (int k = 0; k < cells.size(); ++k) {
            // Scale, key and NULL marks stay empty without quotes; the texts are quoted even when empty.
            const bool optional = k == 4 || k == 5 || k == 6;
            line << (optional && cells[k].isEmpty() ? QString() : quoted(cells[k]));
        }
        text += line.join(chrSep) + QStringLiteral("\r\n");
    }
    // The closing CR LF leaves a blank line after the last row.
    return text + QStringLiteral("\r\n");
}

MaybeFailure F_FinishTextFile(const QString& strPath, const QString& strText, TextEncoding encoding) {
    QString text = strText;
    while (text.endsWith(QStringLiteral("\r\n\r\n"))) text.chop(2);
    return clsText().F_WriteText(strPath, text, 0, false, encoding);
}

OutputWhere F_SplitOutputWhere(const QString& strWhere) {
    // Typed, pasted or handed over, a line may end in CR LF, LF or CR alone.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = strWhere.split(lineEnd);
    for (QString& line : lines) line = line.trimmed();
    // The lines are joined with spaces so that an ORDER BY split over lines is still found.
    const QString oneLine = lines.join(QLatin1Char(' ')).trimmed();
    OutputWhere where;
    // Everything from ORDER BY on is the order: "a = 1\r\nORDER BY b" gives the condition "a = 1"
    // and the order "ORDER BY b".
    const qsizetype pos = F_FindSqlKeyword(oneLine, QStringLiteral("ORDER BY"));
    if (pos < 0) {
        where.strCondition = oneLine;
    } else {
        where.strCondition = oneLine.left(pos).trimmed();
        where.strOrder = oneLine.mid(pos).trimmed();
    }
    return where;
}

QString F_OutputQuery(const ObjectName& table, const QString& strWhere, const QString& strPKColumns) {
    const OutputWhere where = F_SplitOutputWhere(strWhere);
    QString sql = QStringLiteral("SELECT * FROM ") + F_AddOwnerBracket(table);
    if (!where.strCondition.isEmpty()) sql += QStringLiteral(" WHERE ") + where.strCondition;
    // A typed ORDER BY wins; the key columns order the rows only when none was typed.
    if (!where.strOrder.isEmpty())
        sql += QLatin1Char(' ') + where.strOrder;
    else if (!strPKColumns.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + strPKColumns;
    return sql;
}

QString F_OutputCountQuery(const ObjectName& table, const QString& strWhere) {
    const OutputWhere where = F_SplitOutputWhere(strWhere);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + F_AddOwnerBracket(table);
    if (!where.strCondition.isEmpty()) sql += QStringLiteral(" WHERE ") + where.strCondition;
    return sql;
}
