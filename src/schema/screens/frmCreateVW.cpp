/*
 * A two-page view wizard. Page 0 lists the default owner's tables and views as checkable lines,
 * each keeping its alias under kAliasRole. S_Next checks the name and the choice, lists the chosen
 * objects' columns and proposes a SELECT on page 1, where S_Paste inserts columns or fragments.
 * statement() puts the CREATE head before the edited text, and S_Create runs it, announces the new
 * view and returns to page 0. setPage keeps menus and buttons in step with the page.
 */
#include "schema/screens/frmCreateVW.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "connection/AdoError.h"
#include "controls/DialogSeam.h"
#include "schema/modCreateVW.h"
#include "schema/screens/ScreenSupport.h"
#include "schema/screens/modObjectName_Shown.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/modObjectKind.h"
#include "services/modScreens.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The alias the user gave an object line, kept beside its text.
constexpr int kAliasRole = Qt::UserRole + 1;

// Families are tried in list order, so the same 9.75-point gothic face is used wherever one of
// them is installed.
QFont gothic() {
    QFont font(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(9.75);
    return font;
}

}  // namespace

frmCreateVW::frmCreateVW(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    cmdEditTable[0] = cmdEditTable0;
    cmdEditTable[1] = cmdEditTable1;
    cmdMoveV[0] = cmdMoveV0;
    cmdMoveV[1] = cmdMoveV1;
    cmdCreate[0] = cmdCreate0;
    cmdCreate[1] = cmdCreate1;
    // Holding the Edit menu's action lets setPage grey out the whole menu at once.
    mnuEdit = menuEdit->menuAction();
    m_pages = pages;
    // QDialog has no menu bar of its own, so the bar is placed at the top of the main layout.
    mainLayout->setMenuBar(menuBar);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFont(gothic());

    connect(cmdEditTable[0], &QPushButton::clicked, this, &frmCreateVW::S_UncheckAll);
    connect(mnuUncheck, &QAction::triggered, this, &frmCreateVW::S_UncheckAll);
    connect(cmdEditTable[1], &QPushButton::clicked, this, &frmCreateVW::S_SetAlias);
    connect(mnuAlias, &QAction::triggered, this, &frmCreateVW::S_SetAlias);
    connect(cmdMoveV[0], &QPushButton::clicked, this, &frmCreateVW::S_Next);
    connect(mnuNext, &QAction::triggered, this, &frmCreateVW::S_Next);
    connect(cmdMoveV[1], &QPushButton::clicked, this, &frmCreateVW::S_Back);
    connect(mnuBack, &QAction::triggered, this, &frmCreateVW::S_Back);
    connect(cmdClear, &QPushButton::clicked, this, &frmCreateVW::S_Clear);
    connect(cmdCreate[0], &QPushButton::clicked, this, &frmCreateVW::S_Create);
    connect(mnuCreate, &QAction::triggered, this, &frmCreateVW::S_Create);
    connect(cmdCreate[1], &QPushButton::clicked, this, &frmCreateVW::S_ShowSQL);
    connect(mnuShow, &QAction::triggered, this, &frmCreateVW::S_ShowSQL);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuExit, &QAction::triggered, this, &QDialog::reject);
    // The name is trimmed whenever editing ends; S_Next trims again in case Next is pressed while
    // the box is still being edited.
    connect(txtViewName, &QLineEdit::editingFinished, this,
            [this] { txtViewName->setText(trimSpaces(txtViewName->text())); });
    connect(lstFieldV, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { S_Paste(item->text()); });
    // Choosing the first entry pastes nothing; any other entry pastes its text.
    connect(cboPaste, &QComboBox::activated, this, [this](int index) {
        if (index > 0) S_Paste(cboPaste->itemText(index));
    });
}

void frmCreateVW::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // S_Paste moves focus to the SQL box only after the dialog has first been shown.
    m_activated = true;
}

void frmCreateVW::S_Load() {
    cboPaste->clear();
    cboPaste->addItems(F_ViewPasteFragments());
    cboPaste->setCurrentIndex(0);
    // Tables come first and views follow, in the one list.
    S_AddTables(ListTarget(lstTable), true, gstrDefaultOwner, false);
    S_AddViews(ListTarget(lstTable), false, gstrDefaultOwner, false);
    // Only the login's own objects are listed: each line shows the name alone.
    for (int i = 0; i < lstTable->count(); ++i) {
        QListWidgetItem* item = lstTable->item(i);
        // checkedSources and S_SetAlias resolve each line through F_ObjectOfLine again, so they
        // still find the object after the visible text is replaced here.
        item->setText(F_ObjectOfLine(lstTable, i).object.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    setPage(0);
}

int frmCreateVW::F_Page() const { return m_pages->currentIndex(); }

// Page 0 enables Next and the Edit menu. Page 1 enables Back, Create, Show and both create
// buttons.
void frmCreateVW::setPage(int intPage) {
    const bool first = intPage == 0;
    m_pages->setCurrentIndex(intPage);
    mnuNext->setEnabled(first);
    mnuEdit->setEnabled(first);
    for (QAction* action : {mnuBack, mnuCreate, mnuShow}) action->setEnabled(!first);
    for (QPushButton* button : cmdCreate) button->setEnabled(!first);
}

void frmCreateVW::S_UncheckAll() {
    for (int i = 0; i < lstTable->count(); ++i) lstTable->item(i)->setCheckState(Qt::Unchecked);
}

void frmCreateVW::S_SetAlias() {
    if (lstTable->count() == 0) {
        F_MsgBox(this, QStringLiteral("テーブルがありません！"));
        return;
    }
    QListWidgetItem* item = lstTable->currentItem();
    if (!item) {
        F_MsgBox(this, QStringLiteral("テーブルが選択されていません！"));
        return;
    }
    // A line that never got an alias yields an empty alias, which the input box then offers as its
    // default.
    const ViewSource source{F_ObjectOfLine(lstTable, lstTable->row(item)).object.name,
                            item->data(kAliasRole).toString()};
    const auto answer =
        dialogs().inputBox(this, QStringLiteral("別名を入力して下さい。"), QStringLiteral("別名入力"), source.alias);
    // A cancelled or blank answer keeps the previous alias, so an alias, once set, cannot be
    // cleared here.
    if (!answer || trimSpaces(*answer).isEmpty()) return;
    item->setData(kAliasRole, trimSpaces(*answer));
    item->setText(F_ViewObjectLine({source.name, trimSpaces(*answer)}));
}

QList<ViewSource> frmCreateVW::checkedSources() const {
    QList<ViewSource> sources;
    for (int i = 0; i < lstTable->count(); ++i)
        if (lstTable->item(i)->checkState() == Qt::Checked)
            sources << ViewSource{F_ObjectOfLine(lstTable, i).object.name,
                                  lstTable->item(i)->data(kAliasRole).toString()};
    return sources;
}

// Steps run in order: trim, empty name, name check of kind 3, at least one checked object, column
// fetch, and the question about replacing SQL. Any refusal before the fetch leaves page 0 and the
// column list untouched.
void frmCreateVW::S_Next() {
    txtViewName->setText(trimSpaces(txtViewName->text()));
    const QString name = txtViewName->text();
    if (name.isEmpty()) {
        F_MsgBox(this, QStringLiteral("ビュー名を入力して下さい！"));
        txtViewName->setFocus();
        return;
    }
    if (!F_CheckObjectName(this, name, 3)) {
        txtViewName->setFocus();
        return;
    }
    const QList<ViewSource> objects = checkedSources();
    if (objects.isEmpty()) {
        F_MsgBox(this, QStringLiteral("少なくても１つのテーブルを使用状態にして下さい！"));
        return;
    }
    // The list is emptied first, so an AdoError partway through leaves only some objects' columns,
    // and the wizard stays on page 0.
    lstFieldV->clear();
    try {
        for (const ViewSource& source : objects)
            S_AddViewColumns(ListTarget(lstFieldV), {gstrDefaultOwner, source.name}, source.alias);
    } catch (const AdoError& e) {
        S_ShowError(this, e.number(), e.description());
        return;
    }
    bool replace = true;
    // Answering No keeps the edited SQL, but the column list and the CREATE head are still
    // renewed.
    if (!txtCreate->toPlainText().isEmpty())
        replace = F_MsgBox(this, QStringLiteral("既にSQLが定義されていますが、新しいSQLに置き換えますか？"),
                           MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes) == MsgResult::Yes;
    if (replace) {
        QStringList columns;
        for (int i = 0; i < lstFieldV->count(); ++i) columns << lstFieldV->item(i)->text();
        // The box holds LF line ends only; statement() turns them back into CRLF.
        txtCreate->setPlainText(
            QString(F_ProposeViewSelect(objects, columns)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    lblCreate->setText(F_CreateViewHead(name));
    setPage(1);
    lstFieldV->setFocus();
}

void frmCreateVW::S_Back() { setPage(0); }

// Example: a selection from 4 to 7 and "ab" inserted at 4. The old text moves to 6..9, and the
// selection is set from 4+2 to 7+2. With no selection, the cursor ends just after the inserted
// text.
void frmCreateVW::S_Paste(const QString& strText) {
    QTextCursor cursor = txtCreate->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    cursor.setPosition(start);
    cursor.insertText(strText);
    // The selection stays on the text it covered.
    cursor.setPosition(start + int(strText.size()));
    cursor.setPosition(end + int(strText.size()), QTextCursor::KeepAnchor);
    txtCreate->setTextCursor(cursor);
    if (m_activated) txtCreate->setFocus();
}

void frmCreateVW::S_Clear() {
    if (F_MsgBox(this, QStringLiteral("クリアしても良いですか？"), MsgIcon::Question, MsgButtons::OKCancel,
                 MsgResult::OK) == MsgResult::OK)
        txtCreate->clear();
}

// Text made only of spaces and line breaks counts as empty. For example, " \n " is refused and
// yields "".
QString frmCreateVW::statement() {
    QString body = txtCreate->toPlainText();
    QString compact = body;
    compact.remove(u' ').remove(u'\n').remove(u'\r');
    if (compact.isEmpty()) {
        F_MsgBox(this, QStringLiteral("SQL を記述して下さい！"));
        return {};
    }
    // Folding to LF first keeps CRLF from doubling: "a\r\nb" becomes "a\nb" and then "a\r\nb"
    // again.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    // The head is the label that S_Next last set from the view name, so renaming the view needs
    // another pass through Next.
    return lblCreate->text() + QStringLiteral("\r\n") + body;
}

void frmCreateVW::S_ShowSQL() {
    const QString sql = statement();
    if (!sql.isEmpty()) S_ShowStatement(this, sql);
}

// The trace is written before the statement runs. A failed run returns without a message from here
// and stays on page 1.
void frmCreateVW::S_Create() {
    const QString sql = statement();
    if (sql.isEmpty()) return;
    S_WriteTrace(sql, QStringLiteral("ビュー作成画面"));
    QString strErr;
    long records = 0;
    if (!F_ExecuteSQL(sql, strErr, false, records)) return;
    F_MsgBox(this, QStringLiteral("ビューを作成しました。"), MsgIcon::Information);
    emit viewCreated();
    // The name is sent as owner.name, the form SessionEvents expects for a created object.
    emit sessionEvents().objectCreated(ObjectKind::View, gstrDefaultOwner + u'.' + txtViewName->text());
    // The SQL text stays in the box for another view built from it.
    setPage(0);
}

// Same pattern as the other screens: heap screen, loaded, handed to S_RunHidingOpener, and true in
// every case.
bool F_OpenCreateVW(const ScreenRequest& request) {
    auto* screen = new frmCreateVW(request.parent);
    screen->S_Load();
    S_RunHidingOpener(screen, request);
    return true;
}
