#include "schema/screens/frmCreateUSR.h"

#include "basics/clsString.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "controls/DialogSeam.h"
#include "controls/WidgetFactory.h"
#include "schema/modCreateUSR.h"
#include "schema/screens/ScreenSupport.h"
#include "schema/screens/modCreateUSR_Shown.h"
#include "services/modScreens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCreateUSR::frmCreateUSR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCreateUSR"));
    setWindowTitle(QStringLiteral("ユーザ作成画面"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    QFont font(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(9.75);
    setFont(font);

    fraLogin = new QGroupBox(QStringLiteral("ログイン"), this);
    fraLogin->setObjectName(QStringLiteral("fraLogin"));
    oprUseLogin[0] = new QRadioButton(QStringLiteral("既存のログインを利用"), fraLogin);
    oprUseLogin[0]->setObjectName(QStringLiteral("oprUseLogin0"));
    oprUseLogin[1] = new QRadioButton(QStringLiteral("新規ログインを作成"), fraLogin);
    oprUseLogin[1]->setObjectName(QStringLiteral("oprUseLogin1"));
    oprUseLogin[0]->setChecked(true);
    cboLogin = new QComboBox(fraLogin);
    cboLogin->setObjectName(QStringLiteral("cboLogin"));
    txtLoginName = F_NewTextBox(fraLogin, QStringLiteral("txtLoginName"), QString());
    txtPassword = F_NewTextBox(fraLogin, QStringLiteral("txtPassword"), QString());
    txtPassword->setEchoMode(QLineEdit::Password);
    cboDatabase = new QComboBox(fraLogin);
    cboDatabase->setObjectName(QStringLiteral("cboDatabase"));
    txtUserName = F_NewTextBox(this, QStringLiteral("txtUserName"), QString());
    cmdCreate = F_NewButton(this, QStringLiteral("cmdCreate"), QStringLiteral("作成開始"), QString());
    cmdExit = F_NewButton(this, QStringLiteral("cmdExit"), QStringLiteral("終了"), QString());

    auto* grid = new QGridLayout(fraLogin);
    grid->addWidget(oprUseLogin[0], 0, 0, 1, 2);
    grid->addWidget(cboLogin, 1, 1);
    grid->addWidget(oprUseLogin[1], 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ログイン名"), fraLogin), 3, 0);
    grid->addWidget(txtLoginName, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("パスワード"), fraLogin), 4, 0);
    grid->addWidget(txtPassword, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("規定データベース"), fraLogin), 5, 0);
    grid->addWidget(cboDatabase, 5, 1);
    grid->setColumnMinimumWidth(1, 240);
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(new QLabel(QStringLiteral("ユーザ名"), this));
    userRow->addWidget(txtUserName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraLogin);
    layout->addLayout(userRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCreate, &QPushButton::clicked, this, &frmCreateUSR::S_Create);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCreateUSR::S_Load() {
    S_FillLogins();
    if (F_AddDatabases(cboDatabase) != 0) cmdCreate->setEnabled(false);
}

void frmCreateUSR::S_FillLogins(const QString& strLogin) {
    cboLogin->clear();
    const bool blnListed = F_AddLogins(cboLogin) == 0 && cboLogin->count() > 0;
    oprUseLogin[0]->setText(blnListed ? QStringLiteral("既存のログインを利用")
                                      : QStringLiteral("既存のログインを利用(ログインが取得出来ませんでした)"));
    cboLogin->setEnabled(blnListed);
    if (!blnListed) oprUseLogin[1]->setChecked(true);
    if (const int index = cboLogin->findText(strLogin); blnListed && index >= 0) cboLogin->setCurrentIndex(index);
}

void frmCreateUSR::S_Create() {
    for (QLineEdit* box : {txtLoginName, txtPassword, txtUserName}) box->setText(trimSpaces(box->text()));
    const auto refuse = [this](const QString& message, QWidget* field) {
        F_MsgBox(this, message);
        field->setFocus();
    };
    const bool existing = oprUseLogin[0]->isChecked();
    if (existing && cboLogin->currentIndex() < 0) return refuse(QStringLiteral("ログインを選択して下さい！"), cboLogin);
    if (!existing) {
        if (txtLoginName->text().isEmpty()) return refuse(QStringLiteral("ログイン名を入力して下さい！"), txtLoginName);
        if (txtPassword->text().isEmpty()) return refuse(QStringLiteral("パスワードを入力して下さい！"), txtPassword);
        if (cboDatabase->currentIndex() < 0)
            return refuse(QStringLiteral("データベースを選択して下さい！"), cboDatabase);
    }
    if (txtUserName->text().isEmpty()) return refuse(QStringLiteral("ユーザ名を入力して下さい！"), txtUserName);

    QString login = cboLogin->currentText();
    if (!existing) {
        login = txtLoginName->text();
        if (!F_AddLogin(this, login, txtPassword->text(), cboDatabase->currentText())) {
            F_MsgBox(this, QStringLiteral("ログインの作成に失敗しました。"));
            return;
        }
        // The new login is an existing one from now on: the list shows it.
        S_FillLogins(login);
    }
    if (F_GrantDBAccess(this, login, txtUserName->text()))
        F_MsgBox(this, QStringLiteral("ユーザを作成しました。"), MsgIcon::Information);
}

bool F_OpenCreateUSR(const ScreenRequest& request) {
    auto* screen = new frmCreateUSR(request.parent);
    screen->S_Load();
    S_RunHidingOpener(screen, request);
    return true;
}
