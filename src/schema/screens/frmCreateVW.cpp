#include "schema/screens/frmCreateVW.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "connection/AdoError.h"
#include "controls/DialogSeam.h"
#include "controls/WidgetFactory.h"
#include "schema/modCreateVW.h"
#include "schema/screens/ScreenSupport.h"
#include "schema/screens/modObjectName_Shown.h"
#include "services/modExeSQL_S.h"
#include "services/modScreens.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QFont gothic() {
    QFont font(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(9.75);
    return font;
}

}  // namespace

frmCreateVW::frmCreateVW(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCreateVW"));
    setWindowTitle(QStringLiteral("ビュー作成画面"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFont(gothic());

    auto* page1 = new QGroupBox(QStringLiteral("使用テーブル選択"), this);
    txtViewName = F_NewTextBox(page1, QStringLiteral("txtViewName"), QString());
    lstTable = new QListWidget(page1);
    lstTable->setObjectName(QStringLiteral("lstTable"));
    lstTable->setToolTip(QStringLiteral("テーブル＆ビュー一覧です。"));
    cmdEditTable[0] = F_NewButton(page1, QStringLiteral("cmdEditTable0"), QStringLiteral("全てのチェックをはずす"), {});
    cmdEditTable[1] =
        F_NewButton(page1, QStringLiteral("cmdEditTable1"), QStringLiteral("選択テーブルに別名を付ける"), {});
    cmdMoveV[0] = F_NewButton(page1, QStringLiteral("cmdMoveV0"), QStringLiteral("次へ"), {});
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("ビュー名"), page1));
    nameRow->addWidget(txtViewName, 1);
    auto* page1Buttons = new QHBoxLayout;
    page1Buttons->addWidget(cmdEditTable[0]);
    page1Buttons->addWidget(cmdEditTable[1]);
    page1Buttons->addStretch();
    page1Buttons->addWidget(cmdMoveV[0]);
    auto* page1Layout = new QVBoxLayout(page1);
    page1Layout->addLayout(nameRow);
    page1Layout->addWidget(lstTable, 1);
    page1Layout->addLayout(page1Buttons);

    auto* page2 = new QGroupBox(QStringLiteral("SQL 作成"), this);
    lstFieldV = new QListWidget(page2);
    lstFieldV->setObjectName(QStringLiteral("lstFieldV"));
    cboPaste = new QComboBox(page2);
    cboPaste->setObjectName(QStringLiteral("cboPaste"));
    lblCreate = new QLabel(page2);
    lblCreate->setObjectName(QStringLiteral("lblCreate"));
    txtCreate = new QPlainTextEdit(page2);
    txtCreate->setObjectName(QStringLiteral("txtCreate"));
    txtCreate->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCreate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCreate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdClear = F_NewButton(page2, QStringLiteral("cmdClear"), QStringLiteral("SQL文のクリア"), {});
    cmdMoveV[1] = F_NewButton(page2, QStringLiteral("cmdMoveV1"), QStringLiteral("前へ"), {});
    auto* page2Buttons = new QHBoxLayout;
    page2Buttons->addWidget(cmdClear);
    page2Buttons->addStretch();
    page2Buttons->addWidget(cmdMoveV[1]);
    auto* page2Layout = new QVBoxLayout(page2);
    page2Layout->addWidget(
        new QLabel(QStringLiteral("このリストのクリックで下のテキストボックスに内容が貼り付けられます"), page2));
    page2Layout->addWidget(lstFieldV, 1);
    page2Layout->addWidget(cboPaste);
    page2Layout->addWidget(lblCreate);
    page2Layout->addWidget(txtCreate, 2);
    page2Layout->addLayout(page2Buttons);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(page1);
    m_pages->addWidget(page2);

    cmdCreate[0] = F_NewButton(this, QStringLiteral("cmdCreate0"), QStringLiteral("作成開始(F5)"), {});
    cmdCreate[1] = F_NewButton(this, QStringLiteral("cmdCreate1"), QStringLiteral("SQL表示(&D)"), {});
    cmdExit = F_NewButton(this, QStringLiteral("cmdExit"), QStringLiteral("終了(&X)"), {});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreate[0]);
    buttons->addWidget(cmdCreate[1]);
    buttons->addWidget(cmdExit);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    mnuNext = file->addAction(QStringLiteral("次へ(&N)"));
    mnuBack = file->addAction(QStringLiteral("前へ(&B)"));
    file->addSeparator();
    mnuCreate = file->addAction(QStringLiteral("作成開始"));
    mnuCreate->setShortcut(Qt::Key_F8);
    mnuShow = file->addAction(QStringLiteral("SQL表示(&D)"));
    QAction* mnuExit = file->addAction(QStringLiteral("終了(&X)"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit = edit->menuAction();
    QAction* mnuUncheck = edit->addAction(QStringLiteral("全てのチェックをはずす(&A)"));
    QAction* mnuAlias = edit->addAction(QStringLiteral("選択テーブルに別名を付ける"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(560, 520);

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
    connect(txtViewName, &QLineEdit::editingFinished, this,
            [this] { txtViewName->setText(trimSpaces(txtViewName->text())); });
    connect(lstFieldV, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { S_Paste(item->text()); });
    connect(cboPaste, &QComboBox::activated, this, [this](int index) {
        if (index > 0) S_Paste(cboPaste->itemText(index));
    });
}

void frmCreateVW::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_activated = true;
}

void frmCreateVW::S_Load() {
    cboPaste->clear();
    cboPaste->addItems(F_ViewPasteFragments());
    cboPaste->setCurrentIndex(0);
    S_AddTables(ListTarget(lstTable), true, gstrDefaultOwner, false);
    S_AddViews(ListTarget(lstTable), false, gstrDefaultOwner, false);
    const QString ownerDot = gstrDefaultOwner + u'.';
    for (int i = 0; i < lstTable->count(); ++i) {
        QListWidgetItem* item = lstTable->item(i);
        item->setText(QString(item->text()).remove(ownerDot));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    setPage(0);
}

int frmCreateVW::F_Page() const { return m_pages->currentIndex(); }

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
    QString name;
    QString alias;
    S_SplitViewObjectLine(item->text(), name, alias);
    const auto answer =
        dialogs().inputBox(this, QStringLiteral("別名を入力して下さい。"), QStringLiteral("別名入力"), alias);
    if (!answer || trimSpaces(*answer).isEmpty()) return;
    item->setText(F_ViewObjectLine(name, trimSpaces(*answer)));
}

QStringList frmCreateVW::checkedLines() const {
    QStringList lines;
    for (int i = 0; i < lstTable->count(); ++i)
        if (lstTable->item(i)->checkState() == Qt::Checked) lines << lstTable->item(i)->text();
    return lines;
}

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
    const QStringList objects = checkedLines();
    if (objects.isEmpty()) {
        F_MsgBox(this, QStringLiteral("少なくても１つのテーブルを使用状態にして下さい！"));
        return;
    }
    lstFieldV->clear();
    try {
        for (const QString& line : objects) {
            QString object;
            QString alias;
            S_SplitViewObjectLine(line, object, alias);
            S_AddViewColumns(ListTarget(lstFieldV), object, alias);
        }
    } catch (const AdoError& e) {
        S_ShowError(this, e.number(), e.description());
        return;
    }
    bool replace = true;
    if (!txtCreate->toPlainText().isEmpty())
        replace = F_MsgBox(this, QStringLiteral("既にSQLが定義されていますが、新しいSQLに置き換えますか？"),
                           MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes) == MsgResult::Yes;
    if (replace) {
        QStringList columns;
        for (int i = 0; i < lstFieldV->count(); ++i) columns << lstFieldV->item(i)->text();
        txtCreate->setPlainText(
            QString(F_ProposeViewSelect(objects, columns)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    lblCreate->setText(F_CreateViewHead(name));
    setPage(1);
    lstFieldV->setFocus();
}

void frmCreateVW::S_Back() { setPage(0); }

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

QString frmCreateVW::statement() {
    QString body = txtCreate->toPlainText();
    QString compact = body;
    compact.remove(u' ').remove(u'\n').remove(u'\r');
    if (compact.isEmpty()) {
        F_MsgBox(this, QStringLiteral("SQL を記述して下さい！"));
        return {};
    }
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    return lblCreate->text() + QStringLiteral("\r\n") + body;
}

void frmCreateVW::S_ShowSQL() {
    const QString sql = statement();
    if (!sql.isEmpty()) S_ShowStatement(this, sql);
}

void frmCreateVW::S_Create() {
    const QString sql = statement();
    if (sql.isEmpty()) return;
    S_WriteTrace(sql, QStringLiteral("ビュー作成画面"));
    QString strErr;
    long records = 0;
    if (!F_ExecuteSQL(sql, strErr, false, records)) return;
    F_MsgBox(this, QStringLiteral("ビューを作成しました。"), MsgIcon::Information);
    emit viewCreated();
    setPage(0);
}

bool F_OpenCreateVW(const ScreenRequest& request) {
    auto* screen = new frmCreateVW(request.parent);
    QObject::connect(screen, &frmCreateVW::viewCreated, screen,
                     [parent = request.parent] { S_RefreshOpener(parent, 1); });
    screen->S_Load();
    S_RunHidingOpener(screen, request);
    return true;
}
