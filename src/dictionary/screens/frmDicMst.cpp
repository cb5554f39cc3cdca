/*
 * An editor window over the column dictionary. F_OpenDicMst creates it and S_Load fills the list
 * from the file. Edits through the column screen and deletions change only the list, while
 * m_blnChanged records that it has been edited since the last load or save. Saving writes the
 * whole list back with F_WriteDictionary and clears the flag. Closing with unsaved edits asks
 * whether to save; a failed save or a cancel keeps the window open, and on closing the owner is
 * shown again.
 */
#include "dictionary/screens/frmDicMst.h"

#include "basics/clsString.h"
#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {
constexpr int kRightButton = 2;
constexpr int kDeleteKey = 46;

QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    return button;
}
}  // namespace

frmDicMst::frmDicMst(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // The lambda drops F_Save's result, since F_Save has already shown any failure.
    connect(actSave, &QAction::triggered, this, [this] { F_Save(); });
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(actEdit, &QAction::triggered, this, &frmDicMst::S_EditRow);
    connect(actDelete, &QAction::triggered, this, &frmDicMst::S_DeleteRow);

    // Standard icons of the style, which a .ui file cannot name, on buttons
    // that keep their names (a tool bar of a .ui file holds actions only).
    auto* tools = addToolBar(QStringLiteral("tools"));
    tools->setMovable(false);
    cmdSave = toolButton(this, "cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("変更内容を保存します(Ctrl+S)"));
    cmdEdit[0] = toolButton(this, "cmdEdit0", QStyle::SP_FileDialogDetailedView, QStringLiteral("カラムを変更します"));
    cmdEdit[1] = toolButton(this, "cmdEdit1", QStyle::SP_TrashIcon, QStringLiteral("カラムを削除します(Delete)"));
    for (QToolButton* button : {cmdSave, cmdEdit[0], cmdEdit[1]}) tools->addWidget(button);
    connect(cmdSave, &QToolButton::clicked, this, [this] { F_Save(); });
    connect(cmdEdit[0], &QToolButton::clicked, this, &frmDicMst::S_EditRow);
    connect(cmdEdit[1], &QToolButton::clicked, this, &frmDicMst::S_DeleteRow);

    picLV->addAction(actDelete);

    m_lv = std::make_unique<clsListViewEX>();
    m_lv->TargetPictureBox(picLV);
    S_CreateColumnList(*m_lv, true);
    connect(m_lv.get(), &clsListViewEX::DBClick, this, &frmDicMst::S_EditRow);
    connect(m_lv.get(), &clsListViewEX::ColumnClick, this, [this](int intColumn) { m_sort.S_Sort(*m_lv, intColumn); });
    // Only the button numbered kRightButton opens the edit menu, at the cursor's screen position.
    connect(m_lv.get(), &clsListViewEX::MouseDown, this, [this](int Button, int, int, int) {
        if (Button == kRightButton) mnuEdit->popup(QCursor::pos());
    });
    // The key numbered kDeleteKey deletes the selected row, just as the toolbar button and the
    // menu action do.
    connect(m_lv.get(), &clsListViewEX::KeyDown, this, [this](int KeyCode, int) {
        if (KeyCode == kDeleteKey) S_DeleteRow();
    });
}

frmDicMst::~frmDicMst() = default;

void frmDicMst::S_Load() {
    const Outcome<std::vector<typDicRow>> read = F_ReadDictionary(gstrDicPath);
    m_lv->AutoRedraw(false);
    m_lv->ListItemsClear();
    if (read)
        for (const typDicRow& row : read.value()) S_SetColumnRow(*m_lv, -1, row);
    m_lv->AutoRedraw(true);
    if (!read)
        F_MsgBox(this, clsText::F_FailureText(read.failure()) + QStringLiteral("\r\n\r\n") +
                           QStringLiteral("カラム辞書情報の取得失敗！"));
    // The first row is selected even after a failed read. The flag is cleared because nothing in
    // the list has been edited yet.
    m_lv->LV_SetIndex(0);
    m_blnChanged = false;
}

bool frmDicMst::F_Save() {
    // The file is rewritten from the list in its current row order. On failure the flag stays set,
    // so closing asks again.
    if (const MaybeFailure failure = F_WriteDictionary(gstrDicPath, F_GetColumnRows(*m_lv))) {
        F_MsgBox(this, failure->description + QStringLiteral("\r\n\r\n") + QStringLiteral("辞書の保存失敗！"));
        return false;
    }
    m_blnChanged = false;
    return true;
}

void frmDicMst::S_EditRow() {
    const int intRow = m_lv->ListItemsSelectIndex();
    if (intRow < 0) return;
    const QString strLine = F_DicRowLine(F_GetColumnRow(*m_lv, intRow));
    const QString strResult = F_AskScreen(kScreenColumn, {.parent = this, .attr = strLine});
    // An empty result or an unchanged line leaves both the row and the flag alone.
    if (strResult.isEmpty() || strResult == strLine) return;
    const QStringList fields = strResult.split(QLatin1Char('\t'));
    // The result must split into exactly six TAB fields, and anything else is dropped. Each field
    // is only trimmed before it replaces the row.
    if (fields.size() != 6) return;
    typDicRow row;
    for (int i = 0; i < 6; ++i) row[i] = trimSpaces(fields[i]);
    S_SetColumnRow(*m_lv, intRow, row);
    m_blnChanged = true;
}

void frmDicMst::S_DeleteRow() {
    const int intRow = m_lv->ListItemsSelectIndex();
    if (intRow < 0) return;
    m_lv->ListItemsRemove(intRow);
    S_SelectAfterRemove(*m_lv, intRow);
    m_blnChanged = true;
}

// Yes saves and aborts the close if the save fails, No closes without saving, and Cancel or
// dismissing the box keeps the window open.
void frmDicMst::closeEvent(QCloseEvent* event) {
    if (m_blnChanged) {
        switch (F_MsgBox(this, QStringLiteral("変更内容を保存しますか？"), MsgIcon::Question, MsgButtons::YesNoCancel,
                         MsgResult::Yes)) {
            case MsgResult::Yes:
                if (!F_Save()) {
                    event->ignore();
                    return;
                }
                break;
            case MsgResult::No:
                break;
            default:
                event->ignore();
                return;
        }
    }
    // m_owner is a QPointer, so an owner that is already destroyed is null and skipped.
    if (m_owner) m_owner->show();
    event->accept();
}

bool F_OpenDicMst(const ScreenRequest& request) {
    // The window deletes itself on close, and this returns true at once, before any editing. The
    // owner is kept only to be shown again on close.
    auto* screen = new frmDicMst;
    screen->m_owner = request.parent;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->S_Load();
    screen->show();
    return true;
}
