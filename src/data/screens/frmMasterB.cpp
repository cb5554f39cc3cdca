/*
 * Shows one row of the searched table as a column of label, NULL toggle and line edit, one trio
 * per column of the loaded model, and turns the edits into an insert, update or delete. The
 * constructor builds the rows once. S_ShowForm then sets a mode, enables controls per column, and
 * for every mode but 0 reads the row back through F_LoadRow. An event filter on each field and
 * toggle handles keys, focus colouring and the check on leaving a field, and m_edited records
 * which fields changed since the last load. S_Execute validates, runs the statement, reports to
 * the sink and returns to the search screen.
 */
#include "data/screens/frmMasterB.h"

#include "basics/modCommon.h"
#include "connection/AdoTypeMap.h"
#include "controls/DialogSeam.h"
#include "controls/ElidedLabel.h"
#include "controls/WaitCursor.h"
#include "controls/clsStatusBar.h"
#include "data/modMasterList.h"
#include "data/modMasterRecord.h"
#include "data/modMaster_S_Edit.h"
#include "services/modExeSQL_S.h"
#include "services/modFailureOnce.h"
#include "services/modPlacement.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "services/screens/modExeSQL_Shown.h"
#include "services/screens/modPlacementWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace {

// Layout is in twips converted by m_twips. Rows start 540 down and each takes a 315-high field
// plus a 10 gap, so row 2 sits at 540 + 2*325 = 1190.
constexpr int kRowTop = 540;
constexpr int kRowStep = 315 + 10;
// At most this many rows are shown at once. Any more columns turn on the scroll bar, whose value
// is the first row shown.
constexpr int kRowsOnView = 15;
// Place name written to the trace with each statement.
const QString kPlace = QStringLiteral("データ編集画面");
const QString kFieldStyle = QStringLiteral("QLineEdit { background: white; }");
const QString kFocusStyle = QStringLiteral("QLineEdit { background: rgb(255,255,100); }");
const QString kLockedStyle = QStringLiteral("QLineEdit { background: rgb(200,200,200); }");

// Indexed by modes 0 to 4 for the window title; S_ShowForm clamps the mode, so an out-of-range
// mode cannot index past the end.
const char* const kModeNames[] = {"新規登録", "新規(再利用)", "修正登録", "削除", "参照表示"};

}  // namespace

// The window is a top-level child of the search screen, so deleting that screen deletes it.
// Execute and Clear stay disabled until S_ShowForm picks a mode.
frmMasterB::frmMasterB(QWidget* searchScreen, MasterListSink* sink)
    : QMainWindow(searchScreen, Qt::Window), m_sink(sink), m_status(std::make_unique<clsStatusBar>()) {
    setupUi(this);
    lblHint = {lblHint0, lblHint1};
    const std::array<QPushButton*, 5> buttons = {cmdExe, cmdClear, cmdInfo, cmdOutput, cmdEnd};
    // The five buttons sit in a row 1900 twips apart: the third starts at 60 + 2*1900 = 3860.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(m_twips.px(60 + int(i) * 1900), m_twips.px(60), m_twips.px(1840), m_twips.px(400));

    connect(cmdExe, &QPushButton::clicked, this, &frmMasterB::S_Execute);
    connect(cmdClear, &QPushButton::clicked, this, &frmMasterB::S_Clear);
    connect(cmdEnd, &QPushButton::clicked, this, &frmMasterB::S_Return);
    connect(cmdInfo, &QPushButton::clicked, this,
            [this] { F_OpenScreen(kScreenDesc, {.parent = this, .object = m_table}); });
    connect(cmdOutput, &QPushButton::clicked, this,
            [this] { F_OpenScreen(kScreenOutputA, {.parent = this, .object = m_table, .where = QString()}); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmMasterB::S_Scroll);

    S_BuildRows();
    m_status->F_CreateStatusBar(this, false);
    cmdExe->setEnabled(false);
    cmdClear->setEnabled(false);
    S_LoadWindowPlacement(this, kPlaceMasterB);
}

// A minimized window is restored first, so the placement saved is that of the normal window.
frmMasterB::~frmMasterB() {
    if (isMinimized()) showNormal();
    S_SaveWindowPlacement(this, kPlaceMasterB);
}

// Copies the first gintColumnMax + 1 columns of the global model. When gintColumnMax is negative,
// m_cols stays empty, no rows are built, and S_ShowForm later refuses to show.
void frmMasterB::S_BuildRows() {
    if (gintColumnMax >= 0) m_cols.assign(gColumns.begin(), gColumns.begin() + gintColumnMax + 1);
    const int n = int(m_cols.size());
    QWidget* client = centralWidget();
    const bool scrolls = n > kRowsOnView;
    lblHint[0]->setVisible(scrolls);
    VScroll1->setVisible(scrolls);
    // With 20 columns the range is 0..5 and the page step is max(1, 5/5) = 1. The floor of 1 keeps
    // paging working for 16 to 19 columns, where max/5 is 0.
    if (scrolls) {
        const int max = n - kRowsOnView;
        VScroll1->setRange(0, max);
        VScroll1->setPageStep(std::max(1, max / 5));
    }
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const typColumn& col = m_cols[size_t(i)];
        auto* label = new ElidedLabel(col.strName, client);
        auto* null = new QPushButton(client);
        null->setObjectName(QStringLiteral("chkNull%1").arg(i));
        null->setCheckable(true);
        null->setToolTip(QStringLiteral("NULLを代入する場合はチェック"));
        null->setFocusPolicy(Qt::StrongFocus);
        auto* field = new QLineEdit(client);
        field->setObjectName(QStringLiteral("txtField%1").arg(i));
        field->setToolTip(col.strTypeNote);
        field->setMaxLength(std::max<int>(1, col.intInputWidth));
        // Each character allows 120 twips, plus 60, so 10 characters give 1260. Any width over 64
        // characters is capped at 7755.
        const int width = col.intInputWidth <= 64 ? col.intInputWidth * 120 + 60 : 7755;
        widest = std::max(widest, width);
        field->resize(m_twips.px(width), m_twips.px(315));
        field->setAlignment(col.intInputClass == InputClass::Numeric ? Qt::AlignRight : Qt::AlignLeft);
        // The input method is on only for text columns wider than one character.
        field->setAttribute(Qt::WA_InputMethodEnabled, col.intInputClass == InputClass::Text && col.intInputWidth > 1);
        field->setStyleSheet(kFieldStyle);
        // Unsupported and identity columns are locked here once; S_ShowForm redoes the per-mode
        // enabling on every show.
        if (col.intInputClass == InputClass::Unsupported || col.blnIdentity) {
            label->setEnabled(false);
            null->setEnabled(false);
            field->setEnabled(false);
            field->setStyleSheet(kLockedStyle);
        }
        // eventFilter handles keys and focus for both controls. The lambdas capture the row index,
        // so the handlers get it directly.
        field->installEventFilter(this);
        null->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, i] { S_TextChanged(i); });
        connect(null, &QPushButton::clicked, this, [this, i](bool checked) { S_NullClicked(i, checked); });
        lblField.push_back(label);
        chkNull.push_back(null);
        txtField.push_back(field);
    }
    // Tab order runs NULL toggle, then field, row by row, so row i's field leads to row i+1's
    // toggle.
    for (int i = 0; i < n; ++i) {
        if (i > 0) setTabOrder(txtField[size_t(i - 1)], chkNull[size_t(i)]);
        setTabOrder(chkNull[size_t(i)], txtField[size_t(i)]);
    }
    m_edited.assign(size_t(n), false);
    // The scroll bar sits to the right of the widest field, treating that width as at least 2000:
    // a widest field of 1260 gives 2700 + 2000 + 120 = 4820.
    const int right = 2700 + std::max(widest, 2000) + 120;
    VScroll1->setGeometry(m_twips.px(right), m_twips.px(kRowTop), m_twips.px(255), m_twips.px(kRowStep * kRowsOnView));
    const int rows = std::min(n, kRowsOnView);
    const int hintTop = kRowTop + kRowStep * rows + 60;
    lblHint[0]->setGeometry(m_twips.px(60), m_twips.px(hintTop), m_twips.px(right + 255), m_twips.px(255));
    lblHint[1]->setGeometry(m_twips.px(60), m_twips.px(hintTop + 270), m_twips.px(right + 255), m_twips.px(255));
    // The minimum size keeps the hints and scroll bar in view and is at least 9600 twips wide.
    centralWidget()->setMinimumSize(m_twips.px(std::max(right + 375, 9600)), m_twips.px(hintTop + 600));
    S_PlaceRows();
}

bool frmMasterB::F_RowVisible(int i) const {
    const int top = VScroll1->isVisible() || int(m_cols.size()) > kRowsOnView ? VScroll1->value() : 0;
    return i >= top && i < top + kRowsOnView;
}

// Rows are placed relative to the scroll value. With value 3, row 5 goes to 540 + 2*325 = 1190,
// and rows 0 to 2 and from 18 on are hidden. Without scrolling the top is always row 0.
void frmMasterB::S_PlaceRows() {
    const int top = int(m_cols.size()) > kRowsOnView ? VScroll1->value() : 0;
    for (int i = 0; i < int(m_cols.size()); ++i) {
        const bool on = i >= top && i < top + kRowsOnView;
        const int y = kRowTop + (i - top) * kRowStep;
        lblField[size_t(i)]->setGeometry(m_twips.px(60), m_twips.px(y), m_twips.px(1935), m_twips.px(315));
        chkNull[size_t(i)]->setGeometry(m_twips.px(2040), m_twips.px(y), m_twips.px(615), m_twips.px(315));
        txtField[size_t(i)]->move(m_twips.px(2700), m_twips.px(y));
        lblField[size_t(i)]->setVisible(on);
        txtField[size_t(i)]->setVisible(on);
        const typColumn& col = m_cols[size_t(i)];
        // The NULL toggle appears only for nullable, supported columns.
        chkNull[size_t(i)]->setVisible(on && col.blnNullable && col.intInputClass != InputClass::Unsupported);
    }
}

void frmMasterB::S_Scroll(int) { S_PlaceRows(); }

// Collects each row's text and NULL state, and, for an untouched non-NULL field, the value as
// loaded. The size check covers new records, where m_loaded is empty.
std::vector<FieldValue> frmMasterB::F_Fields() const {
    std::vector<FieldValue> fields;
    for (size_t i = 0; i < m_cols.size(); ++i) {
        FieldValue field{txtField[i]->text(), chkNull[i]->isChecked(), {}};
        // An untouched field stands for the value as read, never for its (perhaps rounded) text.
        if (!field.null && !m_edited[i] && i < m_loaded.size()) field.read = m_loaded[i];
        fields.push_back(field);
    }
    return fields;
}

// The width limits typing only: a longer loaded value is shown whole.
void frmMasterB::S_ShowText(int i, const QString& strText) {
    QLineEdit* field = txtField[size_t(i)];
    const int width = std::max<int>(1, m_cols[size_t(i)].intInputWidth);
    // A column width of 4 with loaded text 12345 gives a max length of 5. An empty text brings the
    // limit back to the column width.
    field->setMaxLength(std::max(width, int(strText.size())));
    field->setText(strText);
}

// A refused value keeps the focus; the status line says why in place of the field's hint.
void frmMasterB::S_ShowWhy(const QString& strHint) {
    // An empty hint leaves the status line and any earlier reason as they were.
    if (strHint.isEmpty()) return;
    m_why = strHint;
    m_status->S_SetTextStatusBar(strHint);
}

// setChecked does not emit clicked, so setting NULL here marks no edit. The NULL caption follows
// the state.
void frmMasterB::S_SetNull(int i, bool blnNull) {
    chkNull[size_t(i)]->setChecked(blnNull);
    chkNull[size_t(i)]->setText(blnNull ? QStringLiteral("NULL") : QString());
}

// Each call resets the form for a new mode and row. Buttons and per-column enabling come first,
// then every field is emptied, then for every mode but 0 the row is read. A failed read hides the
// window and hands control back to the search screen.
void frmMasterB::S_ShowForm(const ObjectName& table, int intMode, const QString& strData, bool blnCanNotUse,
                            const QVariantList& values) {
    m_table = table;
    m_mode = intMode;
    m_canNotUse = blnCanNotUse;
    m_firstActivated = false;
    if (gintColumnMax < 0 || m_cols.empty()) {
        F_MsgBox(this, QStringLiteral("テーブル情報の取得に失敗！"));
        m_sink->S_ShowSearch();
        return;
    }
    std::fill(m_edited.begin(), m_edited.end(), false);
    setWindowTitle(table.F_Display() +
                   (gblnIsTable ? QStringLiteral(" テーブル ： データ編集画面 【")
                                : QStringLiteral(" ビュー ： データ編集画面 【")) +
                   QString::fromUtf8(kModeNames[std::clamp(intMode, 0, 4)]) + QStringLiteral("モード】"));
    cmdExe->setText(intMode == 2   ? QStringLiteral("修正実行(&E)")
                    : intMode == 3 ? QStringLiteral("削除実行(&E)")
                                   : QStringLiteral("登録実行(&E)"));
    cmdExe->setEnabled(intMode != 4);
    cmdClear->setEnabled(intMode != 3 && intMode != 4);
    // In mode 2 a primary-key column keeps its label enabled but its toggle and field disabled, so
    // the key cannot change. In modes 3 and 4 everything is disabled, and identity columns are
    // disabled in every mode.
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const typColumn& col = m_cols[i];
        bool label = true;
        bool null = col.blnNullable;
        bool field = true;
        if (intMode == 2 && col.blnPrimaryKey) null = field = false;
        if (intMode == 3 || intMode == 4) label = null = field = false;
        if (col.intInputClass == InputClass::Unsupported) field = false;
        if (col.blnIdentity) label = null = field = false;
        lblField[i]->setEnabled(label);
        chkNull[i]->setEnabled(null);
        txtField[i]->setEnabled(field);
    }
    // blnCanNotUse disables both action buttons whatever the mode, and shows the second hint.
    if (blnCanNotUse) {
        cmdExe->setEnabled(false);
        cmdClear->setEnabled(false);
    }
    lblHint[1]->setVisible(blnCanNotUse);
    for (size_t i = 0; i < m_cols.size(); ++i) {
        S_SetNull(int(i), false);
        S_ShowText(int(i), QString());
    }
    // Cleared before loading, so nothing from the previous row carries into a new record or a
    // failed load.
    m_loaded.clear();
    m_recordSQL.clear();
    m_updateCondition.clear();
    m_why.clear();
    if (intMode != 0 && !F_LoadRow(strData, values)) {
        hide();
        m_sink->S_ShowSearch();
        return;
    }
    show();
    raise();
    activateWindow();
    // Deferred to the event loop so the window is shown before focus moves; m_firstActivated makes
    // it run once per S_ShowForm. After the scroll resets to 0, delete mode focuses the execute
    // button and other modes focus the first enabled field among the first 15 rows.
    QTimer::singleShot(0, this, [this] {
        if (m_firstActivated) return;
        m_firstActivated = true;
        VScroll1->setValue(0);
        if (m_mode == 3 && cmdExe->isEnabled()) {
            cmdExe->setFocus();
            return;
        }
        for (size_t i = 0; i < m_cols.size() && int(i) < kRowsOnView; ++i) {
            if (txtField[i]->isEnabled()) {
                txtField[i]->setFocus();
                break;
            }
        }
    });
}

void frmMasterB::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_loadFailed) QTimer::singleShot(0, this, &QWidget::hide);
}

// Builds the select from the list's values when given, else from the tab-separated cell texts. It
// reads under a wait cursor and accepts exactly one row; zero or several rows show a message and
// return false.
bool frmMasterB::F_LoadRow(const QString& strData, const QVariantList& values) {
    m_recordSQL = values.isEmpty() ? ::F_RecordQuery(m_table, m_cols, strData.split(QLatin1Char('\t')))
                                   : F_RecordQueryOfValues(
                                         m_table, m_cols, std::span<const QVariant>(values.constData(), values.size()));
    if (m_recordSQL.isEmpty()) {
        F_MsgBox(this, QStringLiteral("データの取得に失敗しました。"));
        return false;
    }
    S_WriteTrace(m_recordSQL, kPlace);
    const Outcome<RecordRead> read = [this] {
        WaitCursor wait;
        return F_ReadRecord(m_recordSQL, gstrConnect, m_cols);
    }();
    if (!read) {
        S_ShowError(this, read.failure().number, read.failure().description);
        return false;
    }
    if (read.value().intRows > 1) {
        F_MsgBox(this, QStringLiteral("この条件のデータが２件以上あります。\r\n"
                                      "メイン画面のオプション「カラム最大表示数」を増やしてください！"));
        return false;
    }
    if (read.value().intRows == 0) {
        F_MsgBox(this, QStringLiteral("データがありません！"));
        return false;
    }
    // Keeps each raw value in m_loaded and shows its display form. Showing the text fires
    // textChanged, which is why the flags are reset below.
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const QVariant& value = read.value().values[i];
        m_loaded.push_back(value);
        const FieldValue shown = F_DisplayForm(m_cols[i], value, gblnComma);
        S_ShowText(int(i), shown.text);
        S_SetNull(int(i), shown.null);
    }
    // Loading is no edit: untouched fields keep standing for the values as read.
    std::fill(m_edited.begin(), m_edited.end(), false);
    // Delete and view modes show the loaded row but leave nothing editable.
    if (m_mode == 3 || m_mode == 4) {
        for (size_t i = 0; i < m_cols.size(); ++i) {
            lblField[i]->setEnabled(false);
            chkNull[i]->setEnabled(false);
            txtField[i]->setEnabled(false);
        }
    }
    // The update condition is built once from the values as read, before any edit, and S_Execute
    // hands it to the statement builder.
    if (m_mode == 2) m_updateCondition = F_RowConditionOfValues(m_cols, m_loaded);
    return true;
}

// Any text change, typed or set by code, marks the row edited. Typing into a field whose visible,
// enabled NULL toggle is checked unchecks it.
void frmMasterB::S_TextChanged(int i) {
    m_edited[size_t(i)] = true;
    QPushButton* null = chkNull[size_t(i)];
    if (!txtField[size_t(i)]->text().isEmpty() && null->isChecked() && null->isVisible() && null->isEnabled())
        S_SetNull(i, false);
}

// Checking NULL clears the field; the clear fires textChanged with empty text, which leaves NULL
// checked. Unchecking moves focus to the field for typing.
void frmMasterB::S_NullClicked(int i, bool blnChecked) {
    m_edited[size_t(i)] = true;
    S_SetNull(i, blnChecked);
    if (blnChecked) {
        txtField[size_t(i)]->clear();
    } else if (txtField[size_t(i)]->isVisible() && txtField[size_t(i)]->isEnabled()) {
        txtField[size_t(i)]->setFocus();
    }
}

void frmMasterB::S_FocusField(int i) {
    QLineEdit* field = txtField[size_t(i)];
    if (field->isEnabled() && field->isVisible()) field->setFocus();
}

// Returns true to swallow the key. Enter moves to the next visible, enabled field, or past the
// last one to the execute button, and Shift+Enter moves back. F6 opens the date-time helper for
// date-time columns and is swallowed for every other column.
bool frmMasterB::F_KeyPress(int i, QKeyEvent* event) {
    const typColumn& col = m_cols[size_t(i)];
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier) {
            if (i > 0 && txtField[size_t(i - 1)]->isVisible() && txtField[size_t(i - 1)]->isEnabled())
                txtField[size_t(i - 1)]->setFocus();
        } else if (size_t(i + 1) < txtField.size() && txtField[size_t(i + 1)]->isVisible() &&
                   txtField[size_t(i + 1)]->isEnabled()) {
            txtField[size_t(i + 1)]->setFocus();
        } else if (cmdExe->isEnabled()) {
            cmdExe->setFocus();
        }
        return true;
    }
    if (event->key() == Qt::Key_F6) {
        if (col.intInputClass == InputClass::DateTime)
            F_OpenScreen(kScreenDateTime,
                         {.parent = txtField[size_t(i)],
                          .text = txtField[size_t(i)]->text(),
                          .answer = [field = txtField[size_t(i)]](const QString& text) { field->setText(text); }});
        return true;
    }
    // Backspace, Ctrl chords and control characters go to the line edit. Any other character must
    // pass F_KeyAllowed for the column, or the whole key is dropped.
    if (event->key() == Qt::Key_Backspace) return false;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier)) return false;
    for (const char32_t ch : text.toUcs4()) {
        if (ch < 32 && ch != 8) return false;  // editing keys are not characters
        if (!F_KeyAllowed(col, ch)) return true;
    }
    return false;
}

// Leaving a field resets its colour, the status line and the reason. Only a non-empty value the
// user edited is checked.
void frmMasterB::S_FieldLeft(int i) {
    QLineEdit* field = txtField[size_t(i)];
    field->setStyleSheet(kFieldStyle);
    m_status->S_SetTextStatusBar(QString());
    m_why.clear();
    // A value as read is not checked: it is stored as it was read.
    if (m_checking || !field->isEnabled() || field->text().isEmpty() || !m_edited[size_t(i)]) return;
    const FieldCheck check = F_CheckField(m_cols[size_t(i)], field->text());
    if (check.ok) return;
    // The flag stops the check from running again when the message box and the refocus move focus
    // away from the field. A refused value takes the focus back so it must be corrected.
    m_checking = true;
    if (!check.message.isEmpty()) F_MsgBox(this, check.message);
    S_ShowWhy(check.hint);
    field->setFocus();
    m_checking = false;
}

// Only the txtField and chkNull controls get special handling. Key presses on a field return
// F_KeyPress's answer, and every other event falls through to the base filter, so the control
// still receives it.
bool frmMasterB::eventFilter(QObject* watched, QEvent* event) {
    for (size_t i = 0; i < txtField.size(); ++i) {
        if (watched == txtField[i]) {
            switch (event->type()) {
                case QEvent::KeyPress:
                    return F_KeyPress(int(i), static_cast<QKeyEvent*>(event));
                case QEvent::FocusIn:
                    // A pending refusal reason replaces the field's tooltip as the status text.
                    m_status->S_SetTextStatusBar(m_why.isEmpty() ? txtField[i]->toolTip() : m_why);
                    txtField[i]->setStyleSheet(kFocusStyle);
                    // Select-all is deferred so it runs after the line edit's own focus-in
                    // handling, which would otherwise reset the selection.
                    QTimer::singleShot(0, txtField[i], &QLineEdit::selectAll);
                    break;
                case QEvent::FocusOut:
                    S_FieldLeft(int(i));
                    break;
                default:
                    break;
            }
            break;
        }
        if (watched == chkNull[i]) {
            if (event->type() == QEvent::FocusIn)
                m_status->S_SetTextStatusBar(QStringLiteral("NULLを入れる場合はチェック(クリック or スペースキー)"));
            else if (event->type() == QEvent::FocusOut)
                m_status->S_SetTextStatusBar(QString());
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// In update mode the key columns are kept because they identify the row. Emptying a non-empty
// field marks it edited through textChanged.
void frmMasterB::S_Clear() {
    for (size_t i = 0; i < m_cols.size(); ++i) {
        if (m_mode == 2 && m_cols[i].blnPrimaryKey) continue;
        S_SetNull(int(i), false);
        S_ShowText(int(i), QString());
    }
}

// Update refuses when no non-key field was touched. Then, unless messages are off, the user
// confirms, and F_ExecutionCheck validates the fields; on a refusal the focus goes to the refused
// field.
void frmMasterB::S_Execute() {
    if (m_mode == 4) return;
    if (m_mode == 2) {
        bool any = false;
        for (size_t i = 0; i < m_cols.size(); ++i) any = any || (m_edited[i] && !m_cols[i].blnPrimaryKey);
        if (!any) {
            F_MsgBox(this, QStringLiteral("変更された箇所がありません！"));
            return;
        }
    }
    if (!gblnNoMsg) {
        const QString question = m_mode == 2 ? QStringLiteral("このデータを修正登録しても良いですか？")
                                 : m_mode == 3 ? QStringLiteral("このデータを削除しても良いですか？")
                                               : QStringLiteral("このデータを新規登録しても良いですか？");
        if (F_MsgBox(this, question, MsgIcon::Question, MsgButtons::OKCancel, MsgResult::OK) != MsgResult::OK) return;
    }
    const std::vector<FieldValue> fields = F_Fields();
    const ExecCheck check = F_ExecutionCheck(m_cols, fields);
    if (!check.ok()) {
        if (!check.message.isEmpty()) F_MsgBox(this, check.message);
        S_ShowWhy(check.hint);
        S_FocusField(check.index);
        return;
    }
    const QString sql = F_RecordStatement({m_mode, m_table, m_cols, fields, m_edited, m_updateCondition, m_loaded});
    // Kept even if the statement then fails, for F_LastStatement.
    m_lastSQL = sql;
    S_WriteTrace(sql, kPlace);
    // An update or delete is kept only when it changed the one row it was
    // meant for; one that matched none, or several, has been rolled back.
    MaybeFailure failed;
    // rows stays 1 for an insert or a committed change. Only an uncommitted update or delete takes
    // its row count, so a count of 0 or 2 reaches the refusal below.
    long rows = 1;
    if (m_mode == 2 || m_mode == 3) {
        const Outcome<OneRowChange> run = F_RunOneRowChange(gcnDB.get(), sql);
        if (!run)
            failed = run.failure();
        else if (!run.value().blnCommitted)
            rows = run.value().lngRows;
    } else if (const Outcome<long> run = F_RunRecordStatement(gcnDB.get(), sql); !run) {
        failed = run.failure();
    }
    if (failed) {
        // Every failure is logged; F_ReportFailure decides whether the user also sees it with the
        // statement.
        if (F_ReportFailure(failed->number, failed->description))
            F_MsgBox(this, failed->text() + QStringLiteral("\r\n\r\n") + sql, MsgIcon::Exclamation);
        S_WriteErrorLog(QString::number(failed->number), failed->description);
        return;
    }
    if (rows != 1) {
        const QString warning = F_OneRowRefusal(m_mode, rows);
        F_MsgBox(this, warning);
        S_WriteErrorLog(QStringLiteral("0"), warning + QStringLiteral("\r\n") + sql);
        return;
    }
    if (!gblnNoMsg) {
        const QString done = m_mode == 2   ? QStringLiteral("修正登録完了")
                             : m_mode == 3 ? QStringLiteral("削除完了")
                                           : QStringLiteral("新規登録完了");
        F_MsgBox(this, done, MsgIcon::Information);
    }
    // On success the sink gets the row's text and values for an insert (modes 0 and 1) or an
    // update, or is told of a delete. The window then hides through S_Return.
    const QString row = F_RowText(m_cols, fields);
    if (m_mode == 0 || m_mode == 1)
        m_sink->S_EditDataADD(row, F_RowValues(fields));
    else if (m_mode == 2)
        m_sink->S_EditDataUPD(row, F_RowValues(fields));
    else
        m_sink->S_EditDataDEL();
    m_sink->S_LockModeButton();
    S_Return();
}

void frmMasterB::S_Return() {
    hide();
    m_sink->S_ShowSearch();
}

// Closing never destroys the window: it hides and returns to the search screen, so openEditor can
// find and reuse it.
void frmMasterB::closeEvent(QCloseEvent* event) {
    event->ignore();
    S_Return();
}
