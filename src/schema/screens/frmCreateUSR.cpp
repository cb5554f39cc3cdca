/*
 * The user-creation dialog loads its login and database lists, and then on Create checks the form
 * and either uses a listed login or first makes a new one with F_AddLogin. It then grants that
 * login a user through F_GrantDBAccess. S_Load must run before the dialog is shown, and
 * F_OpenCreateUSR does this before handing the screen to S_RunHidingOpener. Each refusal shows a
 * message and puts focus on the field at fault.
 */
#include "schema/screens/frmCreateUSR.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "controls/DialogSeam.h"
#include "schema/modCreateUSR.h"
#include "schema/screens/ScreenSupport.h"
#include "schema/screens/modCreateUSR_Shown.h"
#include "services/modScreens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmCreateUSR::frmCreateUSR(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // Index 0 is the existing-login choice and index 1 the new-login choice; S_Create reads only
    // index 0 to pick the path.
    oprUseLogin[0] = oprUseLogin0;
    oprUseLogin[1] = oprUseLogin1;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    QFont font(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(9.75);
    setFont(font);

    connect(cmdCreate, &QPushButton::clicked, this, &frmCreateUSR::S_Create);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCreateUSR::S_Load() {
    S_FillLogins();
    // Nothing in this dialog enables Create again, so any nonzero result here leaves it disabled
    // for good.
    if (F_AddDatabases(cboDatabase) != 0) cmdCreate->setEnabled(false);
}

void frmCreateUSR::S_FillLogins(const QString& strLogin) {
    cboLogin->clear();
    // The list counts as usable only when F_AddLogins returned 0 and added at least one entry.
    // Otherwise the combo is disabled and the new-login choice is forced, so Create can only take
    // the path that makes a login.
    const bool blnListed = F_AddLogins(cboLogin) == 0 && cboLogin->count() > 0;
    oprUseLogin[0]->setText(blnListed ? QStringLiteral("既存のログインを利用")
                                      : QStringLiteral("既存のログインを利用(ログインが取得出来ませんでした)"));
    cboLogin->setEnabled(blnListed);
    if (!blnListed) oprUseLogin[1]->setChecked(true);
    // When strLogin is not in the list, the combo keeps whatever index the refill left.
    if (const int index = cboLogin->findText(strLogin); blnListed && index >= 0) cboLogin->setCurrentIndex(index);
}

void frmCreateUSR::S_Create() {
    // A password is taken as typed: its spaces belong to it.
    for (QLineEdit* box : {txtLoginName, txtUserName}) box->setText(trimSpaces(box->text()));
    // refuse returns void, so "return refuse(...)" shows the message, focuses the field and ends
    // S_Create in one statement.
    const auto refuse = [this](const QString& message, QWidget* field) {
        F_MsgBox(this, message);
        field->setFocus();
    };
    const bool existing = oprUseLogin[0]->isChecked();
    // With an existing login only a selection is needed; the password and database are checked
    // only when a login is to be made.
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
        const UserStep made = F_AddLogin(this, login, txtPassword->text(), cboDatabase->currentText());
        // A failed login has already been shown by F_AddLogin, so this extra message is all that
        // is left before stopping without a grant.
        if (made == UserStep::Failed) {
            F_MsgBox(this, QStringLiteral("ログインの作成に失敗しました。"));
            return;
        }
        // The new login is an existing one from now on: the list shows it.
        S_FillLogins(login);
        // NotInDatabase means the login exists but the session is not back in gstrDBName, so no
        // grant is attempted.
        if (made == UserStep::NotInDatabase) {
            F_MsgBox(this, F_NotInDatabaseText(gstrDBName, login, true));
            return;
        }
    }
    // Both paths end here. A Failed result has already been shown inside F_GrantDBAccess, so it
    // needs no message of its own.
    const UserStep granted = F_GrantDBAccess(this, login, txtUserName->text());
    if (granted == UserStep::Done) F_MsgBox(this, QStringLiteral("ユーザを作成しました。"), MsgIcon::Information);
    if (granted == UserStep::NotInDatabase) F_MsgBox(this, F_NotInDatabaseText(gstrDBName, login, false));
}

// The screen is created on the heap, filled, and passed on; the function reports true in every
// case.
bool F_OpenCreateUSR(const ScreenRequest& request) {
    auto* screen = new frmCreateUSR(request.parent);
    screen->S_Load();
    S_RunHidingOpener(screen, request);
    return true;
}
