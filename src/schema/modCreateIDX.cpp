/*
 * Builds the index screen's column lines, each a three-character direction prefix followed by the
 * column name, and turns the ticked lines into a CREATE INDEX statement. The toggle and the
 * statement both read only the first character of that prefix, so they rely on the layout
 * F_IndexColumnLine produces.
 */
#include "schema/modCreateIDX.h"

#include "basics/modIdentifiers.h"

namespace {
const QString kAscending = QStringLiteral("昇順　");
const QString kDescending = QStringLiteral("降順　");
}  // namespace

QString F_IndexColumnLine(const QString& strColumn, bool blnDescending) {
    return (blnDescending ? kDescending : kAscending) + strColumn;
}

QString F_ToggleIndexDirection(const QString& strLine) {
    if (strLine.isEmpty()) return strLine;
    QString line = strLine;
    // Only the first character changes: 昇順 becomes 降順, and a line starting with any other
    // character becomes 昇 at its front.
    line[0] = line.at(0) == u'昇' ? u'降' : u'昇';
    return line;
}

QString F_CreateIndexSQL(const QString& strIndexName, const ObjectName& object, const QStringList& tickedLines,
                         bool blnUnique) {
    QStringList keys;
    // mid(3) drops the three-character prefix, full-width space included; any line not starting
    // with 昇 is written as DESC.
    for (const QString& line : tickedLines)
        keys << F_AddBracket(line.mid(3)) + (line.startsWith(u'昇') ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return (blnUnique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) +
           F_AddBracket(strIndexName) + QStringLiteral("\r\nON ") + F_AddOwnerBracket(object) + u'(' +
           keys.join(QStringLiteral(", ")) + u')';
}
