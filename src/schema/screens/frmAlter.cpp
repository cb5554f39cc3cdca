/*
 * Main window for changing an existing table: it reads the shared table model, lists the columns
 * with a mark column (added, to drop, or none) and the constraints, and lets the user add or
 * change new columns, mark existing ones for dropping, drop a constraint, or run free text after a
 * fixed ALTER TABLE prefix. Each action runs its statements through F_Run under one
 * FailureOnceScope, then S_Reload reads the model again and puts the marks still pending back on
 * the list. Closing shows the owner again, and F_OpenAlter makes the window delete itself on
 * close.
 */
#include "schema/screens/frmAlter.h"

#include "basics/clsString.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "controls/DialogSeam.h"
#include "controls/ElidedLabel.h"
#include "controls/WaitCursor.h"
#include "controls/clsListViewEX.h"
#include "controls/modReportList.h"
#include "services/modExeSQL_S.h"
#include "services/modFailureOnce.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>

namespace {
// Families are tried in the listed order, so the fixed-width layout also gets a Japanese monospace
// face where MS Gothic is absent.
QFont gothic(int intPoints) {
    return QFont(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                             QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")},
                 intPoints);
}

// The table model as last read, put back when a new read fails.
struct KnownModel {
    // Members copy the globals when the object is constructed, so it has to be created before the
    // model is read again.
    std::vector<typColumn> columns = gColumns;
    short columnMax = gintColumnMax;
    std::vector<typConstraint> constraints = gConstraints;
    short constraintMax = gintConstraintMax;
    QString pkList = gstrPKList;
    QString pkColumns = gstrPKColumns;
    void S_Restore() const {
        gColumns = columns;
        gintColumnMax = columnMax;
        gConstraints = constraints;
        gintConstraintMax = constraintMax;
        gstrPKList = pkList;
        gstrPKColumns = pkColumns;
    }
};
}  // namespace

// No Qt parent: the window is top-level, and the owner is kept only to be shown again on close.
frmAlter::frmAlter(QWidget* owner) : QMainWindow(nullptr), m_owner(owner) {
    setupUi(this);
    // The numbered form widgets are gathered into arrays so handlers can reach them by index.
    fraMode = {fraMode0, fraMode1, fraMode2};
    cmdColumnEdit = {cmdColumnEdit0, cmdColumnEdit1, cmdColumnEdit2, cmdColumnEdit3};
    lblPaste = {lblPaste0, lblPaste1, lblPaste2, lblPaste3};
    lstConst->setFont(gothic(12));
    txtSQL->setFont(gothic(10));
    // The paste labels act as buttons through eventFilter.
    for (QLabel* paste : lblPaste) paste->installEventFilter(this);

    m_lv = F_CreateReportList(picLV, false);
    const struct {
        int width;
        const char* caption;
        int align;
    } columns[] = {{45, "変更", 2}, {170, "カラム名", 0}, {150, "データ型", 0}, {80, "サイズ", 1}, {50, "主キー", 2},
                   {45, "NULL", 2}, {100, "DEFAULT", 2},  {45, "一意", 2},      {100, "外部", 0}};
    for (const auto& column : columns)
        m_lv->ColumnHeaderAdd(-1, QString(), column.width, QString::fromUtf8(column.caption), column.align);

    // The mode combo drives the stacked pages.
    connect(cboMode, &QComboBox::currentIndexChanged, stkModes, &QStackedWidget::setCurrentIndex);
    connect(cmdColumnEdit[0], &QPushButton::clicked, this, &frmAlter::S_AddColumn);
    connect(cmdColumnEdit[1], &QPushButton::clicked, this, &frmAlter::S_ChangeColumn);
    connect(cmdColumnEdit[2], &QPushButton::clicked, this, &frmAlter::S_ToggleDrop);
    connect(cmdColumnEdit[3], &QPushButton::clicked, this, &frmAlter::S_AddFromDic);
    connect(cmdExe, &QPushButton::clicked, this, &frmAlter::S_Apply);
    connect(cmdDropConst, &QPushButton::clicked, this, &frmAlter::S_DropConstraint);
    connect(cmdExecute, &QPushButton::clicked, this, &frmAlter::S_ExecuteFree);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Double-clicking a row does what the change button does.
    connect(m_lv.get(), &clsListViewEX::DBClick, this, &frmAlter::S_ChangeColumn);
    // "終了" is the screen's cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdExit, &QPushButton::click);
}

frmAlter::~frmAlter() = default;

void frmAlter::S_ShowForm(const ObjectName& table) {
    S_Load(table);
    show();
}

void frmAlter::S_Load(const ObjectName& table) {
    m_strTable = table;
    setWindowTitle(QStringLiteral("テーブル定義変更【%1テーブル】").arg(table.F_Display()));
    cboMode->setCurrentIndex(0);
    // The stack is set too, because setting the combo to the index it already has emits no change
    // signal.
    stkModes->setCurrentIndex(0);
    lblOther->setText(QStringLiteral("ALTER TABLE ") + F_AddOwnerBracket(table) + QLatin1Char(' '));
    // The read's result is not tested here; the list is filled from whatever the model then holds.
    F_ReadModel();
    S_FillColumns();
    S_FillConstraints();
    m_lv->LV_SetIndex(0);
}

bool frmAlter::F_ReadModel() {
    const WaitCursor wait;
    // One failure, one box: the steps after a lost server fail silently.
    const FailureOnceScope failures;
    gblnIsTable = true;
    bool blnUnsupported = false;
    // The reads run in this order: the model is cleared, constraints and references are read and
    // the key list built before the columns, then server types, key columns and the constraints
    // applied to the columns, the defaults, and the constraints once more.
    S_ClearTableInfo();
    S_GetConstraints(m_strTable);
    S_GetReferences(m_strTable);
    S_MakePKList();
    S_GetColumns(m_strTable, blnUnsupported);
    S_GetServerTypes(m_strTable);
    S_MakePKColumns();
    S_ApplyConstraints();
    S_GetDefaults(m_strTable);
    S_GetConstraints(m_strTable);
    // Success needs both no failure during the reads and at least one column.
    return !failures.F_First() && gintColumnMax >= 0;
}

void frmAlter::S_FillColumns() {
    m_lv->AutoRedraw(false);
    m_lv->ListItemsClear();
    for (const typAlterRow& row : F_AlterRows()) S_SetRow(-1, row);
    m_lv->AutoRedraw(true);
}

void frmAlter::S_FillConstraints() {
    lstConst->clear();
    for (const QString& line : F_ConstraintLines()) lstConst->addItem(line);
}

std::vector<typAlterRow> frmAlter::F_Rows() const {
    std::vector<typAlterRow> rows;
    for (int r = 0; r < m_lv->ListItemsCount(); ++r) {
        typAlterRow row;
        // Rows are copied as nine texts straight from the list, so the list, not the model,
        // carries the pending marks.
        for (int c = 0; c < 9; ++c) row[c] = m_lv->ListItemsText(r, c);
        rows.push_back(row);
    }
    return rows;
}

void frmAlter::S_SetRow(int intRow, const typAlterRow& row) {
    // A negative index appends a new item; otherwise the existing row's texts are overwritten.
    if (intRow < 0)
        intRow = m_lv->ListItemsAdd(-1, QString(), row[0]);
    else
        m_lv->ListView_SetItemText(intRow, 0, row[0]);
    for (int c = 1; c < 9; ++c) m_lv->ListItemsAddSubItem(intRow, c, row[c]);
}

void frmAlter::S_AddLine(const QString& strLine) {
    typAlterRow row;
    // Empty text means the column screen was cancelled; a line that cannot be parsed is dropped
    // without a message.
    if (strLine.isEmpty() || !F_AlterRowFromLine(strLine, row)) return;
    // The new name in column 1 is checked against every row, added or existing.
    if (F_HasAlterName(F_Rows(), row[1])) {
        F_MsgBox(this, QStringLiteral("既に同名のカラムが設定されています！"));
        return;
    }
    S_SetRow(-1, row);
    m_lv->LV_SetIndex(m_lv->ListItemsCount() - 1);
}

void frmAlter::S_AddColumn() { S_AddLine(F_AskScreen(kScreenColumn, {.parent = this, .attr = QString()})); }

void frmAlter::S_AddFromDic() { S_AddLine(F_AskScreen(kScreenDicList, {.parent = this})); }

void frmAlter::S_ChangeColumn() {
    const int intRow = m_lv->ListItemsSelectIndex();
    // Only rows carrying kMarkAdd can be edited; other rows, or no selection, do nothing.
    if (intRow < 0 || m_lv->ListItemsText(intRow, 0) != kMarkAdd) return;
    const std::vector<typAlterRow> rows = F_Rows();
    const QString strLine = F_AlterRowLine(rows[intRow]);
    const QString strResult = F_AskScreen(kScreenColumn, {.parent = this, .attr = strLine});
    typAlterRow row;
    // Cancelling, returning the same line, or a line that cannot be parsed leaves the row as it
    // is.
    if (strResult.isEmpty() || strResult == strLine || !F_AlterRowFromLine(strResult, row)) return;
    // intRow is excluded so the row may keep its own name.
    if (F_HasAlterName(rows, row[1], intRow)) {
        F_MsgBox(this, QStringLiteral("既に同名のカラムが設定されています！"));
        return;
    }
    S_SetRow(intRow, row);
}

void frmAlter::S_ToggleDrop() {
    const int intRow = m_lv->ListItemsSelectIndex();
    if (intRow < 0) return;
    const QString mark = m_lv->ListItemsText(intRow, 0);
    // An added row exists only in the list, so after confirmation it is removed instead of being
    // marked.
    if (mark == kMarkAdd) {
        if (F_MsgBox(this, QStringLiteral("追加したカラムを削除しても良いですか？"), MsgIcon::Question,
                     MsgButtons::YesNo, MsgResult::Yes) != MsgResult::Yes)
            return;
        m_lv->ListItemsRemove(intRow);
        // The selection stays at the same position, or moves to the new last row when the last one
        // was removed.
        if (m_lv->ListItemsCount() > 0) m_lv->LV_SetIndex(std::min(intRow, m_lv->ListItemsCount() - 1));
        return;
    }
    // Other rows toggle between kMarkDrop and no mark.
    m_lv->ListView_SetItemText(intRow, 0, mark == kMarkDrop ? QString() : kMarkDrop);
}

bool frmAlter::F_Run(const QString& strSQL) {
    // Once the server was lost in this action, the later statements cannot run.
    if (F_ServerLostHere()) return false;
    // The statement is traced before it runs, so a failing one is traced too.
    S_WriteTrace(strSQL, kAlterPlace);
    QString strErr;
    long lngRecords = 0;
    // Errors are left to F_ExecuteSQL; the caller gets only success or failure.
    return F_ExecuteSQL(strSQL, strErr, false, lngRecords);
}

void frmAlter::S_Apply() {
    const FailureOnceScope failures;
    std::vector<typAlterRow> rows = F_Rows();
    // The marks are checked before anything runs, so a refusal leaves the table untouched.
    if (const MaybeFailure refusal = F_CheckAlterMarks(rows)) {
        F_MsgBox(this, refusal->description);
        return;
    }
    // The lambda lets F_ApplyAlterMarks send each statement through F_Run, which stops running
    // statements once the server is lost.
    const bool blnDone = F_ApplyAlterMarks(rows, m_strTable, [this](const QString& strSQL) { return F_Run(strSQL); });
    if (blnDone) F_MsgBox(this, QStringLiteral("テーブルの変更が完了しました。"), MsgIcon::Information);
    // The reload runs whether or not every statement succeeded, with rows, as F_ApplyAlterMarks
    // left them, as the pending marks.
    S_Reload(rows);
}

void frmAlter::S_DropConstraint() {
    const FailureOnceScope failures;
    if (lstConst->count() == 0) {
        F_MsgBox(this, QStringLiteral("制約がありません！"));
        return;
    }
    const int intRow = lstConst->currentRow();
    // The selected row indexes gConstraints directly, so this relies on lstConst holding one line
    // per constraint in model order; a row past gintConstraintMax is refused.
    if (intRow < 0 || intRow > gintConstraintMax) {
        F_MsgBox(this, QStringLiteral("制約を選択して下さい！"));
        return;
    }
    // The default button is No, since the drop cannot be undone.
    if (F_MsgBox(this, QStringLiteral("一旦削除すると元には戻せません。\r\nそれでも実行しますか？"), MsgIcon::Question,
                 MsgButtons::YesNo, MsgResult::No) != MsgResult::Yes)
        return;
    // chkCascade decides whether the drop statement cascades.
    if (!F_Run(F_DropConstraintSQL(m_strTable, gConstraints[intRow].strName, chkCascade->isChecked()))) return;
    F_MsgBox(this, QStringLiteral("制約を削除しました。"), MsgIcon::Information);
    S_Reload(F_Rows());
}

void frmAlter::S_Paste(int intIndex) {
    const QString templates[] = {kAlterTemplatePK, kAlterTemplateFK, kAlterTemplateUQ, kAlterTemplateCK};
    // Only the four templates have labels; any other index inserts nothing.
    if (intIndex < 0 || intIndex > 3) return;
    QTextCursor cursor = txtSQL->textCursor();
    // Collapsing the selection to its start inserts the template before the selected text instead
    // of replacing it.
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(templates[intIndex] + QStringLiteral("\r\n"));
}

void frmAlter::S_ExecuteFree() {
    const FailureOnceScope failures;
    QString text = txtSQL->toPlainText();
    QString bare = text;
    bare.remove(QLatin1Char('\r'));
    bare.remove(QLatin1Char('\n'));
    // Line ends are removed before trimming, so a box of only line ends and spaces counts as
    // empty.
    if (trimSpaces(bare).isEmpty()) {
        F_MsgBox(this, QStringLiteral("SQL文が入力されていません！"));
        return;
    }
    // The text box holds LF line ends; the statement travels with CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The label holds "ALTER TABLE [owner].[table] ", so the typed text runs as the rest of that
    // statement.
    if (!F_Run(lblOther->text() + text)) return;
    F_MsgBox(this, QStringLiteral("SQL文を実行しました。"), MsgIcon::Information);
    S_Reload(F_Rows());
}

void frmAlter::S_Reload(const std::vector<typAlterRow>& pending) {
    // The list shows the table as the server now holds it, with the marks
    // of the statements that have not run. When the table cannot be read
    // again, the last known columns and constraints stay on screen, as the
    // statements that ran left them.
    const KnownModel known;
    // A server lost earlier in this action skips the reread entirely.
    if (F_ServerLostHere() || !F_ReadModel()) {
        known.S_Restore();
        m_lv->AutoRedraw(false);
        m_lv->ListItemsClear();
        // The pending rows are shown as they were, marks included.
        for (const typAlterRow& row : pending) S_SetRow(-1, row);
        m_lv->AutoRedraw(true);
        return;
    }
    S_FillColumns();
    const std::vector<typAlterRow> fresh = F_Rows();
    for (const typAlterRow& row : pending) {
        // Rows still marked as added are appended after the columns just read.
        if (row[0] == kMarkAdd) S_SetRow(-1, row);
        if (row[0] != kMarkDrop) continue;
        // Drop marks are put back by an exact, case-sensitive match of the name in column 1.
        for (int r = 0; r < static_cast<int>(fresh.size()); ++r)
            if (fresh[r][1] == row[1]) m_lv->ListView_SetItemText(r, 0, kMarkDrop);
    }
    S_FillConstraints();
}

bool frmAlter::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release on one of the four paste labels pastes its template; the event still goes on
    // to the base filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i)
            if (watched == lblPaste[i]) S_Paste(i);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmAlter::closeEvent(QCloseEvent* event) {
    // The owner is shown again on every close, whether from 終了, Esc or the title bar.
    if (m_owner) m_owner->show();
    event->accept();
}

// The window deletes itself when closed; the function returns true in every case.
bool F_OpenAlter(const AlterRequest& request) {
    auto* screen = new frmAlter(request.parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->S_ShowForm(request.table);
    return true;
}
