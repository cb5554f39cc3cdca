// The shared queries of the many-tables reader: the one-table texts with the
// table's id in place of its name and an id column to sort the rows out by.
#include "catalogue/modDBInfo_S.h"
#include "catalogue/modDBInfo_S_SqlText.h"
#include "catalogue/modDBInfo_S_TableBatch.h"

namespace {

// Turns names into an upper-cased literal list such as "IN (A, B)", with duplicates dropped so
// that many tables of one owner put that owner in the list once; for example, owners {dbo, dbo,
// sales} give two literals.
QString literalList(const QStringList& names) {
    QStringList literals;
    for (const QString& name : names) literals << F_UpperNameLiteral(name);
    literals.removeDuplicates();
    return QStringLiteral("IN (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

// Numbers go in as given, in order and with duplicates kept; the caller's ids decide what the list
// holds.
QString F_IdList(const QList<qint32>& ids) {
    QStringList numbers;
    for (const qint32 id : ids) numbers << QString::number(id);
    return QStringLiteral("IN (") + numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Owners and names are matched separately, so owners {A, B} and names {T, U} can return rows for
// A.T, A.U, B.T and B.U, whichever exist. OWNER_KEY and NAME_KEY are upper-cased as the literals
// are, so a row can be paired back with the owner and name it answers.
QString F_ObjectIDsSQL(const QStringList& lstOwners, const QStringList& lstNames) {
    return F_SqlLines({
        QStringLiteral("SELECT OBJ.id                                   AS OBJ_ID,"),
        QStringLiteral("       UPPER(CONVERT(NVARCHAR(128), USR.name)) AS OWNER_KEY,"),
        QStringLiteral("       UPPER(CONVERT(NVARCHAR(128), OBJ.name)) AS NAME_KEY"),
        QStringLiteral("  FROM sysobjects OBJ,"),
        QStringLiteral("       sysusers   USR"),
        QStringLiteral(" WHERE OBJ.uid = USR.uid"),
        QStringLiteral("   AND UPPER(CONVERT(NVARCHAR(128), OBJ.name)) ") + literalList(lstNames),
        QStringLiteral("   AND UPPER(CONVERT(NVARCHAR(128), USR.name)) ") + literalList(lstOwners),
    });
}

// The one-table constraints query for a list of table ids, with TABLE_ID added. Ordering by parent
// and then id keeps a table's constraints together and in the order the one-table query gives.
// Defaults (xtype 'D') are left out because the defaults query reads them.
QString F_ConstraintsListSQL(const QList<qint32>& ids) {
    return F_SqlLines({
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), OBJ.name) AS CONST_NAME,"),
        QStringLiteral("       OBJ.xtype                        AS CONST_TYPE,"),
        QStringLiteral("       OBJ.id                           AS CONST_ID,"),
        QStringLiteral("       OBJ.parent_obj                   AS TABLE_ID"),
        QStringLiteral("  FROM sysobjects OBJ"),
        QStringLiteral(" WHERE OBJ.parent_obj ") + F_IdList(ids),
        QStringLiteral("   AND OBJ.xtype      <> 'D'"),
        QStringLiteral(" ORDER BY OBJ.parent_obj, OBJ.id"),
    });
}

// The ids here are check constraint ids, not table ids. Rows of one CONST_ID come in colid order,
// so joining them in order rebuilds the whole text, as F_GetCheckText does for one id.
QString F_CheckTextsSQL(const QList<qint32>& ids) {
    return F_SqlLines({
        QStringLiteral("SELECT COM.id                            AS CONST_ID,"),
        QStringLiteral("       CONVERT(NVARCHAR(4000), COM.text) AS CHECK_TEXT"),
        QStringLiteral("  FROM syscomments COM"),
        QStringLiteral(" WHERE COM.id ") + F_IdList(ids),
        QStringLiteral(" ORDER BY COM.id, COM.colid"),
    });
}

// The ids here are foreign-key constraint ids, so no owner or table name is needed. keyno order
// per constraint keeps the columns in key order, so they pair up with the target columns.
QString F_FKColumnsListSQL(const QList<qint32>& ids) {
    return F_SqlLines({
        QStringLiteral("SELECT FKY.constid                      AS CONST_ID,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME"),
        QStringLiteral("  FROM sysforeignkeys FKY,"),
        QStringLiteral("       syscolumns     COL"),
        QStringLiteral(" WHERE FKY.constid ") + F_IdList(ids),
        QStringLiteral("   AND COL.id    = FKY.fkeyid"),
        QStringLiteral("   AND COL.colid = FKY.fkey"),
        QStringLiteral(" ORDER BY FKY.constid, FKY.keyno"),
    });
}

// Every index column of the listed tables. INDEX_KEY is upper-cased so that a PK or UQ constraint
// can be matched to its index by name; the one-table reader likewise looks up those constraints'
// columns through the index of the constraint's name.
QString F_KeyColumnsListSQL(const QList<qint32>& ids) {
    return F_SqlLines({
        QStringLiteral("SELECT IKY.id                                   AS TABLE_ID,"),
        QStringLiteral("       UPPER(CONVERT(NVARCHAR(128), IDX.name)) AS INDEX_KEY,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), COL.name)        AS COLUMN_NAME"),
        QStringLiteral("  FROM sysindexes   IDX,"),
        QStringLiteral("       sysindexkeys IKY,"),
        QStringLiteral("       syscolumns   COL"),
        QStringLiteral(" WHERE IDX.id    ") + F_IdList(ids),
        QStringLiteral("   AND IDX.id    = IKY.id"),
        QStringLiteral("   AND IDX.indid = IKY.indid"),
        QStringLiteral("   AND IKY.id    = COL.id"),
        QStringLiteral("   AND IKY.colid = COL.colid"),
        QStringLiteral(" ORDER BY IKY.id, IKY.indid, IKY.keyno"),
    });
}

// F_DefaultsSQL for many tables, with the column joined to the default's parent table instead of a
// fixed id. Rows are ordered by table, then column, then chunk, so a column's chunks arrive one
// after another.
QString F_DefaultsListSQL(const QList<qint32>& ids) {
    return F_SqlLines({
        QStringLiteral("SELECT OBJ.parent_obj                    AS TABLE_ID,"),
        QStringLiteral("       CONVERT(NVARCHAR(4000), COM.text) AS DEFAULT_VALUE,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), COL.name)  AS COLUMN_NAME"),
        QStringLiteral("  FROM sysobjects     OBJ,"),
        QStringLiteral("       syscomments    COM,"),
        QStringLiteral("       sysconstraints CON,"),
        QStringLiteral("       syscolumns     COL"),
        QStringLiteral(" WHERE OBJ.parent_obj ") + F_IdList(ids),
        QStringLiteral("   AND OBJ.type       = 'D'"),
        QStringLiteral("   AND COM.id         = OBJ.id"),
        QStringLiteral("   AND CON.constid    = OBJ.id"),
        QStringLiteral("   AND COL.id         = OBJ.parent_obj"),
        QStringLiteral("   AND COL.colid      = CON.colid"),
        QStringLiteral(" ORDER BY OBJ.parent_obj, COL.colid, COM.colid"),
    });
}

// Replaces both the server-types query and the sp_columns identity step with one query.
// IS_IDENTITY comes straight from the column's property, so no name-pattern matching is needed.
QString F_ColumnFactsSQL(const QList<qint32>& ids) {
    return F_SqlLines({
        QStringLiteral("SELECT COL.id                           AS TABLE_ID,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), TYP.name) AS TYPE_NAME,"),
        // Documented from SQL Server 2000 on, for the columns of tables and views alike.
        QStringLiteral("       COLUMNPROPERTY(COL.id, COL.name, 'IsIdentity') AS IS_IDENTITY"),
        QStringLiteral("  FROM syscolumns COL,"),
        QStringLiteral("       systypes   TYP"),
        QStringLiteral(" WHERE COL.id        ") + F_IdList(ids),
        QStringLiteral("   AND TYP.xusertype = COL.xtype"),
        QStringLiteral(" ORDER BY COL.id, COL.colid"),
    });
}

// The probes of the given names joined into one text; each probe yields its own result set, in the
// order of the names.
QString F_ColumnProbesSQL(const ObjectNames& lstNames) {
    QStringList lines;
    for (const ObjectName& name : lstNames) lines << F_ColumnProbeSQL(name);
    return F_SqlLines(lines);
}
