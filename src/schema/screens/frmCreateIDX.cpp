/*
 * Builds and runs a statement that creates an index. Choosing an owner reloads cboTable with that
 * owner's tables and views, and choosing an object reloads lstField with its columns as checkable
 * lines. F_BuildSQL turns the name, the ticked lines in list order and the unique flag into the
 * statement; S_ShowSQL displays it and S_Create runs it. An empty statement means a message has
 * already refused the input. After a successful run the screen emits indexCreated and the
 * session-wide objectCreated event and stays open.
 */
#include "schema/screens/frmCreateIDX.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "controls/DialogSeam.h"
#include "controls/FocusColour.h"
#include "controls/WaitCursor.h"
#include "schema/modCreateIDX.h"
#include "schema/screens/ScreenSupport.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/modObjectKind.h"
#include "services/modScreens.h"
#include "services/screens/modExeSQL_Shown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmCreateIDX::frmCreateIDX(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // Index 0 runs the statement, index 1 only shows it.
    cmdCreate[0] = cmdCreate0;
    cmdCreate[1] = cmdCreate1;
    mainLayout->setMenuBar(menuBar);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    for (QWidget* field : std::initializer_list<QWidget*>{txtIdxName, cboUser, cboTable, lstField})
        S_ColourOnFocus(field);

    connect(cboUser, &QComboBox::currentIndexChanged, this, &frmCreateIDX::loadObjects);
    connect(cboTable, &QComboBox::currentIndexChanged, this, &frmCreateIDX::loadColumns);
    connect(cmdAscDesc, &QPushButton::clicked, this, &frmCreateIDX::S_ToggleDirection);
    connect(mnuAscDesc, &QAction::triggered, this, &frmCreateIDX::S_ToggleDirection);
    // These two links keep the check box and the menu item in step; setting either to its present
    // state emits no toggle, so they do not loop.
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
    // Called directly as well, so the objects are loaded even when filling the owners changes no
    // index.
    loadObjects();
}

void frmCreateIDX::loadObjects() {
    // The all-users entry is passed on as "*".
    const QString owner = cboUser->currentText() == kAllUsers ? QStringLiteral("*") : cboUser->currentText();
    WaitCursor wait;
    // Blocked while refilling so clear and each added line do not reload the columns; loadColumns
    // runs once at the end.
    const QSignalBlocker block(cboTable);
    cboTable->clear();
    S_AddTables(ListTarget(cboTable), true, owner, true);
    S_AddViews(ListTarget(cboTable), false, owner, true);
    if (cboTable->count() > 0) cboTable->setCurrentIndex(0);
    loadColumns();
}

void frmCreateIDX::loadColumns() {
    lstField->clear();
    // With no object chosen the column list stays empty.
    if (cboTable->currentIndex() < 0) return;
    S_AddColumnNames(F_ObjectOfLine(cboTable, cboTable->currentIndex()).object, ListTarget(lstField));
    for (int i = 0; i < lstField->count(); ++i) {
        QListWidgetItem* item = lstField->item(i);
        // Each column name becomes an index column line, the text S_ToggleDirection flips and
        // F_BuildSQL passes on.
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
    // The trimmed name is written back, so the statement and the objectCreated event use the same
    // text.
    txtIdxName->setText(trimSpaces(txtIdxName->text()));
    const QString name = txtIdxName->text();
    // Counted in CP932 bytes, not characters: 64 double-byte characters make 128 bytes and pass,
    // 65 are refused.
    if (name.isEmpty() || cp932ByteLength(name) > 128) {
        F_MsgBox(this, name.isEmpty() ? QStringLiteral("インデックス名を入力して下さい！")
                                      : QStringLiteral("インデックス名が長すぎます！(最大128バイト)"));
        txtIdxName->setFocus();
        return {};
    }
    // Columns enter the key in list order, not in the order they were ticked.
    QStringList ticked;
    for (int i = 0; i < lstField->count(); ++i)
        if (lstField->item(i)->checkState() == Qt::Checked) ticked << lstField->item(i)->text();
    if (ticked.isEmpty()) {
        F_MsgBox(this, QStringLiteral("カラムを選択して下さい！"));
        return {};
    }
    return F_CreateIndexSQL(name, F_ObjectOfLine(cboTable, cboTable->currentIndex()).object, ticked,
                            chkUQ->isChecked());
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
    // On failure nothing else happens here and the screen stays as it was.
    if (!F_ExecuteSQL(sql, strErr, false, records)) return;
    emit indexCreated();
    emit sessionEvents().objectCreated(ObjectKind::Index, txtIdxName->text());
    F_MsgBox(this, QStringLiteral("インデックスを作成しました。"), MsgIcon::Information);
}

bool F_OpenCreateIDX(const ScreenRequest& request) {
    // Made on the heap and not deleted here; its lists are filled after S_RunHidingOpener has
    // taken it.
    auto* screen = new frmCreateIDX(request.parent);
    S_RunHidingOpener(screen, request);
    screen->S_Load();
    return true;
}
