/*
 * A modal picker over the column dictionary. The constructor builds the six-column list and wires
 * double-click and the select button to S_Choose. F_ShowForm reloads the file, runs the dialog and
 * returns m_answer, which only S_Choose sets. Cancel leaves the answer empty because S_Load clears
 * it first.
 */
#include "dictionary/screens/frmDicList.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "services/modScreens.h"

#include <QPushButton>

frmDicList::frmDicList(QWidget* parent) : QDialog(parent) {
    setupUi(this);

    m_lv = std::make_unique<clsListViewEX>();
    m_lv->TargetPictureBox(picLV);
    S_CreateColumnList(*m_lv, true);
    connect(m_lv.get(), &clsListViewEX::DBClick, this, &frmDicList::S_Choose);
    connect(m_lv.get(), &clsListViewEX::ColumnClick, this, [this](int intColumn) { m_sort.S_Sort(*m_lv, intColumn); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmDicList::S_Choose);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmDicList::~frmDicList() = default;

QString frmDicList::F_ShowForm() {
    S_Load();
    exec();
    return m_answer;
}

void frmDicList::S_Load() {
    m_answer.clear();
    const Outcome<std::vector<typDicRow>> read = F_ReadDictionary(gstrDicPath);
    m_lv->AutoRedraw(false);
    m_lv->ListItemsClear();
    if (read)
        for (const typDicRow& row : read.value()) S_SetColumnRow(*m_lv, -1, row);
    m_lv->AutoRedraw(true);
    // A read failure leaves the list empty and is shown once redrawing is back on.
    if (!read)
        F_MsgBox(this, clsText::F_FailureText(read.failure()) + QStringLiteral("\r\n\r\n") +
                           QStringLiteral("カラム辞書情報の取得失敗！"));
}

void frmDicList::S_Choose() {
    const int intRow = m_lv->ListItemsSelectIndex();
    if (intRow < 0) return;
    m_answer = F_DicRowLine(F_GetColumnRow(*m_lv, intRow));
    accept();
}

// Always reports true, and a cancelled pick hands an empty line to the answer callback.
bool F_OpenDicList(const DicListRequest& request) {
    frmDicList screen(request.parent);
    const QString strLine = screen.F_ShowForm();
    if (request.answer) request.answer(strLine);
    return true;
}
