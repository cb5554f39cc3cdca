#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_Walk.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "connection/AdoRecordset.h"
#include "services/modNotice.h"

#include <QStringList>

namespace {

const QString kSeparator = QStringLiteral(", ");

// Joins one field of every row; "" after the error box when the query fails.
QString joinedColumn(const QString& strSQL, const QString& strField, bool blnBracket) {
    QStringList names;
    const auto failure = F_TryCatalogue([&] {
        S_WalkQuery(strSQL, [&](AdoRecordset& rs) {
            const QString name = rs.Field(strField).Value().toString();
            names << (blnBracket ? F_AddBracket(name) : name);
        });
    });
    if (failure) {
        S_Notice(NoticeBox::Error, *failure);
        return {};
    }
    return names.join(kSeparator);
}

}  // namespace

void S_SplitTableName(const QString& strName, QString& strOwner, QString& strTable) {
    if (!strName.contains(QLatin1Char('.'))) {
        strOwner = gstrDefaultOwner;
        strTable = strName;
        return;
    }
    clsString().S_GetLRData2(strName, QStringLiteral("."), strOwner, strTable);
}

qint32 F_GetObjectID(const QString& strOwner, const QString& strName) {
    qint32 lngID = 0;
    bool blnFirst = true;
    S_WalkQuery(F_ObjectIDSQL(strOwner, strName), [&](AdoRecordset& rs) {
        if (!blnFirst) return;
        blnFirst = false;
        lngID = rs.Field(QStringLiteral("id")).Value().toInt();
    });
    return lngID;
}

QString F_GetIndexColumns(const QString& strOwner, const QString& strTable, const QString& strIndex) {
    return joinedColumn(F_IndexColumnsSQL(strOwner, strTable, strIndex), QStringLiteral("COLUMN_NAME"), false);
}

QString F_GetFKColumns(const QString& strOwner, const QString& strTable, const QString& strConstraint) {
    return joinedColumn(F_FKColumnsSQL(strOwner, strTable, strConstraint), QStringLiteral("COLUMN_NAME"), false);
}

QString F_GetConstColumns(const QString& strTable, const QString& strConstraint, const QString& strKind) {
    QString owner;
    QString table;
    S_SplitTableName(strTable, owner, table);
    if (strKind == QStringLiteral("FK")) return F_GetFKColumns(owner, table, strConstraint);
    return F_GetIndexColumns(owner, table, strConstraint);
}

QString F_GetIndexColumnList(const QString& strIndex, bool blnBracket, const QString& strTable) {
    const clsString text;
    const QString owner = text.F_GetLRData(strIndex, QStringLiteral("."), 0);
    const QString index = text.F_GetLRData(strIndex, QStringLiteral("."), 1);
    const QString table = strTable.isEmpty() ? QString() : F_GetObjectName(strTable);
    return joinedColumn(F_IndexColumnListSQL(owner, table, index), QStringLiteral("COLUMN_NAME"), blnBracket);
}

typIndexKeys F_GetIndexKeys(const QString& strIndex, const QString& strTable) {
    const clsString text;
    const QString owner = text.F_GetLRData(strIndex, QStringLiteral("."), 0);
    const QString index = text.F_GetLRData(strIndex, QStringLiteral("."), 1);
    typIndexKeys result;
    const auto failure = F_TryCatalogue([&] {
        S_WalkQuery(F_IndexKeysSQL(owner, F_GetObjectName(strTable), index), [&](AdoRecordset& rs) {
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

QString F_GetSourceText(const QString& strName, const QString& strKind) {
    QString owner;
    QString name;
    S_SplitOwnerName(strName, owner, name);
    QString text;
    const auto failure = F_TryCatalogue([&] {
        S_WalkQuery(F_SourceTextSQL(owner, name, strKind), [&](AdoRecordset& rs) {
            text += rs.Field(QStringLiteral("TEXT")).Value().toString() + QStringLiteral("\r\n");
        });
    });
    if (failure) {
        S_Notice(NoticeBox::Error, *failure);
        return {};
    }
    return text;
}

void S_GetViewSource(const QString& strName) { gstrViewSource = F_GetSourceText(strName, QStringLiteral("V")); }
