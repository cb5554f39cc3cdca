/*
 * Builds tab-separated dictionary lines from column definitions, and appends those of the loaded
 * model that the dictionary file does not yet hold.
 */
#include "dictionary/modDicColumns.h"

#include "catalogue/modTableModel.h"
#include "catalogue/modTypeTable.h"

#include <QStringList>

QString F_ColumnDicLine(const typColumn& column) {
    const QString type = F_ColumnTypeName(column);
    QString size = QString::number(column.lngSize);
    // For decimal the size carries precision and scale: size 10 with scale 2 gives 10,2.
    if (type == QStringLiteral("decimal")) size += QLatin1Char(',') + QString::number(column.intScale);
    return QStringList{column.strName,    type,     size, column.blnNullable ? QString() : QStringLiteral("×"),
                       column.strDefault, QString()}
        .join(QLatin1Char('\t'));
}

Outcome<DicAppend> F_AppendModelColumns(const QString& strPath) {
    QStringList names;
    QStringList lines;
    // When gintColumnMax is -1 nothing is collected, and F_AppendDicBlock reports Known.
    for (int i = 0; i <= gintColumnMax; ++i) {
        names << gColumns[i].strName;
        lines << F_ColumnDicLine(gColumns[i]);
    }
    return F_AppendDicBlock(strPath, names, lines);
}
