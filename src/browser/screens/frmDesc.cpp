/*
 * Shows the columns of the table model in a fixed-size modal report list and can add them to the
 * column dictionary. The constructor sets up the list's ten headers. S_Load fills one row per
 * column from gColumns, and S_DispInfo calls it before exec so the rows are there when the screen
 * appears. F_OpenDesc creates the screen on the stack for a single modal showing.
 */
#include "browser/screens/frmDesc.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "catalogue/modTableModel.h"
#include "catalogue/modTypeTable.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "controls/modReportList.h"
#include "dictionary/modDicColumns.h"
#include "dictionary/screens/modDicList.h"
#include "services/modScreens.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmDesc::frmDesc(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_twips.S_PlaceAsDesigned(this);
    // The size is given in design twips and converted to pixels for this screen.
    setFixedSize(m_twips.px(10950), m_twips.px(5115));
    connect(cmdToDic, &QPushButton::clicked, this, &frmDesc::S_ToDic);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    m_lv = F_CreateReportList(picLV, false);
    // Each entry is a width, a caption and an alignment passed as they are to ColumnHeaderAdd. The
    // captions are UTF-8 literals, so they are read with fromUtf8.
    const struct {
        int width;
        const char* caption;
        int align;
    } columns[] = {{30, "No", 0},    {170, "カラム名", 0}, {150, "データ型", 0}, {40, "桁", 1},
                   {40, "小数", 1},  {50, "主キー", 2},    {40, "NULL", 2},      {45, "一意", 2},
                   {100, "外部", 0}, {200, "コメント", 0}};
    for (const auto& column : columns)
        m_lv->ColumnHeaderAdd(-1, QString(), column.width, QString::fromUtf8(column.caption), column.align);
}

frmDesc::~frmDesc() = default;

void frmDesc::S_Load() {
    // Redraw is turned off while rows are added and turned back on at the end.
    m_lv->AutoRedraw(false);
    m_lv->ListItemsClear();
    // gintColumnMax is the last index, not the count, so the loop runs gintColumnMax + 1 times and
    // none when it is -1. The No cell is 1-based: column 0 shows 1.
    for (int i = 0; i <= gintColumnMax; ++i) {
        const typColumn& column = gColumns[i];
        const int row = m_lv->ListItemsAdd(-1, QString(), QString::number(i + 1));
        // The order matches the headers after No: a scale of 0 shows blank, a primary key shows ○,
        // and a column that does not allow NULL shows ×.
        const QString cells[] = {column.strName,
                                 F_GetTypeName(column.intAdoType),
                                 QString::number(column.lngSize),
                                 column.intScale != 0 ? QString::number(column.intScale) : QString(),
                                 column.blnPrimaryKey ? QStringLiteral("○") : QString(),
                                 column.blnNullable ? QString() : QStringLiteral("×"),
                                 column.strUniqueNo,
                                 column.strReference,
                                 column.strComment};
        // Sub-items 1 to 9 take cells 0 to 8; sub-item 0 is the No text set when the row is added.
        for (int c = 0; c < 9; ++c) m_lv->ListItemsAddSubItem(row, c + 1, cells[c]);
    }
    m_lv->AutoRedraw(true);
}

void frmDesc::S_DispInfo() {
    S_Load();
    exec();
}

void frmDesc::S_ToDic() { S_ShowDicAppend(this, F_AppendModelColumns(gstrDicPath)); }

bool F_OpenDesc(const DescRequest& request) {
    frmDesc screen(request.parent);
    screen.S_DispInfo();
    // The result is true whatever the user does on the screen.
    return true;
}
