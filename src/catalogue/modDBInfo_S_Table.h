#pragma once
// The reader that fills the table model from the server's catalogue, and the
// look-ups other screens need on their own. Objects come as ObjectName; one
// without owner belongs to gstrDefaultOwner. Failures are shown where each step
// says and leave the model as it was read so far; callers test
// gintColumnMax = -1 to know that the column read failed.
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"
#include "catalogue/modTypeTable.h"

#include <QString>
#include <QStringList>

// The object's owner, or gstrDefaultOwner when it has none.
QString F_OwnerOrDefault(const ObjectName& object);

// Steps 1 to 9 in order.
void S_ReadTableInfo(const ObjectName& object);
// Step 2: gConstraints from sysobjects, with their columns.
void S_GetConstraints(const ObjectName& object);
// Step 3: target and delete rule of every foreign key (silent on failure).
void S_GetReferences(const ObjectName& object);
// Step 5: gColumns from the description of an empty query. blnUnsupported is
// set when a column of input class 0 is met and left alone otherwise.
void S_GetColumns(const ObjectName& object, bool& blnUnsupported);
// Step 8: strDefault of the columns (silent on failure).
void S_GetDefaults(const ObjectName& object);
// Step 9: blnIdentity from sp_columns.
void S_GetIdentity(const ObjectName& object);
// After step 5: strServerType of the columns (silent on failure).
void S_GetServerTypes(const ObjectName& object);
// The stored condition of the CHECK constraint lngID; "" when it cannot be read.
QString F_GetCheckText(qint32 lngID);
// gstrViewSource = F_GetSourceText(name, "V").
void S_GetViewSource(const ObjectName& object);

// Stored definition of a view, procedure, function or trigger: every stored
// chunk followed by CR LF. strKind's first letter: V, P, F or T. "" after
// the error box on failure.
QString F_GetSourceText(const ObjectName& object, const QString& strKind);
// sysobjects id; 0 when not found. Throws AdoError when the query fails.
qint32 F_GetObjectID(const QString& strOwner, const QString& strName);
// Columns of an index of the table (or of its PRIMARY KEY / UNIQUE
// constraint) in key order; none after the error box on failure.
QStringList F_GetIndexColumns(const QString& strOwner, const QString& strTable, const QString& strIndex);
// Columns of a foreign key in key order; none after the error box.
QStringList F_GetFKColumns(const QString& strOwner, const QString& strTable, const QString& strConstraint);
// strKind "FK": F_GetFKColumns, otherwise F_GetIndexColumns, on the table.
QString F_GetConstColumns(const ObjectName& table, const QString& strConstraint, const QString& strKind);
// Columns of the index, each bracketed when asked. The table (empty: any)
// tells apart indexes of the same name on different tables.
QString F_GetIndexColumnList(const ObjectName& index, bool blnBracket, const ObjectName& table = {});
// The key of the index of the table, each column as "[A] ASC" or "[B] DESC"
// in key order; none for a heap or a statistics row.
struct typIndexKeys {
    QStringList keys;
    bool blnClustered = false;
};
typIndexKeys F_GetIndexKeys(const ObjectName& index, const ObjectName& table);

// The catalogue texts, built line by line, every line followed by CR LF.
// Names are upper-cased, written as N'...' with apostrophes doubled.
QString F_ObjectIDSQL(const QString& strOwner, const QString& strName);
QString F_ConstraintsSQL(qint32 lngID);
// strTable may be empty: the index is then found by owner and name only.
QString F_IndexColumnsSQL(const QString& strOwner, const QString& strTable, const QString& strIndex);
QString F_IndexColumnListSQL(const QString& strOwner, const QString& strTable, const QString& strIndex);
QString F_IndexKeysSQL(const QString& strOwner, const QString& strTable, const QString& strIndex);
QString F_FKColumnsSQL(const QString& strOwner, const QString& strTable, const QString& strConstraint);
// blnAnsiJoins: LEFT OUTER JOIN in place of =*, for servers that refuse it.
QString F_ReferencesSQL(qint32 lngID, bool blnAnsiJoins);
QString F_DefaultsSQL(qint32 lngID);
// The stored text of a CHECK constraint, chunk by chunk.
QString F_CheckTextSQL(qint32 lngID);
// Each column's system type name.
QString F_ServerTypesSQL(qint32 lngID);
// One line, no CR LF; the names as given (apostrophes doubled).
QString F_IdentitySQL(const QString& strOwner, const QString& strTable);
QString F_SourceTextSQL(const QString& strOwner, const QString& strName, const QString& strKind);

// True once the server of the current connection refused =* (error 4147);
// step 3 then asks with LEFT OUTER JOIN for the rest of the session.
bool F_ReferencesUseAnsiJoins();
