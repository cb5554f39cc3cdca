#include "catalogue/modTableModel.h"

#include <QStringList>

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

QStringList columnParts(const QString& strColumns) {
    QStringList parts = strColumns.split(QLatin1Char(','));
    for (QString& part : parts) part = part.trimmed();
    return parts;
}

}  // namespace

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
    QString columns;
    for (int i = 0; i <= gintConstraintMax; ++i) {
        if (gConstraints[size_t(i)].strKind == QStringLiteral("P")) {
            columns = gConstraints[size_t(i)].strColumns;
            break;
        }
    }
    columns.remove(QLatin1Char(' '));
    columns.replace(QLatin1Char(','), kPKMark);
    gstrPKList = kPKMark + columns + kPKMark;
}

void S_MakePKColumns() {
    QStringList keys;
    for (int i = 0; i <= gintColumnMax; ++i) {
        if (gColumns[size_t(i)].blnPrimaryKey)
            keys << QLatin1Char('[') + gColumns[size_t(i)].strName + QLatin1Char(']');
    }
    gstrPKColumns = keys.join(QStringLiteral(", "));
}

void S_ApplyConstraints() {
    int intUnique = 1;
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const typConstraint& constraint = gConstraints[size_t(i)];
        if (constraint.strColumns.isEmpty()) continue;
        if (constraint.strKind == QStringLiteral("R")) {
            const qsizetype paren = constraint.strRefTarget.indexOf(QLatin1Char('('));
            const QString table = paren < 0 ? QString() : constraint.strRefTarget.left(paren);
            for (const QString& part : columnParts(constraint.strColumns)) {
                for (int c = 0; c <= gintColumnMax; ++c) {
                    if (gColumns[size_t(c)].strName == part) {
                        gColumns[size_t(c)].strReference = table;
                        break;
                    }
                }
            }
        } else if (constraint.strKind == QStringLiteral("U")) {
            bool blnMatched = false;
            const QStringList parts = columnParts(constraint.strColumns);
            for (int c = 0; c <= gintColumnMax; ++c) {
                if (parts.contains(gColumns[size_t(c)].strName)) {
                    gColumns[size_t(c)].strUniqueNo = QString::number(intUnique);
                    blnMatched = true;
                }
            }
            if (blnMatched) ++intUnique;
        }
    }
}
