/*
 * Builds the SQL texts that read one object from the SQL Server system tables, each as a list of
 * lines joined by F_SqlLines. Names enter the text through F_NameCondition or F_QuoteText; ids
 * enter as numbers. The three index queries share one FROM and WHERE part, and one builder makes
 * the references query for a single constraint id or a list of them, in either the old =*
 * outer-join form or with ANSI joins. The list form is exported to the many-tables reader.
 */
#include "catalogue/modDBInfo_S_SqlText.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_TableBatch.h"

namespace {

// Two-digit, zero-padded: 7 gives "07" and 16 gives "16"; used for the COL01 aliases and the
// COLUMN_NAME01 slots.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Joins the index to its keys, columns, table and owner. Without a table name, an index name
// shared by several tables of the owner returns the rows of all of them.
QStringList indexFromWhere(const QString& strOwner, const QString& strTable, const QString& strIndex) {
    QStringList lines{
        QStringLiteral("  FROM sysindexes   IDX,"),
        QStringLiteral("       sysindexkeys IKY,"),
        QStringLiteral("       sysobjects   OBJ,"),
        QStringLiteral("       syscolumns   COL,"),
        QStringLiteral("       sysusers     USR"),
        QStringLiteral(" WHERE OBJ.uid   = USR.uid"),
        QStringLiteral("   AND OBJ.id    = IDX.id"),
        QStringLiteral("   AND IDX.id    = IKY.id"),
        QStringLiteral("   AND IKY.id    = COL.id"),
        QStringLiteral("   AND IKY.colid = COL.colid"),
        QStringLiteral("   AND IDX.indid = IKY.indid"),
        F_NameCondition(QStringLiteral("USR.name"), strOwner),
        F_NameCondition(QStringLiteral("IDX.name"), strIndex),
    };
    // Index names are unique per table only.
    if (!strTable.isEmpty()) lines << F_NameCondition(QStringLiteral("OBJ.name"), strTable);
    // Ordering by table, index and key position gives the columns in key order.
    lines << QStringLiteral(" ORDER BY IKY.id, IKY.indid, IKY.keyno");
    return lines;
}

// Kind letters V, P, F and T map to the sysobjects type codes V, P, FN and TR.
const char* const kTypeLines[][2] = {
    {"V", "   AND O.type = 'V'"},
    {"P", "   AND O.type = 'P'"},
    {"F", "   AND O.type = 'FN'"},
    {"T", "   AND O.type = 'TR'"},
};

}  // namespace

// Matches any object type by name and owner, so a constraint's name finds the constraint's own id.
QString F_ObjectIDSQL(const QString& strOwner, const QString& strName) {
    return F_SqlLines({
        QStringLiteral("SELECT id"),
        QStringLiteral("  FROM sysobjects OBJ,"),
        QStringLiteral("       sysusers   USR"),
        QStringLiteral(" WHERE OBJ.uid = USR.uid"),
        F_NameCondition(QStringLiteral("OBJ.name"), strName),
        F_NameCondition(QStringLiteral("USR.name"), strOwner),
    });
}

// Every child of the table except defaults, in id order.
QString F_ConstraintsSQL(qint32 lngID) {
    return F_SqlLines({
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), OBJ.name) AS CONST_NAME,"),
        QStringLiteral("       OBJ.xtype                        AS CONST_TYPE,"),
        QStringLiteral("       OBJ.id                           AS CONST_ID"),
        QStringLiteral("  FROM sysobjects OBJ"),
        QStringLiteral(" WHERE OBJ.parent_obj = ") + QString::number(lngID),
        QStringLiteral("   AND OBJ.xtype      <> 'D'"),
        QStringLiteral(" ORDER BY OBJ.id"),
    });
}

// Column names only, as the constraint reader needs.
QString F_IndexColumnsSQL(const QString& strOwner, const QString& strTable, const QString& strIndex) {
    return F_SqlLines(QStringList{QStringLiteral("SELECT CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME")} +
                      indexFromWhere(strOwner, strTable, strIndex));
}

// Adds the index, table and owner names and the index status to every column row.
QString F_IndexColumnListSQL(const QString& strOwner, const QString& strTable, const QString& strIndex) {
    return F_SqlLines(QStringList{
                          QStringLiteral("SELECT CONVERT(NVARCHAR(128), IDX.name) AS INDEX_NAME,"),
                          QStringLiteral("       CONVERT(NVARCHAR(128), OBJ.name) AS TABLE_NAME,"),
                          QStringLiteral("       CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME,"),
                          QStringLiteral("       CONVERT(NVARCHAR(128), USR.name) AS USER_NAME,"),
                          QStringLiteral("       IDX.status                       AS INDEX_TYPE"),
                      } +
                      indexFromWhere(strOwner, strTable, strIndex));
}

// INDEX_ID lets the caller tell the clustered index (indid 1).
QString F_IndexKeysSQL(const QString& strOwner, const QString& strTable, const QString& strIndex) {
    return F_SqlLines(
        QStringList{
            QStringLiteral("SELECT CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME,"),
            // The direction is not in sysindexkeys; this property is documented from SQL Server 2000 on.
            QStringLiteral("       INDEXKEY_PROPERTY(IKY.id, IKY.indid, IKY.keyno, 'IsDescending') AS IS_DESCENDING,"),
            QStringLiteral("       IDX.indid                        AS INDEX_ID"),
        } +
        indexFromWhere(strOwner, strTable, strIndex));
}

// The owner is matched on the constraint's uid and the table on the referencing table (fkeyid).
QString F_FKColumnsSQL(const QString& strOwner, const QString& strTable, const QString& strConstraint) {
    return F_SqlLines({
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME"),
        QStringLiteral("  FROM sysforeignkeys FKY,"),
        QStringLiteral("       sysobjects     OBJ,"),
        QStringLiteral("       syscolumns     COL,"),
        QStringLiteral("       sysobjects     TBL,"),
        QStringLiteral("       sysusers       USR"),
        QStringLiteral(" WHERE OBJ.id    = FKY.constid"),
        QStringLiteral("   AND TBL.id    = FKY.fkeyid"),
        QStringLiteral("   AND COL.id    = FKY.fkeyid"),
        QStringLiteral("   AND COL.colid = FKY.fkey"),
        QStringLiteral("   AND OBJ.uid   = USR.uid"),
        F_NameCondition(QStringLiteral("USR.name"), strOwner),
        F_NameCondition(QStringLiteral("OBJ.name"), strConstraint),
        F_NameCondition(QStringLiteral("TBL.name"), strTable),
        // Key order, so that both sides of the key pair up.
        QStringLiteral(" ORDER BY FKY.keyno"),
    });
}

namespace {

// constidCondition: "= 12" or "IN (12, 13)"; the list form names the key of every row.
QString referencesSQL(const QString& constidCondition, bool blnAnsiJoins, bool blnWithKey) {
    // One row per foreign key: the target table, its two cascade flags, and 16 column slots, one
    // for each of the rkey1 to rkey16 columns of sysreferences.
    QStringList lines{
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), OBJ.name) AS TABLE_NAME,"),
        // The status bits of the compatibility views are undocumented from SQL Server 2005 on;
        // these two properties are documented from 2000 to 2022.
        QStringLiteral("       OBJECTPROPERTY(REF.constid, 'CnstIsDeleteCascade') AS DELETE_CASCADE,"),
        QStringLiteral("       OBJECTPROPERTY(REF.constid, 'CnstIsUpdateCascade') AS UPDATE_CASCADE,"),
    };
    // The list form needs CONST_ID to tell which key a row belongs to. Its trailing comma is safe
    // because the column slots always follow.
    if (blnWithKey) lines << QStringLiteral("       REF.constid                      AS CONST_ID,");
    // Only the sixteenth slot goes without a comma, as it ends the select list.
    for (int n = 1; n <= 16; ++n) {
        lines << QStringLiteral("       ISNULL(CONVERT(NVARCHAR(128), COL%1.name), '') AS COLUMN_NAME%1%2")
                     .arg(two(n), n < 16 ? QStringLiteral(",") : QString());
    }
    // Each slot is a LEFT OUTER JOIN, so a key with fewer than 16 columns still returns its row,
    // with NULL in the unused slots that ISNULL turns into ''.
    if (blnAnsiJoins) {
        lines << QStringLiteral("  FROM sysreferences REF")
              << QStringLiteral("       INNER JOIN sysobjects OBJ ON OBJ.id = REF.rkeyid");
        for (int n = 1; n <= 16; ++n) {
            lines << QStringLiteral(
                         "       LEFT OUTER JOIN syscolumns COL%1 ON COL%1.id = REF.rkeyid AND COL%1.colid = "
                         "REF.rkey%2")
                         .arg(two(n))
                         .arg(n);
        }
        lines << QStringLiteral(" WHERE REF.constid ") + constidCondition;
        return F_SqlLines(lines);
    }
    // The old form puts the 16 syscolumns aliases in a comma list; the last has no comma because
    // the WHERE line follows.
    lines << QStringLiteral("  FROM sysreferences REF,") << QStringLiteral("       sysobjects    OBJ,");
    for (int n = 1; n <= 16; ++n)
        lines << QStringLiteral("       syscolumns    COL%1%2").arg(two(n), n < 16 ? QStringLiteral(",") : QString());
    lines << QStringLiteral(" WHERE REF.constid ") + constidCondition << QStringLiteral("   AND REF.rkeyid  = OBJ.id");
    for (int n = 1; n <= 16; ++n) {
        // =* keeps the sysreferences row when a slot's column does not exist, as the ANSI form's
        // left outer joins do.
        lines << QStringLiteral("   AND COL%1.id      =* REF.rkeyid").arg(two(n));
        lines << QStringLiteral("   AND COL%1.colid   =* REF.rkey%2").arg(two(n)).arg(n);
    }
    return F_SqlLines(lines);
}

}  // namespace

// The single-id form: "= 12" and no CONST_ID column.
QString F_ReferencesSQL(qint32 lngID, bool blnAnsiJoins) {
    return referencesSQL(QStringLiteral("= ") + QString::number(lngID), blnAnsiJoins, false);
}

// The list form: "IN (12, 13)" with CONST_ID on every row.
QString F_ReferencesListSQL(const QList<qint32>& ids, bool blnAnsiJoins) {
    return referencesSQL(F_IdList(ids), blnAnsiJoins, true);
}

// The id is used twice, for the default's parent and for the column's table; sysconstraints gives
// the column number the default is bound to. Ordering by column and then chunk puts a long
// default's rows together, which S_ApplyDefaultChunk needs to join them.
QString F_DefaultsSQL(qint32 lngID) {
    const QString id = QString::number(lngID);
    return F_SqlLines({
        // Read whole: a default cut short would be broken SQL in the CREATE text.
        QStringLiteral("SELECT CONVERT(NVARCHAR(4000), COM.text) AS DEFAULT_VALUE,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), COL.name)  AS COLUMN_NAME"),
        QStringLiteral("  FROM sysobjects     OBJ,"),
        QStringLiteral("       syscomments    COM,"),
        QStringLiteral("       sysconstraints CON,"),
        QStringLiteral("       syscolumns     COL"),
        QStringLiteral(" WHERE OBJ.parent_obj = ") + id,
        QStringLiteral("   AND OBJ.type       = 'D'"),
        QStringLiteral("   AND COM.id         = OBJ.id"),
        QStringLiteral("   AND CON.constid    = OBJ.id"),
        QStringLiteral("   AND COL.id         = ") + id,
        QStringLiteral("   AND COL.colid      = CON.colid"),
        QStringLiteral(" ORDER BY COL.colid, COM.colid"),
    });
}

// Chunks in colid order, so F_GetCheckText can join them as they come.
QString F_CheckTextSQL(qint32 lngID) {
    return F_SqlLines({
        QStringLiteral("SELECT CONVERT(NVARCHAR(4000), COM.text) AS CHECK_TEXT"),
        QStringLiteral("  FROM syscomments COM"),
        QStringLiteral(" WHERE COM.id = ") + QString::number(lngID),
        QStringLiteral(" ORDER BY COM.colid"),
    });
}

// One row per column in colid order.
QString F_ServerTypesSQL(qint32 lngID) {
    return F_SqlLines({
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), COL.name) AS COLUMN_NAME,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), TYP.name) AS TYPE_NAME"),
        QStringLiteral("  FROM syscolumns COL,"),
        QStringLiteral("       systypes   TYP"),
        QStringLiteral(" WHERE COL.id        = ") + QString::number(lngID),
        // The system type under any alias type, so that the size suffix fits it.
        QStringLiteral("   AND TYP.xusertype = COL.xtype"),
        QStringLiteral(" ORDER BY COL.colid"),
    });
}

// Both names go in as Unicode text literals rather than through a name condition.
QString F_IdentitySQL(const QString& strOwner, const QString& strTable) {
    return QStringLiteral("EXEC sp_columns @table_name = ") + F_QuoteText(strTable, TextLiteral::Unicode) +
           QStringLiteral(", @table_owner = ") + F_QuoteText(strOwner, TextLiteral::Unicode);
}

// The first letter of the kind picks the type line: "view" gives "V" and O.type = 'V'. A letter
// outside the table adds no type line, so any object of that name and owner matches. Rows come in
// colid order.
QString F_SourceTextSQL(const QString& strOwner, const QString& strName, const QString& strKind) {
    QStringList lines{
        QStringLiteral("SELECT C.text AS TEXT"),
        QStringLiteral("  FROM syscomments C, sysobjects O, sysusers U"),
        QStringLiteral(" WHERE C.id = O.id"),
        QStringLiteral("   AND O.uid = U.uid"),
        F_NameCondition(QStringLiteral("O.name"), strName),
        F_NameCondition(QStringLiteral("U.name"), strOwner),
    };
    const QString letter = strKind.left(1).toUpper();
    for (const auto& typeLine : kTypeLines) {
        if (letter == QLatin1String(typeLine[0])) lines << QString::fromLatin1(typeLine[1]);
    }
    lines << QStringLiteral(" ORDER BY C.colid");
    return F_SqlLines(lines);
}
