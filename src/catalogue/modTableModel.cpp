/*
 * Holds the global model of the current table or view and derives its key lists and column
 * markings from the constraint array. After S_ClearTableInfo, callers fill gColumns and
 * gConstraints and set the two Max counts; S_MakePKList, S_MakePKColumns and S_ApplyConstraints
 * then read only indexes 0 through those counts. The two setters keep the list form and the
 * joined-text form of a key in step.
 */
#include "catalogue/modTableModel.h"

#include "basics/modIdentifiers.h"

#include <QStringList>

// One element with a count of -1 is the empty state that S_ClearTableInfo restores.
std::vector<typColumn> gColumns(1);
short gintColumnMax = -1;
std::vector<typConstraint> gConstraints(1);
short gintConstraintMax = -1;
QString gstrPKList;
QString gstrPKColumns;
QString gstrTableComment;
QString gstrViewSource;
bool gblnIsTable = false;

namespace {

const QString kPKMark = QStringLiteral("...");

}  // namespace

void S_SetConstraintColumns(typConstraint& constraint, const QStringList& columns) {
    constraint.columns = columns;
    constraint.strColumns = columns.join(QStringLiteral(", "));
}

void S_SetReferenceTarget(typConstraint& constraint, const QString& strTable, const QStringList& columns) {
    constraint.strRefTable = strTable;
    constraint.refColumns = columns;
    constraint.strRefTarget = strTable + u'(' + columns.join(QStringLiteral(", ")) + u')';
}

void S_ClearTableInfo() {
    gintColumnMax = -1;
    gintConstraintMax = -1;
    gstrPKList.clear();
    gstrViewSource.clear();
    gstrPKColumns.clear();
    gstrTableComment.clear();
    gColumns.assign(1, typColumn{});
    gConstraints.assign(1, typConstraint{});
}

void S_MakePKList() {
    // From the names as held, so that a key column with a space or a comma is still found.
    QStringList columns;
    for (int i = 0; i <= gintConstraintMax; ++i) {
        if (gConstraints[size_t(i)].strKind == QStringLiteral("P")) {
            columns = gConstraints[size_t(i)].columns;
            break;
        }
    }
    // Each key name ends up between two marks, so with key columns A and B the list is
    // "...A...B...", and with no "P" constraint the empty list gives "......".
    gstrPKList = kPKMark + columns.join(kPKMark) + kPKMark;
}

void S_MakePKColumns() {
    QStringList keys;
    for (int i = 0; i <= gintColumnMax; ++i) {
        if (gColumns[size_t(i)].blnPrimaryKey) keys << F_AddBracket(gColumns[size_t(i)].strName);
    }
    gstrPKColumns = keys.join(QStringLiteral(", "));
}

void S_ApplyConstraints() {
    // UNIQUE constraints are numbered from 1 in array order, and the number advances only when a
    // constraint matched a column, so the numbers have no gaps.
    int intUnique = 1;
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const typConstraint& constraint = gConstraints[size_t(i)];
        // A constraint with no column list is skipped whatever its kind.
        if (constraint.columns.isEmpty()) continue;
        if (constraint.strKind == QStringLiteral("R")) {
            const QString& table = constraint.strRefTable;
            for (const QString& part : constraint.columns) {
                for (int c = 0; c <= gintColumnMax; ++c) {
                    // Names are compared exactly; a column in two foreign keys keeps the table of
                    // the later one in the array.
                    if (gColumns[size_t(c)].strName == part) {
                        gColumns[size_t(c)].strReference = table;
                        break;
                    }
                }
            }
        } else if (constraint.strKind == QStringLiteral("U")) {
            bool blnMatched = false;
            const QStringList& parts = constraint.columns;
            for (int c = 0; c <= gintColumnMax; ++c) {
                // A column in two UNIQUE constraints keeps the later constraint's number.
                if (parts.contains(gColumns[size_t(c)].strName)) {
                    gColumns[size_t(c)].strUniqueNo = QString::number(intUnique);
                    blnMatched = true;
                }
            }
            if (blnMatched) ++intUnique;
        }
    }
}
