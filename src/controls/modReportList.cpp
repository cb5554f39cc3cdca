/*
 * Creates the report list on the given widget and sets its view style and flags. The header sorts
 * only when blnSortHeader is true, and the caller owns the list.
 */
#include "controls/modReportList.h"

#include "controls/clsListViewEX.h"

#include <QWidget>

std::unique_ptr<clsListViewEX> F_CreateReportList(QWidget* picLV, bool blnSortHeader) {
    auto lv = std::make_unique<clsListViewEX>();
    lv->TargetPictureBox(picLV);
    lv->Create();
    lv->ViewStyle(1);
    lv->FullRowSelect(true);
    lv->GlidLine(true);
    lv->NoSortHeader(!blnSortHeader);
    lv->ShowSelAlways(true);
    lv->SingleSel(true);
    return lv;
}
