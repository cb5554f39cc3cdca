#pragma once
// The list every screen shows its rows in: report view, whole rows, grid
// lines, one row at a time, the selection kept visible.
#include <memory>

class QWidget;
class clsListViewEX;

std::unique_ptr<clsListViewEX> F_CreateReportList(QWidget* picLV, bool blnSortHeader);
