/*
 * Fills a ListTarget with catalogue objects of one kind: tables, views, indexes, constraints,
 * procedures, functions or triggers. Each filler wraps a typed walk in fill, which brackets the
 * rows with Begin and End and shows any failure only after End. Each item's data is a ListObject,
 * so owner and name travel with the row rather than being parsed from the shown text; index and
 * constraint items are tab-separated fields with the object name padded.
 */
#include "catalogue/modDBInfo_S_Walk.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"

#include "basics/clsString.h"
#include "basics/modIdentifiers.h"
#include "controls/DialogSeam.h"

#include <QWidget>

namespace {

const QString kTab = QStringLiteral("\t");

// Pads the name through clsString::F_AddSpace with 30 so the tab-separated fields that follow line
// up.
QString padded(const QString& strName) { return clsString().F_AddSpace(strName, 30, false); }

// Tables, views and modules store only the object; its table and label stay empty.
void addObject(ListTarget& target, const ObjectName& object) {
    target.AddItem(object.F_Display(), QVariant::fromValue(ListObject{object, {}, {}}));
}

// The target is shown again before any error box.
void fill(ListTarget& target, bool blnClear, const std::function<void()>& walk) {
    target.Begin(blnClear);
    // A failure stops the walk, but rows already added stay in the target.
    const auto failure = F_TryCatalogue(walk);
    target.End();
    if (failure) S_ShowFailure(target.Widget()->window(), *failure);
}

void addSchema(ListTarget& target, bool blnViews, bool blnClear, const QString& strOwner, bool blnSystem) {
    fill(target, blnClear, [&] {
        S_WalkSchemaTables(blnViews, strOwner, blnSystem, [&](const SchemaRow& row) {
            addObject(target, {row.owner, row.name});
        });
    });
}

void addModules(ListTarget& target, ModuleKind kind, const QString& strOwner, bool blnSystem) {
    // Module lists are always cleared first, while the caller chooses for tables and views.
    fill(target, true, [&] {
        S_WalkModules(kind, strOwner, blnSystem, [&](const ModuleRow& row) {
            addObject(target, {row.owner, row.name});
        });
    });
}

}  // namespace

void S_AddTables(ListTarget target, bool blnClear, const QString& strOwner, bool blnSystem) {
    addSchema(target, false, blnClear, strOwner, blnSystem);
}

void S_AddViews(ListTarget target, bool blnClear, const QString& strOwner, bool blnSystem) {
    addSchema(target, true, blnClear, strOwner, blnSystem);
}

void S_AddIndexes(ListTarget target, const QString& strOwner, bool blnSystem) {
    fill(target, true, [&] {
        S_WalkIndexes(strOwner, blnSystem, [&](const IndexRow& row) {
            // The data holds the index, its table and the key label derived from the status
            // number.
            const ListObject index{
                {row.indexOwner, row.indexName}, {row.tableOwner, row.tableName}, F_IndexKeyLabel(row.status)};
            target.AddItem(padded(index.object.F_Display()) + kTab + index.label + kTab + index.table.F_Display(),
                           QVariant::fromValue(index));
        });
    });
}

void S_AddConstraints(ListTarget target, const QString& strOwner, bool blnSystem) {
    fill(target, true, [&] {
        S_WalkConstraints(strOwner, blnSystem, [&](const ConstraintRow& row) {
            // The table takes the constraint's owner, since the row carries only one owner.
            const ListObject constraint{{row.owner, row.name}, {row.owner, row.tableName}, row.kindLabel};
            target.AddItem(row.kindLabel + kTab + padded(row.name) + kTab + constraint.table.F_Display(),
                           QVariant::fromValue(constraint));
        });
    });
}

void S_AddProcedures(ListTarget target, const QString& strOwner, bool blnSystem) {
    addModules(target, ModuleKind::Procedures, strOwner, blnSystem);
}

void S_AddFunctions(ListTarget target, const QString& strKind, const QString& strOwner, bool blnSystem) {
    if (strKind == QStringLiteral("FUNCT")) {
        addModules(target, ModuleKind::Functions, strOwner, blnSystem);
        return;
    }
    // Any other kind runs no query: a message is shown and the list is emptied.
    F_MsgBox(target.Widget()->window(), kOracleOnly);
    target.Begin(true);
    target.End();
}

void S_AddTriggers(ListTarget target, const QString& strOwner, bool blnSystem) {
    addModules(target, ModuleKind::Triggers, strOwner, blnSystem);
}
