#include "schema/screens/frmCreateIDX.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "controls/DialogSeam.h"
#include "controls/FocusColour.h"
#include "controls/WaitCursor.h"
#include "controls/WidgetFactory.h"
#include "schema/modCreateIDX.h"
#include "schema/screens/ScreenSupport.h"
#include "services/modExeSQL_S.h"
#include "services/modScreens.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

frmCreateIDX::frmCreateIDX(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCreateIDX"));
    setWindowTitle(QStringLiteral("インデックス作成"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    txtIdxName = F_NewTextBox(this, QStringLiteral("txtIdxName"), QString());
    cboUser = new QComboBox(this);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboTable = new QComboBox(this);
    cboTable->setObjectName(QStringLiteral("cboTable"));
    lstField = new QListWidget(this);
    lstField->setObjectName(QStringLiteral("lstField"));
    cmdAscDesc = F_NewButton(this, QStringLiteral("cmdAscDesc"), QStringLiteral("昇順・降順切替"), QString());
    chkUQ = F_NewCheckBox(this, QStringLiteral("chkUQ"), QStringLiteral("UNIQUE"), QString());
    cmdCreate[0] = F_NewButton(this, QStringLiteral("cmdCreate0"), QStringLiteral("作成開始"), QString());
    cmdCreate[1] = F_NewButton(this, QStringLiteral("cmdCreate1"), QStringLiteral("SQL表示"), QString());
    cmdExit = F_NewButton(this, QStringLiteral("cmdExit"), QStringLiteral("終了"), QString());
    for (QWidget* field : std::initializer_list<QWidget*>{txtIdxName, cboUser, cboTable, lstField})
        S_ColourOnFocus(field);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    QAction* mnuCreate = file->addAction(QStringLiteral("作成開始"));
    mnuCreate->setShortcut(Qt::Key_F8);
    QAction* mnuShow = file->addAction(QStringLiteral("SQL表示(&D)"));
    QAction* mnuExit = file->addAction(QStringLiteral("終了(&X)"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    QAction* mnuAscDesc = edit->addAction(QStringLiteral("昇順・降順切替"));
    mnuUnique = edit->addAction(QStringLiteral("UNIQUE(&U)"));
    mnuUnique->setCheckable(true);

    auto* grid = new QGridLayout;
    const auto label = [&](const QString& caption) { return new QLabel(caption, this); };
    grid->addWidget(label(QStringLiteral("インデックス名")), 0, 0);
    grid->addWidget(txtIdxName, 0, 1);
    grid->addWidget(label(QStringLiteral("ユーザ名")), 1, 0);
    grid->addWidget(cboUser, 1, 1);
    grid->addWidget(label(QStringLiteral("テーブル名")), 2, 0);
    grid->addWidget(cboTable, 2, 1);
    grid->addWidget(label(QStringLiteral("使用カラム")), 3, 0, Qt::AlignTop);
    grid->addWidget(lstField, 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(cmdAscDesc);
    options->addWidget(chkUQ);
    options->addStretch();
    grid->addLayout(options, 4, 1);
    grid->setColumnMinimumWidth(1, 320);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreate[0]);
    buttons->addWidget(cmdCreate[1]);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboUser, &QComboBox::currentIndexChanged, this, &frmCreateIDX::loadObjects);
    connect(cboTable, &QComboBox::currentIndexChanged, this, &frmCreateIDX::loadColumns);
    connect(cmdAscDesc, &QPushButton::clicked, this, &frmCreateIDX::S_ToggleDirection);
    connect(mnuAscDesc, &QAction::triggered, this, &frmCreateIDX::S_ToggleDirection);
    connect(chkUQ, &QCheckBox::toggled, mnuUnique, &QAction::setChecked);
    connect(mnuUnique, &QAction::toggled, chkUQ, &QCheckBox::setChecked);
    connect(cmdCreate[0], &QPushButton::clicked, this, &frmCreateIDX::S_Create);
    connect(mnuCreate, &QAction::triggered, this, &frmCreateIDX::S_Create);
    connect(cmdCreate[1], &QPushButton::clicked, this, &frmCreateIDX::S_ShowSQL);
    connect(mnuShow, &QAction::triggered, this, &frmCreateIDX::S_ShowSQL);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuExit, &QAction::triggered, this, &QDialog::reject);
}

void frmCreateIDX::S_Load() {
    S_AddUsers(cboUser);
    loadObjects();
}

void frmCreateIDX::loadObjects() {
    const QString owner = cboUser->currentText() == kAllUsers ? QStringLiteral("*") : cboUser->currentText();
    WaitCursor wait;
    const QSignalBlocker block(cboTable);
    cboTable->clear();
    S_AddTables(ListTarget(cboTable), true, owner, true);
    S_AddViews(ListTarget(cboTable), false, owner, true);
    if (cboTable->count() > 0) cboTable->setCurrentIndex(0);
    loadColumns();
}

void frmCreateIDX::loadColumns() {
    lstField->clear();
    if (cboTable->currentIndex() < 0) return;
    S_AddColumnNames(cboTable->currentText(), ListTarget(lstField));
    for (int i = 0; i < lstField->count(); ++i) {
        QListWidgetItem* item = lstField->item(i);
        item->setText(F_IndexColumnLine(item->text()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frmCreateIDX::S_ToggleDirection() {
    QListWidgetItem* item = lstField->currentItem();
    if (item) item->setText(F_ToggleIndexDirection(item->text()));
}

QString frmCreateIDX::F_BuildSQL() {
    txtIdxName->setText(trimSpaces(txtIdxName->text()));
    const QString name = txtIdxName->text();
    if (name.isEmpty() || cp932ByteLength(name) > 128) {
        F_MsgBox(this, name.isEmpty() ? QStringLiteral("インデックス名を入力して下さい！")
                                      : QStringLiteral("インデックス名が長すぎます！(最大128バイト)"));
        txtIdxName->setFocus();
        return {};
    }
    QStringList ticked;
    for (int i = 0; i < lstField->count(); ++i)
        if (lstField->item(i)->checkState() == Qt::Checked) ticked << lstField->item(i)->text();
    if (ticked.isEmpty()) {
        F_MsgBox(this, QStringLiteral("カラムを選択して下さい！"));
        return {};
    }
    return F_CreateIndexSQL(name, cboTable->currentText(), ticked, chkUQ->isChecked());
}

void frmCreateIDX::S_ShowSQL() {
    const QString sql = F_BuildSQL();
    if (!sql.isEmpty()) S_ShowStatement(this, sql);
}

void frmCreateIDX::S_Create() {
    const QString sql = F_BuildSQL();
    if (sql.isEmpty()) return;
    S_WriteTrace(sql, QStringLiteral("インデックス作成画面"));
    QString strErr;
    long records = 0;
    if (!F_ExecuteSQL(sql, strErr, false, records)) return;
    emit indexCreated();
    F_MsgBox(this, QStringLiteral("インデックスを作成しました。"), MsgIcon::Information);
}

bool F_OpenCreateIDX(const ScreenRequest& request) {
    auto* screen = new frmCreateIDX(request.parent);
    S_RunHidingOpener(screen, request);
    QObject::connect(screen, &frmCreateIDX::indexCreated, screen,
                     [parent = request.parent] { S_RefreshOpener(parent, 2); });
    screen->S_Load();
    return true;
}
