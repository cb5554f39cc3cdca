#pragma once
// The texts of the main screen's object operations: statements, information
// texts, the object search and the saved list. Objects come as name values
// (the list rows carry them); statements quote them through the identifier
// helpers, texts show them as owner.name.
#include "catalogue/modDBInfo_S_Table.h"
#include "services/modObjectKind.h"

#include <QString>
#include <QStringList>

// The name of a list item: column 1 for constraints, column 0 otherwise,
// without surrounding spaces.
QString F_ItemName(int intKind, const QString& strColumn0, const QString& strColumn1);

QString F_TruncateSQL(const ObjectName& table);
// strType is the drop keyword "TABLE", "VIEW", "PROCE", "FUNCT" or "TRRIG";
// "" for any other.
QString F_DropSQL(const ObjectName& object, const QString& strType);
// DROP INDEX [owner].[table].[index]: the index takes its table's owner.
QString F_DropIndexSQL(const ObjectName& index, const ObjectName& table);
// The table is always named with its owner, so that the statement cannot
// reach a same-named table of the login's owner.
QString F_DropConstraintSQL(const ObjectName& constraint, const ObjectName& table);
// sp_rename with both arguments as Unicode literals: the old one the quoted
// two-part name (sp_rename parses it), the new one the name exactly as typed.
QString F_RenameSQL(const ObjectName& object, const QString& strNewName);
// The new name as the object now has it: exactly as typed.
QString F_RenamedName(const QString& strNewName);

// Only objects of the login's owner may be renamed (case ignored).
bool F_MayRename(const ObjectName& object, const QString& strDefaultOwner);

// The kind word of the constraint information text for a list kind label.
QString F_ConstraintKindText(const QString& strKindLabel);
// strColumn0 to strColumn3: the index item's columns; strColumns its key columns.
QString F_IndexInfoText(const QString& strColumn0, const QString& strColumn1, const QString& strColumn2,
                        const QString& strColumn3, const QString& strColumns);
// strKindLabel, strConstraint, strTable: the constraint item's columns 0 to 2.
QString F_ConstraintInfoText(const QString& strKindLabel, const QString& strConstraint, const QString& strTable,
                             const QString& strColumns);
// The statement and ";"; "" for a heap (no key to create), which the main
// screen names with kHeapMessage instead.
inline const QString kHeapMessage = QStringLiteral("はキーを持たない(ヒープ)ため、CREATE INDEX 文はありません。");
QString F_IndexCreateSQL(const ObjectName& index, const QString& strKeyLabel, const ObjectName& table,
                         const typIndexKeys& keys);

// The next item whose name holds strFind (case ignored): after intSelected to
// the end, then from the first item up to intSelected itself; with no item
// selected (-1) the whole list once. -1 when nothing matches.
int F_FindObject(const QStringList& names, int intSelected, const QString& strFind);

// Every name followed by CR LF.
QString F_ObjectListText(const QStringList& names);
