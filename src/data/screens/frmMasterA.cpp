/*
 * A data search screen for one table or view. S_LoadForm reads the table definition into shared
 * column globals, fills the paste combos and list headers, and hides the main screen. S_Search
 * builds count and list SQL from the WHERE box and runs the count and then the row read on the
 * AdoBackgroundRun worker through runRead. Rows reach the list on the user-interface thread only
 * once all are in. The mode buttons open the record editor screen, which calls back through the
 * MasterListSink overrides to add, update or remove list rows. A close asked for during a search
 * waits until the search ends.
 */
#include "data/screens/frmMasterA.h"

#include "basics/clsString.h"
#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modFileName.h"
#include "basics/modINI_Option.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "connection/AdoBackgroundRun.h"
#include "controls/DialogSeam.h"
#include "controls/ElidedLabel.h"
#include "controls/WaitCursor.h"
#include "controls/clsListViewEX.h"
#include "controls/modReportList.h"
#include "data/modMasterSearch.h"
#include "data/modMaster_S.h"
#include "data/modMaster_S_Where.h"
#include "services/modExeSQL_S.h"
#include "services/modPlacement.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "services/screens/modPlacementWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

namespace {

// The design size of the window in twips. S_Layout measures extra width and height from this
// floor.
constexpr int kMinWidth = 11025;  // twips
constexpr int kMinHeight = 6990;
const QString kPlace = QStringLiteral("データ編集前画面");
const QString kNoData = QStringLiteral("データがありませんでした。");
const QString kSearchFirst = QStringLiteral("先に検索を実行して下さい！");

// The columns are shared globals filled by F_ReadTable, and gintColumnMax is the last index. A
// value of -1 gives an empty span, and 3 gives four columns.
std::span<const typColumn> modelColumns() {
    if (gintColumnMax < 0) return {};
    return std::span<const typColumn>(gColumns.data(), size_t(gintColumnMax) + 1);
}

// Runs a read on the worker while the window goes on; nullopt when it was
// stopped: a read that fails after the stop was asked is no failure to show.
template <class T>
std::optional<Outcome<T>> runRead(AdoBackgroundRun& run, std::function<Outcome<T>(AdoCancel*)> read) {
    // The lambda is moved into F_RunAndWait, so the result and the stop flag sit in shared holders
    // that stay readable here after the run returns.
    auto got = std::make_shared<std::optional<Outcome<T>>>();
    auto stopped = std::make_shared<bool>(false);
    const AdoRunEnd end = run.F_RunAndWait([got, stopped, read = std::move(read)](AdoCancel* cancel) {
        *got = read(cancel);
        *stopped = !**got && cancel->IsCancelled();
    });
    // A cancel wins over a failure reported by the runner. A read that succeeded despite a late
    // cancel still returns its value.
    if (end.blnCancelled || *stopped) return std::nullopt;
    if (end.blnFailed) return Outcome<T>(Failure{end.lngErrNumber, end.strErrDescription});
    return std::move(*got);
}

}  // namespace

frmMasterA::frmMasterA(QWidget* mainScreen)
    : QMainWindow(nullptr), m_main(mainScreen), m_run(new AdoBackgroundRun(this)) {
    // The window frees itself on close. m_unloaded keeps the close work in closeEvent from running
    // twice.
    setAttribute(Qt::WA_DeleteOnClose);
    S_BuildControls();
    S_BuildMenus();
    setMinimumSize(m_twips.px(kMinWidth), m_twips.px(kMinHeight));
    resize(m_twips.px(kMinWidth), m_twips.px(kMinHeight));
}

frmMasterA::~frmMasterA() = default;

void frmMasterA::S_BuildControls() {
    setupUi(this);
    cboPaste = {cboPaste0, cboPaste1};
    cmdSearchA = {cmdSearchA0, cmdSearchA1};
    cmdSearchB = {cmdSearchB0, cmdSearchB1, cmdSearchB2};
    cmdMode = {cmdMode0, cmdMode1, cmdMode2, cmdMode3, cmdMode4};
    cmdOtherA = {cmdOtherA0, cmdOtherA1, cmdOtherA2, cmdOtherA3};

    // Each mode button passes its index. Mode 0 opens the editor without a row, and modes 1 to 4
    // need a selected row (see S_OpenEditor).
    for (int i = 0; i < 5; ++i)
        connect(cmdMode[size_t(i)], &QPushButton::clicked, this, [this, i] { S_OpenEditor(i); });
    connect(txtSQL, &QPlainTextEdit::textChanged, this, &frmMasterA::S_WhereChanged);
    for (int i = 0; i < 2; ++i)
        connect(cboPaste[size_t(i)], &QComboBox::activated, this, [this, i](int index) { S_Paste(i, index); });
    connect(cmdSearchA[0], &QPushButton::clicked, this, &frmMasterA::S_Search);
    connect(cmdStop, &QPushButton::clicked, this, &frmMasterA::S_StopSearch);
    connect(cmdSearchA[1], &QPushButton::clicked, this, &frmMasterA::S_ListClear);
    connect(cmdSearchB[0], &QPushButton::clicked, this, &frmMasterA::S_SaveWhere);
    connect(cmdSearchB[1], &QPushButton::clicked, this, &frmMasterA::S_LoadWhere);
    connect(cmdSearchB[2], &QPushButton::clicked, txtSQL, &QPlainTextEdit::clear);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOtherA[0], &QPushButton::clicked, this,
            [this] { F_OpenScreen(kScreenDesc, {.parent = this, .object = m_table}); });
    connect(cmdOtherA[1], &QPushButton::clicked, this, [this] {
        // Line ends become CRLF. Existing CRLF pairs are first reduced to LF so they are not
        // doubled, then every LF is widened.
        QString where = txtSQL->toPlainText();
        where.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        F_OpenScreen(kScreenOutputA, {.parent = this, .object = m_table, .where = where});
    });
    connect(cmdOtherA[2], &QPushButton::clicked, this,
            [this] { F_OpenScreen(kScreenImport, {.parent = this, .table = m_table}); });
    connect(cmdOtherA[3], &QPushButton::clicked, this, &frmMasterA::S_CopyRow);
}

// The menus are the form's; this connects their commands.
void frmMasterA::S_BuildMenus() {
    mnuModeItem = {mnuModeItem0, mnuModeItem1, mnuModeItem2, mnuModeItem3, mnuModeItem4};
    mnuOtherA = {mnuOtherA0, mnuOtherA1, mnuOtherA2, mnuOtherA3};
    connect(mnuFileExit, &QAction::triggered, this, [this] { close(); });
    connect(mnuSearch0, &QAction::triggered, this, [this] { S_Search(); });
    connect(mnuSearch1, &QAction::triggered, this, [this] { S_ListClear(); });
    connect(mnuLoadWhere, &QAction::triggered, this, [this] { S_LoadWhere(); });
    connect(mnuSaveWhere, &QAction::triggered, this, [this] { S_SaveWhere(); });
    connect(mnuClearWhere, &QAction::triggered, this, [this] { txtSQL->clear(); });
    for (int i = 0; i < 5; ++i)
        connect(mnuModeItem[size_t(i)], &QAction::triggered, this, [this, i] { S_OpenEditor(i); });
    // Each item of the other menu clicks its matching button, so both run one handler.
    for (size_t i = 0; i < mnuOtherA.size(); ++i)
        connect(mnuOtherA[i], &QAction::triggered, this, [this, i] { cmdOtherA[i]->click(); });
    // Alt+O belongs to "ファイル出力(&O)", so the option command takes (P).
    connect(mnuOption, &QAction::triggered, this, &frmMasterA::S_ShowOption);
}

// Every control is placed from twips constants. extraW and extraH are how far the window exceeds
// the design size, and only the list, the lower button row and the status label use them.
void frmMasterA::S_Layout() {
    const int extraW = std::max(0, m_twips.twips(width()) - kMinWidth);
    const int extraH = std::max(0, m_twips.twips(height()) - kMinHeight);
    lblSelect->setGeometry(m_twips.px(120), m_twips.px(60), m_twips.px(5900), m_twips.px(300));
    // The combo takes the taller of the design height and the style's hint. At the design height
    // the top is min(px(40), px(370)-px(330)), which is px(40). With a 400-twip hint,
    // px(370)-px(400) is negative and is clamped to 0.
    const int comboHeight = std::max(m_twips.px(330), cboPaste[0]->sizeHint().height());
    // A box taller than designed grows upwards, clear of the row below.
    const int comboTop = std::max(0, std::min(m_twips.px(40), m_twips.px(370) - comboHeight));
    cboPaste[0]->setGeometry(m_twips.px(6120), comboTop, m_twips.px(2340), comboHeight);
    cboPaste[1]->setGeometry(m_twips.px(8580), comboTop, m_twips.px(2340), comboHeight);
    lblWhere->setGeometry(m_twips.px(120), m_twips.px(420), m_twips.px(700), m_twips.px(300));
    txtSQL->setGeometry(m_twips.px(840), m_twips.px(420), m_twips.px(5940), m_twips.px(830));
    chkOrderBy->setGeometry(m_twips.px(840), m_twips.px(1290), m_twips.px(7980),
                            std::max(m_twips.px(330), chkOrderBy->sizeHint().height()));
    cmdSearchA[0]->setGeometry(m_twips.px(6900), m_twips.px(420), m_twips.px(1980), m_twips.px(375));
    // The stop button shares the search button's place. S_SetSearching shows one or the other.
    cmdStop->setGeometry(cmdSearchA[0]->geometry());
    cmdSearchA[1]->setGeometry(m_twips.px(8940), m_twips.px(420), m_twips.px(1980), m_twips.px(375));
    cmdSearchB[1]->setGeometry(m_twips.px(6900), m_twips.px(855), m_twips.px(1980), m_twips.px(375));
    cmdSearchB[0]->setGeometry(m_twips.px(8940), m_twips.px(855), m_twips.px(1980), m_twips.px(375));
    cmdSearchB[2]->setGeometry(m_twips.px(8940), m_twips.px(1275), m_twips.px(1980), m_twips.px(375));
    // A row of buttons keeps its design places, except that a button whose
    // caption needs more room grows; the row then moves left as far as it
    // must to end before right. Returns where the row starts.
    const auto row = [this](std::span<QPushButton* const> buttons, int left, int top, int width, int height, int step,
                            int right) {
        // gap is the design spacing, step minus width. total starts at minus one gap, so n buttons
        // add n-1 gaps. For example, four buttons of 1980 at step 2040 total about 4×1980+3×60
        // twips when no caption is wider.
        const int gap = m_twips.px(step - width);
        int total = -gap;
        for (QPushButton* button : buttons) total += std::max(m_twips.px(width), button->sizeHint().width()) + gap;
        // The row keeps its design left unless it would overrun right, and then it shifts left.
        // start is not clamped at zero.
        const int start = std::min(m_twips.px(left), right - total);
        int x = start;
        for (QPushButton* button : buttons) {
            const int w = std::max(m_twips.px(width), button->sizeHint().width());
            button->setGeometry(x, m_twips.px(top), w, m_twips.px(height));
            x += w + gap;
        }
        return start;
    };
    // At the design width the left edge is 9300 either way. A wider caption does not move the
    // button left; it extends past 10920.
    const int endWidth = std::max(m_twips.px(1620), cmdEnd->sizeHint().width());
    const int endLeft = std::max(m_twips.px(9300), m_twips.px(10920) - endWidth);
    // The mode row must end 60 twips before the end button.
    row(cmdMode, 120, 1740, 1680, 400, 1740, endLeft - m_twips.px(60));
    cmdEnd->setGeometry(endLeft, m_twips.px(1740), endWidth, m_twips.px(400));
    // bottom is the top of the lower button row in twips. At the design height it is 5880-100-400
    // = 5380, and it moves down with extraH.
    const int bottom = 5880 - 100 + extraH - 400;
    // The list fills the space from 2230 down to 60 twips above the lower row: 3090 twips high at
    // the design size.
    picLV->setGeometry(m_twips.px(105), m_twips.px(2230), m_twips.px(10815 + extraW), m_twips.px(bottom - 60 - 2230));
    const int othersLeft = row(cmdOtherA, 2760, bottom, 1980, 375, 2040, m_twips.px(10920 + extraW));
    // The status label takes the room left of the lower row, less 180 twips. It shrinks to zero
    // width instead of going negative.
    lblDisp->setGeometry(m_twips.px(120), m_twips.px(bottom + 60), std::max(0, othersLeft - m_twips.px(180)),
                         m_twips.px(300));
}

void frmMasterA::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    S_Layout();
}

void frmMasterA::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // If the table could not be read, the window closes as soon as it is shown.
    if (m_loadFailed) {
        close();
        return;
    }
    // m_activated lets S_Paste move focus only after the window has been shown.
    m_activated = true;
}

// The WHERE file path is gstrPathD with forward slashes and a trailing slash, then the
// server/database subfolder, then a file-name form of the table name with .WHERE. A missing base
// folder is warned about, but the path is still worked out.
void frmMasterA::S_MakeWherePath() {
    QString folder = gstrPathD;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const bool exists = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!exists)
        F_MsgBox(this, QStringLiteral("WHERE ファイル出力先フォルダ[") + gstrPathD +
                           QStringLiteral("]が見つかりません。\r\nオプション画面で設定を見直して下さい！"));
    folder += F_ServerDBPath() + QLatin1Char('/');
    // Without the WHERE folder itself nothing is made; saving then reports the failure.
    if (exists && !QFileInfo(folder).isDir()) QDir().mkpath(folder);
    // The table name is a value: it names a file of that folder and nothing else.
    const Outcome<QString> path =
        F_FileInFolder(folder, F_FileNamePart(m_table.F_Display()) + QStringLiteral(".WHERE"));
    // Either m_wherePath is set and m_whereRefused is empty, or the path is empty and
    // m_whereRefused holds the reason S_SaveWhere shows.
    m_wherePath = path ? path.value() : QString();
    m_whereRefused = path ? MaybeFailure() : MaybeFailure(path.failure());
}

// The steps run in this fixed order and leave their results in shared globals. gintColumnMax below
// 0 after S_GetColumns means no column could be read. In that case a table returns false silently,
// and only a view shows the message.
bool frmMasterA::F_ReadTable() {
    S_ClearTableInfo();
    S_GetConstraints(m_table);
    S_GetReferences(m_table);
    S_MakePKList();
    S_GetColumns(m_table, m_canNotUse);
    if (gintColumnMax < 0) {
        if (!gblnIsTable)
            F_MsgBox(this, QStringLiteral("権限がない、またはビューの元表が削除されている可能性があります！"));
        return false;
    }
    S_MakePKColumns();
    S_ApplyConstraints();
    if (gblnIsTable)
        S_GetIdentity(m_table);
    else
        S_GetViewSource(m_table);
    // Import is offered only for tables.
    cmdOtherA[2]->setEnabled(gblnIsTable);
    mnuOtherA[2]->setEnabled(gblnIsTable);
    return true;
}

bool frmMasterA::S_LoadForm(const ObjectName& table) {
    m_table = table;
    S_MakeWherePath();
    m_baseSQL = F_BaseQuery(table);
    m_baseCountSQL = F_BaseCountQuery(table);
    // Clears the per-table flags so a reused screen starts clean. m_canNotUse is then passed to
    // S_GetColumns.
    m_loadFailed = m_activated = m_canNotUse = false;

    setWindowTitle(table.F_Display() + (gblnIsTable ? QStringLiteral(" テーブル ： データ編集前画面（検索 ・ 一覧）")
                                                    : QStringLiteral(" ビュー ： データ編集前画面（検索 ・ 一覧）")));
    lblSelect->setText(QStringLiteral("SELECT * FROM ") + F_AddOwnerBracket(table));
    txtSQL->clear();
    S_WhereChanged();
    // Item 0 of each combo is a caption. S_Paste ignores it.
    cboPaste[1]->clear();
    cboPaste[1]->addItems({QStringLiteral("SQL構文を貼り付けます"), QStringLiteral("AND "), QStringLiteral("OR "),
                           QStringLiteral("NOT "), QStringLiteral("IN "), QStringLiteral("LIKE '' "),
                           QStringLiteral("BETWEEN [COLUMN1] AND [COLUMN2]"), QStringLiteral("IS NULL "),
                           QStringLiteral("IS NOT NULL "), QStringLiteral("UNION"), QStringLiteral("ORDER BY ")});
    cboPaste[1]->setCurrentIndex(0);
    cboPaste[0]->clear();
    cboPaste[0]->addItem(QStringLiteral("カラム名を貼り付けます"));
    S_AddColumnNames(table, cboPaste[0]);
    cboPaste[0]->setCurrentIndex(0);
    // Before any search, only mode 0 (no row) is usable.
    for (int i = 0; i < 5; ++i) {
        cmdMode[size_t(i)]->setEnabled(i == 0);
        mnuModeItem[size_t(i)]->setEnabled(i == 0);
    }

    {
        // The wait cursor lasts only for this block, so it is gone before any failure message or
        // close.
        WaitCursor wait;
        m_loadFailed = !F_ReadTable();
    }
    // On failure the main screen comes back and the window deletes itself later. m_unloaded keeps
    // closeEvent from saving placement or showing the main screen a second time.
    if (m_loadFailed) {
        if (m_main) m_main->show();
        m_unloaded = true;
        deleteLater();
        return false;
    }
    // Without primary-key columns there is nothing to order by, so the box is cleared and locked.
    if (gstrPKColumns.isEmpty()) {
        chkOrderBy->setChecked(false);
        chkOrderBy->setEnabled(false);
    }
    S_CreateList();
    S_LoadWindowPlacement(this, kPlaceMasterA);
    // Unless m_canNotUse was set, the editor screen opens at once with this window as its sink.
    if (!m_canNotUse) F_OpenScreen(kScreenMasterB, {.parent = this, .sink = this, .object = m_table});
    if (m_main) m_main->hide();
    show();
    return true;
}

void frmMasterA::S_CreateList() {
    m_lv = F_CreateReportList(picLV, true);
    for (const typColumn& col : modelColumns())
        m_lv->ColumnHeaderAdd(-1, QString(), 100, col.strName, col.intInputClass == InputClass::Numeric ? 1 : 0);
    connect(m_lv.get(), &clsListViewEX::Click, this, [this] {
        m_lv->LV_SetFocus();
        S_ShowPosition();
    });
    // A double-click opens mode 4 on the clicked row, and a right click (button 2) pops up the
    // mode menu.
    connect(m_lv.get(), &clsListViewEX::DBClick, this, [this] { S_OpenEditor(4); });
    connect(m_lv.get(), &clsListViewEX::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2) mnuMode->popup(QCursor::pos());
    });
    connect(m_lv.get(), &clsListViewEX::ColumnClick, this, &frmMasterA::S_SortColumn);
}

void frmMasterA::S_WhereChanged() {
    // The enabled state of lblWhere also serves as the flag F_BuildSearch reads, so a WHERE box
    // holding only spaces is not used.
    const bool any = !trimSpaces(txtSQL->toPlainText()).isEmpty();
    lblWhere->setEnabled(any);
    lblWhere->setStyleSheet(any ? QStringLiteral("color: rgb(255,0,0);") : QStringLiteral("color: black;"));
}

// The chosen text goes in front of the selection, which is kept, with Qt's paragraph separators
// turned back into CRLF. For example, selecting A=1 and choosing NOT gives NOT A=1.
void frmMasterA::S_Paste(int intCombo, int intIndex) {
    if (intIndex <= 0) return;
    QTextCursor cursor = txtSQL->textCursor();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    cursor.insertText(cboPaste[size_t(intCombo)]->itemText(intIndex) + selected);
    if (m_activated) txtSQL->setFocus();
}

// Shows the 1-based position over the count. Selection 2 of 5 rows shows 3 / 5, no rows shows 0 /
// 0, and no selection with rows shows 0.
void frmMasterA::S_ShowPosition() {
    const int count = m_lv ? m_lv->ListItemsCount() : 0;
    const int sel = m_lv ? m_lv->ListItemsSelectIndex() : -1;
    QString text = QStringLiteral("%1 / %2").arg(count == 0 ? 0 : sel + 1).arg(count);
    if (m_moreRows) text += QStringLiteral(" (10,000件目以降は表示していません)");
    lblDisp->setText(text);
}

// Modes 1 to 4 need listed rows, while mode 0 stays enabled.
void frmMasterA::S_LockModeButton() {
    const bool any = m_lv && m_lv->ListItemsCount() > 0;
    for (int i = 1; i < 5; ++i) {
        cmdMode[size_t(i)]->setEnabled(any);
        mnuModeItem[size_t(i)]->setEnabled(any);
    }
    cmdMode[0]->setEnabled(true);
    mnuModeItem[0]->setEnabled(true);
}

// Builds the SQL and runs the count on the worker. It returns Cancelled when the count was
// stopped, which leaves the list alone. It returns Stop on failure, zero rows or a declined size
// question, clearing the list each time. Otherwise it returns List.
frmMasterA::SearchGo frmMasterA::F_BuildSearch() {
    QString where = txtSQL->toPlainText();
    where.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const SearchSQL sql =
        F_BuildSearchSQL(m_table, lblWhere->isEnabled() ? where : QString(), chkOrderBy->isChecked(), gstrPKColumns);
    m_listSQL = sql.strList;
    m_countSQL = sql.strCount;
    S_WriteTrace(m_countSQL, kPlace);
    const std::optional<Outcome<long>> count =
        runRead<long>(*m_run, [strSQL = m_countSQL, strConnect = gstrConnect](AdoCancel* cancel) {
            return F_CountSearchRows(strSQL, strConnect, cancel);
        });
    if (!count) return SearchGo::Cancelled;
    if (!*count) {
        S_ClearList();
        S_ShowError(this, count->failure().number, count->failure().description);
        return SearchGo::Stop;
    }
    if (count->value() == 0) {
        S_ClearList();
        F_MsgBox(this, kNoData, MsgIcon::Information);
        return SearchGo::Stop;
    }
    // An empty question means the count needs no confirmation.
    const QString question = F_CountQuestion(count->value());
    if (!question.isEmpty() &&
        F_MsgBox(this, question, MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes) != MsgResult::Yes) {
        S_ClearList();
        return SearchGo::Stop;
    }
    return SearchGo::List;
}

frmMasterA::SearchGo frmMasterA::F_FillList() {
    // The rows are read and turned into cell texts on the worker; the list
    // is touched only here, once they are all in.
    const std::span<const typColumn> model = modelColumns();
    const std::optional<Outcome<std::vector<ListedRow>>> rows =
        runRead<std::vector<ListedRow>>(*m_run, [cols = std::vector<typColumn>(model.begin(), model.end()),
                                                 strSQL = m_listSQL, strConnect = gstrConnect](AdoCancel* cancel) {
            // One row more than the limit is read, so the extra row shows there are more. If N+1
            // rows arrive, N are listed and m_moreRows is set.
            return F_ReadListRows(strSQL, strConnect, cols, kListRowLimit + 1, cancel);
        });
    if (!rows) return SearchGo::Cancelled;
    // The list is cleared only after a read that was not stopped, so a stop keeps the old rows.
    S_ClearList();
    if (!*rows) {
        const Failure& failure = rows->failure();
        S_ShowError(this, failure.number, failure.description);
        S_WriteErrorLog(QString::number(failure.number), failure.description);
        return SearchGo::Stop;
    }
    // Redraw is off while the rows go in, and it is turned back on before return.
    m_lv->AutoRedraw(false);
    for (const ListedRow& listed : rows->value()) {
        if (m_lv->ListItemsCount() >= kListRowLimit) {
            m_moreRows = true;
            break;
        }
        const int row = m_lv->ListItemsAdd(m_lv->ListItemsCount(), QString(), listed.cells.value(0));
        for (int c = 1; c < listed.cells.size(); ++c) m_lv->ListItemsAddSubItem(row, c, listed.cells[c]);
        // The tag keeps the row's values, which S_OpenEditor hands to the editor.
        m_lv->ListItemsSetTag(row, listed.values);
    }
    m_lv->AutoRedraw(true);
    return SearchGo::List;
}

void frmMasterA::S_ClearList() {
    m_lv->ListItemsClear();
    m_moreRows = false;
    lblDisp->setText(QStringLiteral("0 / 0"));
    S_LockModeButton();
}

// Locking records the enabled state of each direct child and restores exactly that afterwards. The
// QPointer skips any widget deleted in between.
void frmMasterA::S_SetSearching(bool blnSearching) {
    // Everything but 中断 and 終了 waits for the search; labels keep their look.
    if (blnSearching) {
        m_locked.clear();
        for (QWidget* w : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == cmdStop || w == cmdEnd || qobject_cast<QLabel*>(w)) continue;
            m_locked.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
        menuBar()->setEnabled(false);
        setCursor(Qt::BusyCursor);
    } else {
        for (const auto& [w, enabled] : m_locked)
            if (w) w->setEnabled(enabled);
        m_locked.clear();
        menuBar()->setEnabled(true);
        unsetCursor();
    }
    cmdSearchA[0]->setVisible(!blnSearching);
    cmdStop->setEnabled(blnSearching);
    cmdStop->setVisible(blnSearching);
}

void frmMasterA::S_Search() {
    // F_RunAndWait keeps the window answering, so a second click or menu command can arrive
    // mid-search. It returns here.
    if (!m_lv || m_run->F_IsRunning()) return;
    S_SetSearching(true);
    SearchGo go = F_BuildSearch();
    if (go == SearchGo::List) {
        S_WriteTrace(m_listSQL, kPlace);
        go = F_FillList();
    }
    // Controls come back whatever the outcome, including a cancel.
    S_SetSearching(false);
    // The mode buttons follow the rows listed now, whatever they were before.
    S_LockModeButton();
    if (go == SearchGo::List) {
        if (m_lv->ListItemsCount() == 0) {
            lblDisp->setText(QStringLiteral("0 / 0"));
            F_MsgBox(this, kNoData, MsgIcon::Information);
        } else {
            m_lv->ListView_AutoHeaderSize();
            m_lv->LV_SetIndex(0);
            S_ShowPosition();
            m_lv->LV_SetFocus();
        }
        S_LockModeButton();
    }
    // Closing was asked while the search ran; it waited for the search to stop.
    if (m_closeAfterSearch) close();
}

// Disabling the button keeps repeated clicks or Esc from cancelling again while the worker winds
// down.
void frmMasterA::S_StopSearch() {
    if (!m_run->F_IsRunning()) return;
    cmdStop->setEnabled(false);
    m_run->S_Cancel();
}

bool frmMasterA::F_IsSearching() const { return m_run->F_IsRunning(); }

void frmMasterA::keyPressEvent(QKeyEvent* event) {
    // Esc is taken over only during a search. Otherwise it gets the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_run->F_IsRunning()) {
        if (cmdStop->isEnabled()) cmdStop->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMasterA::S_ListClear() {
    // With gblnNoMsg set, the list is cleared without asking.
    if (!gblnNoMsg && F_MsgBox(this, QStringLiteral("一覧をクリアしても良いですか？"), MsgIcon::Question,
                               MsgButtons::YesNo, MsgResult::Yes) != MsgResult::Yes)
        return;
    if (m_lv) m_lv->ListItemsClear();
    m_moreRows = false;
    S_LockModeButton();
    lblDisp->setText(QStringLiteral("0 / 0"));
}

void frmMasterA::S_SortColumn(int intColumn) {
    const std::span<const typColumn> cols = modelColumns();
    // Each click flips the order: 1 becomes 0 and anything else becomes 1. The sort kind is 1 for
    // numeric, 2 for date-time and 0 otherwise. Unsupported columns only flip the order.
    const int key = m_lv->SortOrder() == 1 ? 0 : 1;
    m_lv->SortOrder(key == 0 ? 0 : 1);
    if (intColumn >= 0 && size_t(intColumn) < cols.size()) {
        const int cls = cols[size_t(intColumn)].intInputClass;
        if (cls != InputClass::Unsupported)
            m_lv->ListView_SortItem(intColumn, key,
                                    cls == InputClass::Numeric ? 1 : (cls == InputClass::DateTime ? 2 : 0));
    }
    S_ShowPosition();
}

// Mode 0 opens the editor without a row. The other modes need a selected row, sent as tab-joined
// cells with CR and LF removed so the text stays one line, plus the stored values. This window
// hides, and the sink call S_ShowSearch brings it back.
void frmMasterA::S_OpenEditor(int intMode) {
    QString row;
    QVariantList values;
    if (intMode != 0) {
        if (!m_lv || m_lv->ListItemsCount() == 0) {
            F_MsgBox(this, kSearchFirst);
            cmdSearchA[0]->setFocus();
            return;
        }
        const int sel = m_lv->ListItemsSelectIndex();
        if (sel < 0) {
            F_MsgBox(this, QStringLiteral("下のリストから行を選択して下さい！"));
            return;
        }
        QStringList cells;
        for (int c = 0; c < m_lv->ColumnHeaderCount(); ++c) cells << m_lv->ListItemsText(sel, c);
        row = cells.join(QLatin1Char('\t'));
        row.remove(QLatin1Char('\r'));
        row.remove(QLatin1Char('\n'));
        values = m_lv->ListItemsTag(sel).toList();
    }
    hide();
    F_OpenScreen(kScreenMasterB, {.parent = this,
                                  .sink = this,
                                  .object = m_table,
                                  .mode = intMode,
                                  .row = row,
                                  .values = values,
                                  .canNotUse = m_canNotUse});
}

void frmMasterA::S_ShowSearch() {
    show();
    raise();
    activateWindow();
}

void frmMasterA::S_EditDataADD(const QString& strData, const QVariantList& values) {
    // The new row is appended and selected. Cells beyond the header count are dropped.
    const QStringList cells = strData.split(QLatin1Char('\t'));
    const int row = m_lv->ListItemsAdd(m_lv->ListItemsCount(), QString(), cells.value(0));
    for (int c = 1; c < cells.size() && c < m_lv->ColumnHeaderCount(); ++c) m_lv->ListItemsAddSubItem(row, c, cells[c]);
    m_lv->ListItemsSetTag(row, values);
    m_lv->LV_SetIndex(row);
    S_ShowPosition();
}

// Replaces the texts and values of the selected row. Columns past the given cells keep their text,
// and with no selection nothing changes.
void frmMasterA::S_EditDataUPD(const QString& strData, const QVariantList& values) {
    const int sel = m_lv->ListItemsSelectIndex();
    if (sel < 0) return;
    m_lv->ListItemsSetTag(sel, values);
    const QStringList cells = strData.split(QLatin1Char('\t'));
    for (int c = 0; c < cells.size() && c < m_lv->ColumnHeaderCount(); ++c)
        m_lv->ListView_SetItemText(sel, c, cells[c]);
}

void frmMasterA::S_EditDataDEL() {
    const int sel = m_lv->ListItemsSelectIndex();
    if (sel < 0) return;
    m_lv->ListItemsRemove(sel);
    const int count = m_lv->ListItemsCount();
    // The selection stays at the same index, or at the last row when the last was removed.
    // Removing index 4 of 5 leaves 4 rows with index 3 selected.
    if (count > 0) m_lv->LV_SetIndex(std::min(sel, count - 1));
    S_ShowPosition();
}

void frmMasterA::S_SaveWhere() {
    // Blank text saves nothing. A refused path shows its reason, and write errors are shown. The
    // text is written with CRLF line ends.
    if (trimSpaces(txtSQL->toPlainText()).isEmpty()) return;
    if (m_whereRefused) {
        F_MsgBox(this, m_whereRefused->description);
        return;
    }
    QString text = txtSQL->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (const MaybeFailure failure = clsText().F_WriteText(m_wherePath, text, 0, true, gFileEncoding)) {
        F_MsgBox(this, clsText::F_FailureText(*failure));
        return;
    }
    if (!gblnNoMsg) F_MsgBox(this, QStringLiteral("保存しました。"), MsgIcon::Information);
}

void frmMasterA::S_LoadWhere() {
    // Saved in the encoding of the option at the time; one that no longer reads is left out like a missing one.
    const Outcome<QString> read = clsText().F_GetTextB(m_wherePath, false, gFileEncoding, QString());
    // A missing or unreadable file empties the box rather than keeping the old text.
    txtSQL->setPlainText(read ? read.value() : QString());
}

void frmMasterA::S_CopyRow() {
    if (!m_lv || m_lv->ListItemsCount() == 0) {
        F_MsgBox(this, kSearchFirst);
        cmdSearchA[0]->setFocus();
        return;
    }
    const int sel = m_lv->ListItemsSelectIndex();
    if (sel < 0) {
        F_MsgBox(this, QStringLiteral("リストから行を選択して下さい！"));
        return;
    }
    QStringList cells;
    for (int c = 0; c < m_lv->ColumnHeaderCount(); ++c) cells << m_lv->ListItemsText(sel, c);
    // Unlike S_OpenEditor, line breaks inside cells are kept. The row ends with CRLF.
    dialogs().setClipboardText(cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));
}

void frmMasterA::S_ShowOption() {
    F_OpenScreen(kScreenOption, {.parent = this});
    // The options may change gstrPathD, so the WHERE path is worked out again.
    S_MakeWherePath();
}

void frmMasterA::closeEvent(QCloseEvent* event) {
    // During a search the close is refused and remembered, and S_Search calls close again once the
    // run ends. m_unloaded makes the placement save and the main-screen show happen only once, and
    // the list is released here.
    if (m_run->F_IsRunning()) {
        // The search is stopped first; the screen closes once it has ended.
        m_closeAfterSearch = true;
        S_StopSearch();
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        m_unloaded = true;
        S_SaveWindowPlacement(this, kPlaceMasterA);
        if (m_main) m_main->show();
        m_lv.reset();
    }
    event->accept();
}
