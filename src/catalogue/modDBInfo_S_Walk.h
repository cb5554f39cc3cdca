#pragma once
// One query per kind, walked row by row for both filler families. Each walk
// throws AdoError on a failure; rows handed over before it stay with the caller.
#include "basics/modFailure.h"
#include "catalogue/modDBInfo_S.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class AdoRecordset;

struct SchemaRow {
    QString owner;
    QString name;
    QVariant created;
};

struct IndexRow {
    QString indexOwner;
    QString indexName;
    qint64 status = 0;
    QString tableOwner;
    QString tableName;
};

struct ConstraintRow {
    QString owner;
    QString name;
    QString kindLabel;
    QString tableName;
};

struct ModuleRow {
    QString owner;
    QString name;
};

void S_WalkSchemaTables(bool blnViews, const QString& strOwner, bool blnSystem,
                        const std::function<void(const SchemaRow&)>& onRow);
void S_WalkIndexes(const QString& strOwner, bool blnSystem, const std::function<void(const IndexRow&)>& onRow);
void S_WalkConstraints(const QString& strOwner, bool blnSystem, const std::function<void(const ConstraintRow&)>& onRow);
void S_WalkModules(ModuleKind kind, const QString& strOwner, bool blnSystem,
                   const std::function<void(const ModuleRow&)>& onRow);

// Any catalogue query on gstrConnect, or an open record set, walked from the
// first row to EOF and closed.
void S_WalkQuery(const QString& strSQL, const std::function<void(AdoRecordset&)>& onRow);
void S_WalkRecordset(AdoRecordset& rs, const std::function<void(AdoRecordset&)>& onRow);

// Runs body and hands back what stopped it, if anything.
MaybeFailure F_TryCatalogue(const std::function<void()>& body);
