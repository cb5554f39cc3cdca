#pragma once
// How one row of each catalogue query lands in the table model. The reader of
// one table and the reader of many share these, so that both fill the model
// the same way.
#include "catalogue/modTableModel.h"

#include <QString>
#include <QVariant>

class AdoRecordset;
class AdoError;
struct AdoFieldInfo;

// A constraint from its name and sysobjects.xtype ("C" "F" "PK" "UQ", any
// case and padding); its columns and texts are left to the caller.
typConstraint F_ConstraintOfType(const QString& strName, const QString& strType);
// Appends to gConstraints.
void S_AddConstraint(const typConstraint& constraint);
// A column of the model from the description of the empty query.
void S_SetColumnFromField(typColumn& column, const AdoFieldInfo& field, const QString& strPKListUpper);
// The first column of the model with the name, case ignored; -1 when none.
int F_ModelColumnIndex(const QString& strColumn);
// A row of the references query: the target and the cascade rules.
void S_ReadReferenceRow(AdoRecordset& rs, typConstraint& constraint);
// A default's stored chunk; intLastColumn carries the column of the row before.
void S_ApplyDefaultChunk(const QVariant& value, const QString& strColumn, int& intLastColumn);
// The server's type name of a column.
void S_ApplyServerType(const QString& strColumn, const QString& strType);
// Marks the first column of the name as the identity.
void S_ApplyIdentity(const QString& strColumn);
// The server refused =* (error 4147): ask with LEFT OUTER JOIN for the rest of the session.
bool F_IsOuterJoinRefusal(const AdoError& error);
void S_UseAnsiJoins();
