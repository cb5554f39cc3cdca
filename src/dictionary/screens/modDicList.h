#pragma once
// The six-column list of column definitions shared by the dictionary
// screens and the table creation wizard.
#include "basics/modFailure.h"
#include "dictionary/modDictionary.h"

class QWidget;
class clsListViewEX;

// Says how an addition to the column dictionary went: already known, added,
// or why it failed. A missing file says nothing.
void S_ShowDicAppend(QWidget* parent, const Outcome<DicAppend>& appended);

// Creates the list in its host with the six columns; header clicks sort
// only when blnSortHeader.
void S_CreateColumnList(clsListViewEX& lv, bool blnSortHeader);
// Appends a row (intRow -1) or rewrites row intRow.
void S_SetColumnRow(clsListViewEX& lv, int intRow, const typDicRow& row);
typDicRow F_GetColumnRow(const clsListViewEX& lv, int intRow);
std::vector<typDicRow> F_GetColumnRows(const clsListViewEX& lv);
// After a row was removed at intRow: the row now there, or the new last one.
void S_SelectAfterRemove(clsListViewEX& lv, int intRow);
// The "サイズ" column sorts as numbers, the others as text; every click
// on the same column alternates the direction.
class clsColumnSort {
public:
    void S_Sort(clsListViewEX& lv, int intColumn);

private:
    int lastColumn_ = -1;
    int key_ = 1;
};
