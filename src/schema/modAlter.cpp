/*
 * Builds and applies the alteration screen's rows. F_AlterRows fills them from the loaded table
 * model, F_AlterRowFromLine turns a column definition line into a row marked for addition, and
 * F_AlterRowLine writes one back. Column and constraint changes become ALTER TABLE texts on the
 * owner-qualified table. F_CheckAlterMarks decides whether the marks may be applied, and
 * F_ApplyAlterMarks hands each statement to the caller's run function, updating the rows as each
 * one succeeds.
 */
#include "schema/modAlter.h"

#include "basics/clsString.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"
#include "catalogue/modTypeTable.h"
#include "schema/modColumnDef.h"

#include <QStringList>

std::vector<typAlterRow> F_AlterRows() {
    std::vector<typAlterRow> rows;
    // The bound is inclusive because gintColumnMax is used as the last index of gColumns, not as a
    // count.
    for (int i = 0; i <= gintColumnMax; ++i) {
        const typColumn& column = gColumns[i];
        QString size = QString::number(column.lngSize);
        // A size of 10 with scale 2 reads "10,2"; a scale of 0 leaves just "10".
        if (column.intScale != 0) size += QLatin1Char(',') + QString::number(column.intScale);
        // Existing columns carry no mark. A primary key shows kMarkUnique in the key column, a
        // column that does not allow NULL shows kMarkNotNull, and a non-empty strUniqueNo shows
        // kMarkUnique.
        rows.push_back({QString(), column.strName, F_ColumnTypeName(column), size,
                        column.blnPrimaryKey ? kMarkUnique : QString(), column.blnNullable ? QString() : kMarkNotNull,
                        column.strDefault, column.strUniqueNo.isEmpty() ? QString() : kMarkUnique,
                        column.strReference});
    }
    return rows;
}

bool F_AlterRowFromLine(const QString& strLine, typAlterRow& row) {
    const QStringList fields = strLine.split(QLatin1Char('\t'));
    // A trailing TAB makes a seventh field, so such a line is refused too.
    if (fields.size() != 6) return false;
    // Line fields 0 to 5 go to row columns 1, 2, 3, 5, 6 and 7; the key and reference columns stay
    // empty. The two mark fields pass through F_NormalizeMark instead of trimSpaces.
    row = {kMarkAdd,  trimSpaces(fields[0]),         trimSpaces(fields[1]), trimSpaces(fields[2]),
           QString(), F_NormalizeMark(fields[3], 0), trimSpaces(fields[4]), F_NormalizeMark(fields[5], 1),
           QString()};
    return true;
}

bool F_HasAlterName(const std::vector<typAlterRow>& rows, const QString& strName, int intExcept) {
    const QString name = trimSpaces(strName);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (i != intExcept && trimSpaces(rows[i][1]).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString F_AlterRowLine(const typAlterRow& row) {
    // Writes the columns that F_AlterRowFromLine reads, in the same order, so a row survives the
    // round trip.
    return QStringList{row[1], row[2], row[3], row[5], row[6], row[7]}.join(QLatin1Char('\t'));
}

std::vector<QString> F_ConstraintLines() {
    std::vector<QString> lines;
    const clsString text;
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const typConstraint& constraint = gConstraints[i];
        // The name is filled by clsString::F_AddSpace to 30 before the columns field.
        lines.push_back(constraint.strKind + QLatin1Char('\t') + text.F_AddSpace(constraint.strName, 30, false) +
                        QLatin1Char('\t') + constraint.strColumns);
    }
    return lines;
}

QString F_DropColumnSQL(const ObjectName& table, const QString& strColumn) {
    return QStringLiteral("ALTER TABLE ") + F_AddOwnerBracket(table) + QStringLiteral(" DROP COLUMN ") +
           F_AddBracket(strColumn);
}

QString F_AddColumnSQL(const ObjectName& table, const typAlterRow& row) {
    // The ADD text is the name, the type and F_SizeSuffix, then DEFAULT, NOT NULL and UNIQUE in
    // that order. For example, "int" with size "4" gets no size, and an nvarchar default of 'x'
    // becomes N'x' through F_DefaultText.
    QString column = F_AddBracket(row[1]) + QLatin1Char(' ') + row[2] + F_SizeSuffix(row[2], row[3]);
    if (!row[6].isEmpty()) column += QStringLiteral(" DEFAULT ") + F_DefaultText(row[2], row[6]);
    if (row[5] == kMarkNotNull) column += QStringLiteral(" NOT NULL");
    if (row[7] == kMarkUnique) column += QStringLiteral(" UNIQUE");
    return QStringLiteral("ALTER TABLE ") + F_AddOwnerBracket(table) + QStringLiteral(" ADD ") + column;
}

QString F_DropConstraintSQL(const ObjectName& table, const QString& strConstraint, bool blnCascade) {
    return QStringLiteral("ALTER TABLE ") + F_AddOwnerBracket(table) + QStringLiteral(" DROP CONSTRAINT ") +
           F_AddBracket(strConstraint) + (blnCascade ? QStringLiteral(" CASCADE") : QString());
}

MaybeFailure F_CheckAlterMarks(const std::vector<typAlterRow>& rows) {
    int adds = 0;
    int drops = 0;
    for (const typAlterRow& row : rows) {
        // A row with neither mark counts toward nothing.
        if (row[0] == kMarkAdd) ++adds;
        if (row[0] == kMarkDrop) ++drops;
    }
    if (adds + drops == 0) return Failure{0, QStringLiteral("追加・または削除するカラムがありません！")};
    // Even when other rows are marked for addition, marking every existing row for dropping is
    // refused.
    if (drops == static_cast<int>(rows.size()))
        return Failure{0, QStringLiteral("全カラムを削除することはできません！")};
    for (const typAlterRow& row : rows) {
        if (row[0] != kMarkAdd) continue;
        // Only added rows are checked, passing their six definition fields in column-line order;
        // the first refusal is returned.
        if (MaybeFailure refusal = F_CheckColumnRow({row[1], row[2], row[3], row[5], row[6], row[7]})) return refusal;
    }
    return std::nullopt;
}

bool F_ApplyAlterMarks(std::vector<typAlterRow>& rows, const ObjectName& table,
                       const std::function<bool(const QString&)>& run) {
    bool blnAll = true;
    // Drops run from the last index up, so erasing row i leaves the indexes of the rows still to
    // visit (all below i) unchanged.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (rows[i][0] != kMarkDrop) continue;
        if (!run(F_DropColumnSQL(table, rows[i][1]))) {
            blnAll = false;
            // This leaves only the drop loop: the additions below still run, but the result stays
            // false.
            break;
        }
        rows.erase(rows.begin() + i);
    }
    for (typAlterRow& row : rows) {
        if (row[0] != kMarkAdd) continue;
        if (!run(F_AddColumnSQL(table, row))) {
            blnAll = false;
            break;
        }
        // Clearing the mark means a second apply does not add the column again.
        row[0].clear();
    }
    return blnAll;
}
