/*
 * Looks up single facts about one object by owner and name: its sysobjects id, the columns of an
 * index or foreign key, an index's keys with their direction, and stored source text. Each lookup
 * builds its SQL with the text builders and walks the rows with S_WalkQuery. The list lookups
 * catch a failure with F_TryCatalogue, show it in the error box and return an empty result, while
 * F_GetObjectID lets the error go to its caller. An object given without an owner is looked up
 * under gstrDefaultOwner.
 */
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_Walk.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "connection/AdoRecordset.h"
#include "services/modNotice.h"

#include <QStringList>

namespace {

const QString kSeparator = QStringLiteral(", ");

// One field of every row; none after the error box when the query fails.
QStringList columnNames(const QString& strSQL, const QString& strField) {
    // The failure check comes after the walk, so names already collected are thrown away and the
    // caller gets an empty list.
    QStringList names;
    const auto failure = F_TryCatalogue(
        [&] { S_WalkQuery(strSQL, [&](AdoRecordset& rs) { names << rs.Field(strField).Value().toString(); }); });
    if (failure) {
        S_Notice(NoticeBox::Error, *failure);
        return {};
    }
    return names;
}

}  // namespace

QString F_OwnerOrDefault(const ObjectName& object) { return object.owner.isEmpty() ? gstrDefaultOwner : object.owner; }

qint32 F_GetObjectID(const QString& strOwner, const QString& strName) {
    // 0 when no row comes back; the callers in this document treat 0 as a missing object. No catch
    // here, so a query error reaches the caller's own F_TryCatalogue.
    qint32 lngID = 0;
    bool blnFirst = true;
    S_WalkQuery(F_ObjectIDSQL(strOwner, strName), [&](AdoRecordset& rs) {
        if (!blnFirst) return;
        blnFirst = false;
        lngID = rs.Field(QStringLiteral("id")).Value().toInt();
    });
    return lngID;
}

QStringList F_GetIndexColumns(const QString& strOwner, const QString& strTable, const QString& strIndex) {
    return columnNames(F_IndexColumnsSQL(strOwner, strTable, strIndex), QStringLiteral("COLUMN_NAME"));
}

QStringList F_GetFKColumns(const QString& strOwner, const QString& strTable, const QString& strConstraint) {
    return columnNames(F_FKColumnsSQL(strOwner, strTable, strConstraint), QStringLiteral("COLUMN_NAME"));
}

// "FK" reads the foreign key's own columns. Any other kind is read as an index of the constraint's
// name, which fits PK and UQ constraints. The names come back as one string, for example "A, B".
QString F_GetConstColumns(const ObjectName& table, const QString& strConstraint, const QString& strKind) {
    const QString owner = F_OwnerOrDefault(table);
    if (strKind == QStringLiteral("FK")) return F_GetFKColumns(owner, table.name, strConstraint).join(kSeparator);
    return F_GetIndexColumns(owner, table.name, strConstraint).join(kSeparator);
}

QString F_GetIndexColumnList(const ObjectName& index, bool blnBracket, const ObjectName& table) {
    const QStringList names = columnNames(F_IndexColumnListSQL(F_OwnerOrDefault(index), table.name, index.name),
                                          QStringLiteral("COLUMN_NAME"));
    // blnBracket picks between F_AddBracketList and a plain ", " join.
    return blnBracket ? F_AddBracketList(names) : names.join(kSeparator);
}

// Each key comes out bracketed with " ASC" or " DESC", e.g. a descending column X becomes the
// bracketed name followed by " DESC". blnClustered is rewritten on every row and ends with the
// last row's value; indid 1 is the clustered index in sysindexes. On failure, both keys and flag
// fall back to the default typIndexKeys.
typIndexKeys F_GetIndexKeys(const ObjectName& index, const ObjectName& table) {
    typIndexKeys result;
    const auto failure = F_TryCatalogue([&] {
        S_WalkQuery(F_IndexKeysSQL(F_OwnerOrDefault(index), table.name, index.name), [&](AdoRecordset& rs) {
            const bool descending = rs.Field(QStringLiteral("IS_DESCENDING")).Value().toInt() == 1;
            result.keys << F_AddBracket(rs.Field(QStringLiteral("COLUMN_NAME")).Value().toString()) +
                               (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
            result.blnClustered = rs.Field(QStringLiteral("INDEX_ID")).Value().toInt() == 1;
        });
    });
    if (failure) {
        S_Notice(NoticeBox::Error, *failure);
        return {};
    }
    return result;
}

// Every stored row gets CR LF appended. A failure shows the box and discards any text already
// read.
QString F_GetSourceText(const ObjectName& object, const QString& strKind) {
    QString text;
    const auto failure = F_TryCatalogue([&] {
        S_WalkQuery(F_SourceTextSQL(F_OwnerOrDefault(object), object.name, strKind), [&](AdoRecordset& rs) {
            text += rs.Field(QStringLiteral("TEXT")).Value().toString() + QStringLiteral("\r\n");
        });
    });
    if (failure) {
        S_Notice(NoticeBox::Error, *failure);
        return {};
    }
    return text;
}

// On failure gstrViewSource is set to an empty string.
void S_GetViewSource(const ObjectName& object) { gstrViewSource = F_GetSourceText(object, QStringLiteral("V")); }
