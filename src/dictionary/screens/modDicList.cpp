/*
 * Helpers shared by the dictionary screens for a six-column list of dictionary rows. They create
 * the list, move rows between typDicRow and list items, keep a selection after a removal, toggle
 * the sort direction, and report the outcome of a dictionary append.
 */
#include "dictionary/screens/modDicList.h"

#include "basics/clsText.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"

#include <QWidget>

void S_CreateColumnList(clsListViewEX& lv, bool blnSortHeader) {
    lv.Create();
    lv.ViewStyle(1);
    lv.FullRowSelect(true);
    lv.GlidLine(true);
    lv.SingleSel(true);
    lv.ShowSelAlways(true);
    lv.NoSortHeader(!blnSortHeader);
    lv.ColumnHeaderAdd(-1, QString(), 170, QStringLiteral("カラム名"), 0);
    lv.ColumnHeaderAdd(-1, QString(), 150, QStringLiteral("データ型"), 0);
    lv.ColumnHeaderAdd(-1, QString(), 80, QStringLiteral("サイズ"), 1);
    lv.ColumnHeaderAdd(-1, QString(), 45, QStringLiteral("NULL"), 2);
    lv.ColumnHeaderAdd(-1, QString(), 100, QStringLiteral("DEFAULT"), 2);
    lv.ColumnHeaderAdd(-1, QString(), 45, QStringLiteral("一意"), 2);
}

void S_SetColumnRow(clsListViewEX& lv, int intRow, const typDicRow& row) {
    // ListItemsAdd returns the new row's index, which the sub-item loop then fills.
    if (intRow < 0)
        intRow = lv.ListItemsAdd(-1, QString(), row[0]);
    else
        lv.ListView_SetItemText(intRow, 0, row[0]);
    for (int i = 1; i < 6; ++i) lv.ListItemsAddSubItem(intRow, i, row[i]);
}

typDicRow F_GetColumnRow(const clsListViewEX& lv, int intRow) {
    typDicRow row;
    for (int i = 0; i < 6; ++i) row[i] = lv.ListItemsText(intRow, i);
    return row;
}

std::vector<typDicRow> F_GetColumnRows(const clsListViewEX& lv) {
    std::vector<typDicRow> rows;
    for (int r = 0; r < lv.ListItemsCount(); ++r) rows.push_back(F_GetColumnRow(lv, r));
    return rows;
}

void S_SelectAfterRemove(clsListViewEX& lv, int intRow) {
    const int count = lv.ListItemsCount();
    if (count == 0) return;
    // For example, removing index 3 of four rows leaves three, so index 2 is selected. An empty
    // list selects nothing.
    lv.LV_SetIndex(intRow < count ? intRow : count - 1);
}

void clsColumnSort::S_Sort(clsListViewEX& lv, int intColumn) {
    // A new column starts at key 0 and each repeat click flips it: clicking column 0 gives 0,
    // clicking it again gives 1, then clicking column 1 gives 0.
    key_ = intColumn == lastColumn_ ? 1 - key_ : 0;
    lastColumn_ = intColumn;
    lv.ListView_SortItem(intColumn, key_, intColumn == 2 ? 1 : 0);
}

void S_ShowDicAppend(QWidget* parent, const Outcome<DicAppend>& appended) {
    if (!appended) {
        // A failed append shows its failure text with the information icon, the same icon a
        // successful one uses. Known uses the default icon.
        F_MsgBox(parent, clsText::F_FailureText(appended.failure()), MsgIcon::Information);
        return;
    }
    switch (appended.value()) {
        case DicAppend::Known:
            F_MsgBox(parent, kDicKnownMessage);
            break;
        case DicAppend::Added:
            F_MsgBox(parent, kDicAddedMessage, MsgIcon::Information);
            break;
        case DicAppend::NoFile:
            break;
    }
}
