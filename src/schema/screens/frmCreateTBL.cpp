/*
 * Two-page screen that builds a table definition and creates it. Page 0 holds the table name and
 * the column list m_lv, edited through the column dialog, the dictionary list and the move
 * buttons. S_Next checks the name and that a column exists, then opens page 1 with the column
 * names offered as key candidates. Page 1 holds the primary key and free extra clauses; S_ShowSQL
 * and S_Create build the statement through F_BuildSQL, and S_Create runs it. m_linesKept holds the
 * column lines at the last clone or creation, and closing asks before discarding columns that
 * differ from them.
 */
#include "schema/screens/frmCreateTBL.h"

#include "basics/clsString.h"
#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "dictionary/screens/modDicList.h"
#include "schema/modCreateTBL.h"
#include "schema/modObjectName.h"
#include "schema/screens/modObjectName_Shown.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/modObjectKind.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>

namespace {
// Compared with the Button argument of the list's MouseDown signal.
constexpr int kRightButton = 2;
const QString kPlace = QStringLiteral("テーブル作成画面");
const QString kDiscardQuestion =
    QStringLiteral("入力したカラムでテーブルはまだ作成されていません。\r\n入力内容を破棄して終了しても良いですか？");

// The columns as text lines, used both to fill m_linesKept and to compare against it on close.
QStringList F_ColumnLines(const clsListViewEX& lv) {
    QStringList lines;
    for (const typDicRow& row : F_GetColumnRows(lv)) lines << F_DicRowLine(row);
    return lines;
}
}  // namespace

// No Qt parent, so the screen is its own window; m_owner is only shown again when it closes.
// F_OpenCreateTBL turns delete-on-close back on.
frmCreateTBL::frmCreateTBL(QWidget* owner) : QMainWindow(nullptr), m_owner(owner) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    S_BuildControls();
    S_BuildMenus();
    // Starts on page 0 with the key controls matching chkPK.
    S_EnablePage(0);
    S_EnableKey();
}

frmCreateTBL::~frmCreateTBL() = default;

void frmCreateTBL::S_BuildControls() {
    setupUi(this);
    fraMode = {fraMode0, fraMode1};
    lblSub = {lblSub0, lblSub1, lblSub2};
    cmdColEdit = {cmdColEdit0, cmdColEdit1, cmdColEdit2};
    cmdColMove = {cmdColMove0, cmdColMove1};
    cmdMove = {cmdMove0, cmdMove1};
    cmdPKEdit = {cmdPKEdit0, cmdPKEdit1};
    cmdPKMove = {cmdPKMove0, cmdPKMove1};
    lblPaste = {lblPaste0, lblPaste1, lblPaste2};
    cmdCreate = {cmdCreate0, cmdCreate1};
    // Clicks on the paste labels reach eventFilter, which inserts the matching template.
    for (QLabel* paste : lblPaste) paste->installEventFilter(this);

    m_lv = std::make_unique<clsListViewEX>();
    m_lv->TargetPictureBox(picLV);
    S_CreateColumnList(*m_lv, false);

    connect(cmdColEdit[0], &QPushButton::clicked, this, &frmCreateTBL::S_NewColumn);
    connect(cmdColEdit[1], &QPushButton::clicked, this, &frmCreateTBL::S_ChangeColumn);
    connect(cmdColEdit[2], &QPushButton::clicked, this, &frmCreateTBL::S_DeleteColumn);
    connect(cmdColFromDic, &QPushButton::clicked, this, &frmCreateTBL::S_ColumnFromDic);
    connect(cmdColToDic, &QPushButton::clicked, this, &frmCreateTBL::S_ColumnToDic);
    connect(cmdColMove[0], &QPushButton::clicked, this, [this] { S_MoveColumn(-1); });
    connect(cmdColMove[1], &QPushButton::clicked, this, [this] { S_MoveColumn(1); });
    connect(cmdMove[0], &QPushButton::clicked, this, &frmCreateTBL::S_Next);
    connect(cmdMove[1], &QPushButton::clicked, this, &frmCreateTBL::S_Back);
    connect(chkPK, &QCheckBox::toggled, this, [this](bool blnOn) {
        S_EnableKey();
        if (blnOn) txtPK->setFocus();
    });
    connect(cmdPKEdit[0], &QPushButton::clicked, this, &frmCreateTBL::S_AddKey);
    connect(cmdPKEdit[1], &QPushButton::clicked, this, &frmCreateTBL::S_RemoveKey);
    connect(cmdPKMove[0], &QPushButton::clicked, this, [this] { S_MoveKey(-1); });
    connect(cmdPKMove[1], &QPushButton::clicked, this, [this] { S_MoveKey(1); });
    connect(cmdCreate[0], &QPushButton::clicked, this, &frmCreateTBL::S_Create);
    connect(cmdCreate[1], &QPushButton::clicked, this, &frmCreateTBL::S_ShowSQL);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_lv.get(), &clsListViewEX::DBClick, this, &frmCreateTBL::S_ChangeColumn);
    // "終了" is the screen's cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdExit, &QPushButton::click);
    // The popup needs mnuColumn enabled, which S_EnablePage allows only on page 0.
    connect(m_lv.get(), &clsListViewEX::MouseDown, this, [this](int Button, int, int, int) {
        if (Button == kRightButton && mnuColumn->isEnabled()) mnuColumn->popup(QCursor::pos());
    });
    connect(lstPK, &QWidget::customContextMenuRequested, this, [this] {
        // mnuPK is enabled only on page 1, so the key menu pops up only there.
        if (mnuPK->isEnabled()) mnuPK->popup(QCursor::pos());
    });
}

// The menus are the form's; this connects their commands.
void frmCreateTBL::S_BuildMenus() {
    connect(mnuNext, &QAction::triggered, this, &frmCreateTBL::S_Next);
    connect(mnuBack, &QAction::triggered, this, &frmCreateTBL::S_Back);
    connect(mnuCreate, &QAction::triggered, this, &frmCreateTBL::S_Create);
    connect(mnuShowSQL, &QAction::triggered, this, &frmCreateTBL::S_ShowSQL);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // The button names F5; both keys start the creation.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        // The enabled check keeps F5 silent on page 0, where mnuCreate is off.
        if (mnuCreate->isEnabled()) S_Create();
    });

    connect(mnuColNew, &QAction::triggered, this, &frmCreateTBL::S_NewColumn);
    connect(mnuColChange, &QAction::triggered, this, &frmCreateTBL::S_ChangeColumn);
    connect(mnuColDelete, &QAction::triggered, this, &frmCreateTBL::S_DeleteColumn);
    connect(mnuColFromDic, &QAction::triggered, this, &frmCreateTBL::S_ColumnFromDic);
    connect(mnuColToDic, &QAction::triggered, this, &frmCreateTBL::S_ColumnToDic);
    // (U) and (D) belong to 変更 and 削除 in this menu.
    connect(mnuColUp, &QAction::triggered, this, [this] { S_MoveColumn(-1); });
    connect(mnuColDown, &QAction::triggered, this, [this] { S_MoveColumn(1); });

    connect(mnuPKAdd, &QAction::triggered, this, &frmCreateTBL::S_AddKey);
    connect(mnuPKRemove, &QAction::triggered, this, &frmCreateTBL::S_RemoveKey);
    connect(mnuPKUp, &QAction::triggered, this, [this] { S_MoveKey(-1); });
    connect(mnuPKDown, &QAction::triggered, this, [this] { S_MoveKey(1); });
}

int frmCreateTBL::page() const { return stkPages->currentIndex(); }

// Page 1 is the key page: its menus and create buttons are enabled and page 0's column menus
// disabled, or the reverse, before switching pages.
void frmCreateTBL::S_EnablePage(int intPage) {
    const bool blnKeys = intPage == 1;
    mnuNext->setEnabled(!blnKeys);
    mnuColumn->setEnabled(!blnKeys);
    mnuColumn->menuAction()->setEnabled(!blnKeys);
    for (QAction* action : {mnuBack, mnuCreate, mnuShowSQL}) action->setEnabled(blnKeys);
    mnuPK->setEnabled(blnKeys);
    mnuPK->menuAction()->setEnabled(blnKeys);
    for (QPushButton* b : cmdCreate) b->setEnabled(blnKeys);
    stkPages->setCurrentIndex(intPage);
}

// The key controls follow chkPK, which itself stays enabled.
void frmCreateTBL::S_EnableKey() {
    const bool blnOn = chkPK->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{lblSub[1], txtPK, cboPK, lstPK, cmdPKEdit[0], cmdPKEdit[1],
                                                           cmdPKMove[0], cmdPKMove[1]})
        widget->setEnabled(blnOn);
}

// Clone rows replace the list with redraw off during the fill; m_linesKept is taken afterwards, so
// closing an unchanged clone asks nothing.
void frmCreateTBL::S_TableClone() {
    m_lv->AutoRedraw(false);
    m_lv->ListItemsClear();
    for (const typDicRow& row : F_CloneRows()) S_SetColumnRow(*m_lv, -1, row);
    m_lv->AutoRedraw(true);
    m_lv->LV_SetIndex(0);
    m_linesKept = F_ColumnLines(*m_lv);
}

void frmCreateTBL::S_AddLine(const QString& strLine) {
    typDicRow row;
    // An empty result, as after cancel, or a line that does not parse adds nothing and shows
    // nothing.
    if (strLine.isEmpty() || !F_RowFromLine(strLine, row)) return;
    if (F_HasColumnName(F_GetColumnRows(*m_lv), row[0])) {
        F_MsgBox(this, kDuplicateColumnMessage);
        return;
    }
    S_SetColumnRow(*m_lv, -1, row);
    // The new row is the last one and becomes the selection.
    m_lv->LV_SetIndex(m_lv->ListItemsCount() - 1);
}

void frmCreateTBL::S_NewColumn() { S_AddLine(F_AskScreen(kScreenColumn, {.parent = this, .attr = QString()})); }

void frmCreateTBL::S_ColumnFromDic() { S_AddLine(F_AskScreen(kScreenDicList, {.parent = this})); }

void frmCreateTBL::S_ChangeColumn() {
    const int intRow = m_lv->ListItemsSelectIndex();
    // Does nothing on page 1 or with no selected row.
    if (intRow < 0 || page() != 0) return;
    const QString strLine = F_DicRowLine(F_GetColumnRow(*m_lv, intRow));
    const QString strResult = F_AskScreen(kScreenColumn, {.parent = this, .attr = strLine});
    typDicRow row;
    // An empty, unchanged or unparsable result leaves the row as it was.
    if (strResult.isEmpty() || strResult == strLine || !F_RowFromLine(strResult, row)) return;
    // intRow is passed as well, so the row being edited is not counted against its own name.
    if (F_HasColumnName(F_GetColumnRows(*m_lv), row[0], intRow)) {
        F_MsgBox(this, kDuplicateColumnMessage);
        return;
    }
    S_SetColumnRow(*m_lv, intRow, row);
}

void frmCreateTBL::S_DeleteColumn() {
    const int intRow = m_lv->ListItemsSelectIndex();
    if (intRow < 0) return;
    m_lv->ListItemsRemove(intRow);
    // The list's selection is moved after the removed row is gone.
    S_SelectAfterRemove(*m_lv, intRow);
}

void frmCreateTBL::S_MoveColumn(int intStep) {
    const int intRow = m_lv->ListItemsSelectIndex();
    const int intOther = intRow + intStep;
    // Swaps the row with its neighbour: row 2 with step -1 swaps with row 1 and selects row 1; the
    // first row cannot move up nor the last down.
    if (intRow < 0 || intOther < 0 || intOther >= m_lv->ListItemsCount()) return;
    const typDicRow row = F_GetColumnRow(*m_lv, intRow);
    S_SetColumnRow(*m_lv, intRow, F_GetColumnRow(*m_lv, intOther));
    S_SetColumnRow(*m_lv, intOther, row);
    m_lv->LV_SetIndex(intOther);
}

void frmCreateTBL::S_ColumnToDic() {
    const int intRow = m_lv->ListItemsSelectIndex();
    if (intRow < 0) return;
    const typDicRow row = F_GetColumnRow(*m_lv, intRow);
    // The column is appended to the dictionary at gstrDicPath under its name, and the outcome is
    // shown.
    S_ShowDicAppend(this, F_AppendDicLine(gstrDicPath, row[0], F_DicRowLine(row)));
}

void frmCreateTBL::S_Next() {
    if (page() != 0) return;
    // The trimmed name is written back before the checks, so later steps use the same text.
    txtTableName->setText(trimSpaces(txtTableName->text()));
    const MaybeFailure refusal = F_CheckNameLength(txtTableName->text(), 0);
    if (refusal) F_MsgBox(this, refusal->description);
    // The name check runs only after the length check passes; either refusal keeps page 0 with
    // focus on the name.
    if (refusal || !F_CheckObjectName(this, txtTableName->text(), 0)) {
        txtTableName->setFocus();
        return;
    }
    if (m_lv->ListItemsCount() == 0) {
        F_MsgBox(this, QStringLiteral("カラムを設定して下さい！"));
        return;
    }
    QStringList names;
    for (const typDicRow& row : F_GetColumnRows(*m_lv)) names << row[0];
    cboPK->clear();
    cboPK->addItems(names);
    cboPK->setCurrentIndex(0);
    // Drops keys whose column no longer exists; walking from the end keeps takeItem from shifting
    // rows not yet visited.
    for (int i = lstPK->count() - 1; i >= 0; --i)
        if (!names.contains(lstPK->item(i)->text())) delete lstPK->takeItem(i);
    S_EnablePage(1);
    chkPK->setFocus();
}

void frmCreateTBL::S_Back() {
    if (page() != 1) return;
    S_EnablePage(0);
    txtTableName->setFocus();
}

void frmCreateTBL::S_AddKey() {
    const QString name = cboPK->currentText();
    if (name.isEmpty()) return;
    const QList<QListWidgetItem*> found = lstPK->findItems(name, Qt::MatchExactly);
    // A column already in the key is not added twice, and no message is shown.
    if (!found.isEmpty()) return;
    lstPK->addItem(name);
    lstPK->setCurrentRow(lstPK->count() - 1);
}

void frmCreateTBL::S_RemoveKey() {
    const int intRow = lstPK->currentRow();
    if (intRow < 0) return;
    delete lstPK->takeItem(intRow);
    // Selects the row that moved into the gap, or the new last row: removing index 2 of 3 selects
    // index 1.
    if (lstPK->count() > 0) lstPK->setCurrentRow(std::min(intRow, lstPK->count() - 1));
}

void frmCreateTBL::S_MoveKey(int intStep) {
    const int intRow = lstPK->currentRow();
    const int intOther = intRow + intStep;
    if (lstPK->count() < 2 || intRow < 0 || intOther < 0 || intOther >= lstPK->count()) return;
    QListWidgetItem* item = lstPK->takeItem(intRow);
    lstPK->insertItem(intOther, item);
    lstPK->setCurrentRow(intOther);
}

void frmCreateTBL::S_Paste(int intIndex) {
    // Indexes 0 to 2 match lblPaste0 to lblPaste2 and these three templates.
    const QString templates[] = {kTemplateFK, kTemplateUQ, kTemplateCK};
    if (intIndex < 0 || intIndex > 2) return;
    QTextCursor cursor = txtAddWhere->textCursor();
    // Collapses any selection to its start, so the template and its line break go in before the
    // selected text instead of replacing it.
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(templates[intIndex] + QStringLiteral("\r\n"));
}

// Checks the key name, then that keys exist, then the rows; any refusal shows a message and
// returns "".
QString frmCreateTBL::F_BuildSQL() {
    typCreateTBL table;
    table.strTable = txtTableName->text();
    table.rows = F_GetColumnRows(*m_lv);
    table.blnPK = chkPK->isChecked();
    if (table.blnPK) {
        const MaybeFailure refusal = F_CheckNameLength(txtPK->text(), 1);
        if (refusal) F_MsgBox(this, refusal->description);
        if (refusal || !F_CheckObjectName(this, trimSpaces(txtPK->text()), 1)) {
            txtPK->setFocus();
            return QString();
        }
        if (lstPK->count() == 0) {
            F_MsgBox(this, QStringLiteral("プライマリーキーを正しく設定して下さい！"));
            txtPK->setFocus();
            return QString();
        }
        table.strPKName = txtPK->text();
        // Key columns go in lstPK order, which S_MoveKey changes.
        for (int i = 0; i < lstPK->count(); ++i) table.pkColumns << lstPK->item(i)->text();
    }
    if (const MaybeFailure refusal = F_CheckCreateRows(table.rows)) {
        F_MsgBox(this, refusal->description);
        return QString();
    }
    table.strAddWhere = txtAddWhere->toPlainText();
    return F_CreateTBLText(table);
}

void frmCreateTBL::S_ShowSQL() {
    // Building is allowed only from page 1, where the key settings are shown.
    if (page() != 1) return;
    const QString strSQL = F_BuildSQL();
    if (strSQL.isEmpty()) return;
    F_OpenScreen(kScreenDisplay, {.parent = this, .text = strSQL, .title = QString()});
}

void frmCreateTBL::S_Create() {
    if (page() != 1) return;
    const QString strSQL = F_BuildSQL();
    if (strSQL.isEmpty()) return;
    S_WriteTrace(strSQL, kPlace);
    QString strErr;
    long lngRecords = 0;
    if (!F_ExecuteSQL(strSQL, strErr, false, lngRecords)) return;
    // After a successful run the current columns count as kept, so closing asks nothing.
    m_linesKept = F_ColumnLines(*m_lv);
    F_MsgBox(this, QStringLiteral("テーブルを作成しました。"), MsgIcon::Information);
    // The created table is announced qualified with gstrDefaultOwner and a dot.
    emit sessionEvents().objectCreated(ObjectKind::Table, gstrDefaultOwner + u'.' + txtTableName->text());
    // Back on page 0 with the columns still listed for another table.
    S_EnablePage(0);
    txtTableName->setFocus();
}

bool frmCreateTBL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // The label's index is the template index S_Paste takes.
        for (int i = 0; i < 3; ++i)
            if (watched == lblPaste[i]) S_Paste(i);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmCreateTBL::closeEvent(QCloseEvent* event) {
    // Asks only when the columns differ from m_linesKept; No is the default, and any answer but
    // Yes keeps the screen open and m_owner hidden.
    if (F_ColumnLines(*m_lv) != m_linesKept &&
        F_MsgBox(this, kDiscardQuestion, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No) != MsgResult::Yes) {
        event->ignore();
        return;
    }
    if (m_owner) m_owner->show();
    event->accept();
}

bool F_OpenCreateTBL(const CreateTableRequest& request) {
    auto* screen = new frmCreateTBL(request.parent);
    // Closing now frees the screen; the clone rows are loaded before it is shown.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (request.clone) screen->S_TableClone();
    screen->show();
    return true;
}
