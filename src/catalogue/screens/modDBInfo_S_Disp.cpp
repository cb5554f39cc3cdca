/*
 * Shows catalogue objects of one kind in a clsListViewEX, with headers chosen per kind. Each entry
 * point calls begin, which turns redrawing off and clears rows and headers, then fill, which runs
 * a typed walk adding one row per object and turns redrawing back on. On success fill selects the
 * first row and sizes the headers; on failure it only repaints and shows the error. Each row's tag
 * is a ListObject holding the object, its table and its label.
 */
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_Walk.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"

#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"

#include <initializer_list>

namespace {

struct Header {
    QString text;
    int width;
    int align;  // 0 left, 2 centre
};

// Without a view there is no window, and nullptr is passed on to the message functions.
QWidget* windowOf(const clsListViewEX& lv) { return lv.view() ? lv.view()->window() : nullptr; }

void begin(clsListViewEX& lv, std::initializer_list<Header> headers) {
    lv.AutoRedraw(false);
    lv.ListItemsClear();
    lv.ColumnHeaderClear();
    // Headers are added in the order given, each with its own width and alignment.
    for (const Header& header : headers) lv.ColumnHeaderAdd(-1, QString(), header.width, header.text, header.align);
}

// The row carries its object as tag: the shown owner.name is never split again.
void addRow(clsListViewEX& lv, const ListObject& object, std::initializer_list<QString> cells) {
    // The first cell makes the row at the current end and the rest become sub-items from column 1
    // on, so cells must hold at least one entry.
    const int row = lv.ListItemsAdd(lv.ListItemsCount(), QString(), *cells.begin());
    lv.ListItemsSetTag(row, QVariant::fromValue(object));
    int column = 0;
    for (const QString& cell : cells) {
        if (column > 0) lv.ListItemsAddSubItem(row, column, cell);
        ++column;
    }
}

// Runs the walk; the list paints again once it is complete, or before the
// error box, so that the box never stands over the previous kind's rows.
void fill(clsListViewEX& lv, const std::function<void()>& walk) {
    if (const auto failure = F_TryCatalogue(walk)) {
        lv.AutoRedraw(true);
        S_ShowFailure(windowOf(lv), *failure);
        return;
    }
    // Only on success is the first row selected and the headers resized to their contents.
    lv.LV_SetIndex(0);
    lv.ListView_AutoHeaderSize();
    lv.AutoRedraw(true);
}

void dispSchema(clsListViewEX& lv, bool blnViews, const QString& strOwner, bool blnSystem) {
    begin(lv, {{blnViews ? QStringLiteral("ビュー名") : QStringLiteral("テーブル名"), 100, 0},
               {QStringLiteral("作成日"), 100, 0}});
    fill(lv, [&] {
        S_WalkSchemaTables(blnViews, strOwner, blnSystem, [&](const SchemaRow& row) {
            const ObjectName object{row.owner, row.name};
            addRow(lv, {object, {}, {}}, {object.F_Display(), F_FormatCreated(row.created)});
        });
    });
}

void dispModules(clsListViewEX& lv, ModuleKind kind, const QString& strHeader, const QString& strOwner,
                 bool blnSystem) {
    begin(lv, {{strHeader, 100, 0}});
    fill(lv, [&] {
        S_WalkModules(kind, strOwner, blnSystem, [&](const ModuleRow& row) {
            const ObjectName object{row.owner, row.name};
            addRow(lv, {object, {}, {}}, {object.F_Display()});
        });
    });
}

}  // namespace

void S_DispTables(clsListViewEX& lv, const QString& strOwner, bool blnSystem) {
    dispSchema(lv, false, strOwner, blnSystem);
}

void S_DispViews(clsListViewEX& lv, const QString& strOwner, bool blnSystem) {
    dispSchema(lv, true, strOwner, blnSystem);
}

void S_DispIndexes(clsListViewEX& lv, const QString& strOwner, bool blnSystem) {
    begin(lv, {{QStringLiteral("インデックス名"), 100, 0},
               {QStringLiteral("UNIQUE"), 50, 2},
               {QStringLiteral("TYPE"), 80, 2},
               {QStringLiteral("テーブル名"), 100, 0}});
    fill(lv, [&] {
        S_WalkIndexes(strOwner, blnSystem, [&](const IndexRow& row) {
            const ObjectName index{row.indexOwner, row.indexName};
            const ObjectName table{row.tableOwner, row.tableName};
            const QString label = F_IndexKeyLabel(row.status);
            // The TYPE column is left blank, and the UNIQUE column shows the label from the status
            // number.
            addRow(lv, {index, table, label}, {index.F_Display(), label, QString(), table.F_Display()});
        });
    });
}

void S_DispConstraints(clsListViewEX& lv, const QString& strOwner, bool blnSystem) {
    begin(
        lv,
        {{QStringLiteral("種類"), 100, 2}, {QStringLiteral("制約名"), 100, 0}, {QStringLiteral("テーブル名"), 100, 0}});
    fill(lv, [&] {
        S_WalkConstraints(strOwner, blnSystem, [&](const ConstraintRow& row) {
            const ObjectName constraint{row.owner, row.name};
            // The table name is shown bare, while the tag pairs it with the constraint's owner.
            addRow(lv, {constraint, {row.owner, row.tableName}, row.kindLabel},
                   {row.kindLabel, constraint.F_Display(), row.tableName});
        });
    });
}

void S_DispProcedures(clsListViewEX& lv, const QString& strOwner, bool blnSystem) {
    dispModules(lv, ModuleKind::Procedures, QStringLiteral("プロシージャ名"), strOwner, blnSystem);
}

void S_DispFunctions(clsListViewEX& lv, const QString& strKind, const QString& strOwner, bool blnSystem) {
    if (strKind == QStringLiteral("FUNCT")) {
        dispModules(lv, ModuleKind::Functions, QStringLiteral("ファンクション名"), strOwner, blnSystem);
        return;
    }
    // Package kinds run no query: the list keeps only its header, repaints, and the message
    // follows.
    begin(lv,
          {{strKind == QStringLiteral("PKGHD") ? QStringLiteral("パッケージ名") : QStringLiteral("パッケージボディ名"),
            100, 0}});
    lv.ListView_AutoHeaderSize();
    lv.AutoRedraw(true);
    F_MsgBox(windowOf(lv), kOracleOnly);
}

void S_DispTriggers(clsListViewEX& lv, const QString& strOwner, bool blnSystem) {
    dispModules(lv, ModuleKind::Triggers, QStringLiteral("トリガー名"), strOwner, blnSystem);
}
