#pragma once
// Queries against the server's catalogue: the object lists of the main screen
// and of the list boxes of other screens, and the owner, login, database and
// column-name lists.
#include "catalogue/modDBInfo_S_Target.h"

#include <QString>
#include <QVariant>

class QComboBox;
class clsListViewEX;

// The session's database user name; "" when it cannot be read.
QString F_GetCurrentUser();

// The owner combo boxes' first entry, standing for every owner ("*").
inline const QString kAllUsers = QStringLiteral("全ユーザ");
inline const QString kOracleOnly = QStringLiteral("この一覧は Oracle のみの対応となっています。");

// Kinds listed from sysobjects by one name column.
enum class ModuleKind { Procedures, Functions, Triggers };

// SQL texts, one CR LF after every line; names read at full width (nvarchar(128)).
// The owner filter is upper-cased, written as N'...' and
// any apostrophe in it doubled; "*" selects every owner.
QString F_IndexListSQL(const QString& strOwner, bool blnSystem);
QString F_ConstraintListSQL(const QString& strOwner, bool blnSystem);
QString F_ModuleListSQL(ModuleKind kind, const QString& strOwner, bool blnSystem);
QString F_UserListSQL();
// "SELECT * FROM [owner].[name] WHERE 1 = 0" and "SELECT * FROM [owner.name] WHERE 1 = 0".
QString F_ColumnProbeSQL(const QString& strName);
QString F_ViewColumnProbeSQL(const QString& strTable);

// Row rules and labels shared by both filler families.
bool F_OwnerPasses(const QString& strOwnerFilter, const QString& strOwner);
// blnViews selects the views rule ("VIEW" / "SYSTEM VIEW"), else the tables
// rule ("TABLE" / "ACCESS TABLE", "SYSTEM TABLE").
bool F_SchemaTypePasses(bool blnViews, const QString& strType, bool blnSystem);
// "PK/UQ", "PK/--", "--/UQ" or "--/--" from sysindexes.status.
QString F_IndexKeyLabel(qint64 lngStatus);
// "CK", "FK", "PK", "UQ" from sysobjects.xtype (trimmed, any case).
QString F_ConstraintKindLabel(const QString& strType);
// "YYYY/MM/DD HH:MM:SS"; "" for NULL.
QString F_FormatCreated(const QVariant& value);
// The count label: "[00012件]".
QString F_ObjectNumLabel(int intCount);

// Main screen list-view fillers.
void S_DispTables(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispViews(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispIndexes(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispConstraints(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
void S_DispProcedures(clsListViewEX& lv, const QString& strOwner, bool blnSystem);
// strKind "FUNCT" lists functions; "PKGHD" and "PKGBD" only set the header and say so.
void S_DispFunctions(clsListViewEX& lv, const QString& strKind, const QString& strOwner, bool blnSystem);
void S_DispTriggers(clsListViewEX& lv, const QString& strOwner, bool blnSystem);

// List-box fillers; the target is a list box or a combo box.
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
// Appends the field names of a table or view (owner.name or bare).
void S_AddColumnNames(const QString& strName, ListTarget target);
// The table line, then [prefix].[field] per field. Throws AdoError to the caller.
void S_AddViewColumns(ListTarget target, const QString& strTable, const QString& strAlias);
// 0 on success, -1 after the error box.
short F_AddLogins(QComboBox* cboLogin);
short F_AddDatabases(QComboBox* cboDB);
