#pragma once
// The fillers of the main screen's list view and of the other screens' list
// and combo boxes, from the catalogue queries; a failure is shown once.
#include "basics/modFailure.h"
#include "catalogue/modDBInfo_S.h"
#include "catalogue/screens/modDBInfo_S_Target.h"

class QComboBox;
class QWidget;
class clsListViewEX;

// The standard error box, unless F_ReportFailure keeps it silent.
void S_ShowFailure(QWidget* parent, const Failure& failure);

// Main screen list-view fillers. Every row carries what it stands for as the
// row's tag (a ListObject).
void S_DispTables(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispViews(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispIndexes(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispConstraints(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispProcedures(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
// strKind "FUNCT" lists functions; "PKGHD" and "PKGBD" only set the header and say so.
void S_DispFunctions(clsListViewEX& lv, const QString& strKind, const QString& strOwner, bool blnSystem);
void S_DispTriggers(clsListViewEX& lv, const QString& strOwner, bool blnSystem);

// List-box fillers; the target is a list box or a combo box. Every line
// carries a ListObject as its data.
void S_AddTables(ListTarget target, bool blnClear, const QString& strOwner, bool blnSystem);
void S_AddViews(ListTarget target, bool blnClear, const QString& strOwner, bool blnSystem);
void S_AddIndexes(ListTarget target, const QString& strOwner, bool blnSystem);
void S_AddConstraints(ListTarget target, const QString& strOwner, bool blnSystem);
void S_AddProcedures(ListTarget target, const QString& strOwner, bool blnSystem);
void S_AddFunctions(ListTarget target, const QString& strKind, const QString& strOwner, bool blnSystem);
void S_AddTriggers(ListTarget target, const QString& strOwner, bool blnSystem);

// Owner combo box: "全ユーザ" and the users with database access; selects
// gstrDefaultOwner (any case) or else "全ユーザ".
void S_AddUsers(QComboBox* cboUser);
// What a list line stands for (its data, as the fillers above left it); an
// empty name for a line that is no object.
ListObject F_ObjectOfLine(const ListTarget& target, int intIndex);
// Appends the field names of a table or view.
void S_AddColumnNames(const ObjectName& object, ListTarget target);
// The table line, then [prefix].[field] per field, the prefix being the alias
// or else the table's name. Throws AdoError to the caller.
void S_AddViewColumns(ListTarget target, const ObjectName& table, const QString& strAlias);
// 0 on success, -1 after the error box.
short F_AddLogins(QComboBox* cboLogin);
short F_AddDatabases(QComboBox* cboDB);
