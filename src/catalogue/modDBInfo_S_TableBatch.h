#pragma once
// The definitions of many tables and views read in few round trips: one
// query per kind of fact for all of them, where reading one table at a time
// costs a dozen. Each table comes out as the table reader would leave the
// model (modDBInfo_S_Table.h); a table the shared queries cannot describe
// is left to that reader, which shows its failure as it always has.
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The model of one table or view, as S_ReadTableInfo leaves the globals.
struct typTableInfo {
    std::vector<typColumn> columns;
    short intColumnMax = -1;
    std::vector<typConstraint> constraints;
    short intConstraintMax = -1;
    QString strPKList;
    QString strPKColumns;
};
typTableInfo F_SaveTableInfo();
void S_LoadTableInfo(const typTableInfo& info);

// The model of every object (one without owner belongs to
// gstrDefaultOwner) in one set of queries. An entry is empty where the table
// is to be read on its own: not found, no columns, or a shared query failed
// (then every entry is empty). Shows nothing. The model globals are left
// empty.
std::vector<std::optional<typTableInfo>> F_ReadTablesInfo(const ObjectNames& lstNames);

// Loads the models of a list of objects into the globals one by one, reading
// them ahead a slice at a time in few queries.
class TableReadAhead {
public:
    // lstNames: one entry per object of a run; an empty name for an object
    // that is not a table or view (never read here). intSlice: objects read
    // ahead at once.
    explicit TableReadAhead(ObjectNames lstNames, int intSlice = 100);
    // The model of object intIndex, as S_ReadTableInfo(name) leaves it. True
    // when it was read with the others, false when it was read on its own.
    bool F_Load(int intIndex);

private:
    ObjectNames m_names;
    int m_slice;
    int m_first = -1;  // index of the first object of the slice read ahead
    std::vector<std::optional<typTableInfo>> m_read;
};

// The texts of the shared queries, CR LF after every line. ids: sysobjects ids.
QString F_IdList(const QList<qint32>& ids);  // "IN (1, 2, 3)"
// Ids of tables by owner and name: every pair of the two lists, with the
// upper-cased names to match them against.
QString F_ObjectIDsSQL(const QStringList& lstOwners, const QStringList& lstNames);
QString F_ConstraintsListSQL(const QList<qint32>& ids);
QString F_CheckTextsSQL(const QList<qint32>& ids);
QString F_FKColumnsListSQL(const QList<qint32>& ids);
QString F_KeyColumnsListSQL(const QList<qint32>& ids);
QString F_ReferencesListSQL(const QList<qint32>& ids, bool blnAnsiJoins);
QString F_DefaultsListSQL(const QList<qint32>& ids);
// Server type name and identity of every column.
QString F_ColumnFactsSQL(const QList<qint32>& ids);
// One empty query per name, in one batch.
QString F_ColumnProbesSQL(const ObjectNames& lstNames);
