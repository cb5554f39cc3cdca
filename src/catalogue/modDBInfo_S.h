#pragma once
// Queries against the server's catalogue: the SQL texts and row rules of the
// object lists (the screens' fillers are in catalogue/screens/modDBInfo_S_Fill.h).
#include "basics/modIdentifiers.h"

#include <QString>
#include <QVariant>

class AdoConnection;

// What a line of an object list stands for: the object, and for an index or
// a constraint the table it belongs to and its key label ("PK/UQ", "FK"...).
struct ListObject {
    ObjectName object;
    ObjectName table;
    QString label;
};
Q_DECLARE_METATYPE(ListObject)

// The session's database user name; "" when it cannot be read. Asked on the
// given open connection (a login just made saves logging in again), else on
// a connection of its own from gstrConnect.
QString F_GetCurrentUser(const AdoConnection* connection = nullptr);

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
// "SELECT * FROM [owner].[name] WHERE 1 = 0".
QString F_ColumnProbeSQL(const ObjectName& object);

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
