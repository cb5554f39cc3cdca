/*
 * Builds the statements and display texts for object operations from name values and list cells.
 * DROP, TRUNCATE, ALTER and sp_rename statements get their quoting from the identifier helpers.
 * The information texts join fixed labels and cell values with CR LF. F_FindObject searches the
 * list's names round from the selected row, and F_ObjectListText joins those names for saving.
 */
#include "browser/modObjectOps.h"

#include "basics/clsString.h"
#include "basics/modIdentifiers.h"
#include "schema/modOutPut.h"

namespace {

// CR LF ends every line of the information texts and of the saved list.
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString F_ItemName(int intKind, const QString& strColumn0, const QString& strColumn1) {
    return trimSpaces(intKind == ObjectKind::Constraint ? strColumn1 : strColumn0);
}

QString F_TruncateSQL(const ObjectName& table) { return QStringLiteral("TRUNCATE TABLE ") + F_AddOwnerBracket(table); }

QString F_DropSQL(const ObjectName& object, const QString& strType) {
    // The comparison is exact and case-sensitive, so "table" or "PROCEDURE" returns "".
    QString keyword;
    if (strType == QLatin1String("TABLE"))
        keyword = QStringLiteral("DROP TABLE ");
    else if (strType == QLatin1String("VIEW"))
        keyword = QStringLiteral("DROP VIEW ");
    else if (strType == QLatin1String("PROCE"))
        keyword = QStringLiteral("DROP PROCEDURE ");
    else if (strType == QLatin1String("FUNCT"))
        keyword = QStringLiteral("DROP FUNCTION ");
    else if (strType == QLatin1String("TRRIG"))
        keyword = QStringLiteral("DROP TRIGGER ");
    else
        return QString();
    return keyword + F_AddOwnerBracket(object);
}

QString F_DropIndexSQL(const ObjectName& index, const ObjectName& table) {
    // index.owner is never read; the owner comes from table alone.
    return QStringLiteral("DROP INDEX ") + F_AddOwnerBracket(table) + u'.' + F_AddBracket(index.name);
}

QString F_DropConstraintSQL(const ObjectName& constraint, const ObjectName& table) {
    return QStringLiteral("ALTER TABLE ") + F_AddOwnerBracket(table) + QStringLiteral(" DROP CONSTRAINT ") +
           F_AddBracket(constraint.name);
}

QString F_RenameSQL(const ObjectName& object, const QString& strNewName) {
    // The old name is bracketed with its owner first, and that whole text is quoted as one
    // literal.
    return QStringLiteral("EXEC sp_rename @objname = ") + F_QuoteText(F_AddOwnerBracket(object), TextLiteral::Unicode) +
           QStringLiteral(", @newname = ") + F_QuoteText(strNewName, TextLiteral::Unicode);
}

QString F_RenamedName(const QString& strNewName) { return strNewName; }

bool F_MayRename(const ObjectName& object, const QString& strDefaultOwner) {
    // Upper-casing both sides makes dbo and DBO match; two empty owners also match.
    return object.owner.toUpper() == strDefaultOwner.toUpper();
}

QString F_ConstraintKindText(const QString& strKindLabel) {
    if (strKindLabel == QLatin1String("PK")) return QStringLiteral("プリイマリーキー制約");
    if (strKindLabel == QLatin1String("FK")) return QStringLiteral("外部参照制約");
    if (strKindLabel == QLatin1String("CK")) return QStringLiteral("チェック制約");
    if (strKindLabel == QLatin1String("UQ")) return QStringLiteral("一意制約");
    // Any other label, including "", leaves the kind line of the constraint text blank.
    return QString();
}

QString F_IndexInfoText(const QString& strColumn0, const QString& strColumn1, const QString& strColumn2,
                        const QString& strColumn3, const QString& strColumns) {
    // Full-width spaces pad each label to the same width so the values line up. Every line, the
    // last included, ends in CR LF.
    return QStringLiteral("インデックス名　　　") + strColumn0 + kCrLf + QStringLiteral("ユニーク　　　　　　") +
           strColumn1 + kCrLf + QStringLiteral("インデックス種類　　") + strColumn2 + kCrLf +
           QStringLiteral("テーブル　　　　　　") + strColumn3 + kCrLf + QStringLiteral("カラム　　　　　　　") +
           strColumns + kCrLf;
}

QString F_ConstraintInfoText(const QString& strKindLabel, const QString& strConstraint, const QString& strTable,
                             const QString& strColumns) {
    // Unlike the index text, this one has no CR LF after the columns.
    return QStringLiteral("制約名称　　") + strConstraint + kCrLf + QStringLiteral("制約種類　　") +
           F_ConstraintKindText(strKindLabel) + kCrLf + QStringLiteral("テーブル　　") + strTable + kCrLf +
           QStringLiteral("カラム　　　") + strColumns;
}

QString F_IndexCreateSQL(const ObjectName& index, const QString& strKeyLabel, const ObjectName& table,
                         const typIndexKeys& keys) {
    // Only a label ending in UQ marks the index as unique. An empty text is a heap and is returned
    // without ";".
    const QString text = F_CreateIndexText(index, strKeyLabel.endsWith(QLatin1String("UQ")), table, keys);
    return text.isEmpty() ? text : text + QLatin1Char(';');
}

int F_FindObject(const QStringList& names, int intSelected, const QString& strFind) {
    const QString wanted = strFind.toUpper();
    const int count = int(names.size());
    // Any out-of-range selection, an empty list included, takes this branch, so the modulo below
    // never divides by zero.
    if (intSelected < 0 || intSelected >= count) {
        for (int i = 0; i < count; ++i)
            if (names[i].toUpper().contains(wanted)) return i;
        return -1;
    }
    // step runs up to count, so the selected item itself is checked last. With names {A, B, AB},
    // selection 2 and "b", step 1 gives A (no match) and step 2 gives B, so 1 is returned. An
    // empty strFind matches the very next item.
    for (int step = 1; step <= count; ++step) {
        const int i = (intSelected + step) % count;
        if (names[i].toUpper().contains(wanted)) return i;
    }
    return -1;
}

QString F_ObjectListText(const QStringList& names) {
    QString text;
    // An empty list gives "".
    for (const QString& name : names) text += name + kCrLf;
    return text;
}
