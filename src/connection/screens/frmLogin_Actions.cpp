/*
 * Carries out the login screen's buttons: moving, copying, pasting, deleting and saving profiles,
 * and the connect. Each profile change reads or writes the settings file through the
 * frmLogin_Profile functions, then rebuilds the list with S_FillList or reloads the row with
 * S_SelectRow. A stored password is released with S_ReleasePass only after its replacement is
 * written, and only when no other profile, nor the copy buffer m_copy, still refers to it. A
 * successful connect hides this window until the main screen closes, when S_MainUnloaded shows it
 * again.
 */
#include "connection/screens/frmLogin.h"

#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S.h"
#include "connection/AdoConnectString.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/modPassword.h"
#include "controls/DialogSeam.h"
#include "controls/WaitCursor.h"
#include "services/modScreens.h"
#include "services/modSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Shown after a save whose password could not be kept; the profile itself is still written before
// this message.
const QString kStoreMissing =
    QStringLiteral("パスワードの保管場所(OSの資格情報ストア)が利用できないため、パスワードは保存しませんでした。");

}  // namespace

// The screen's fields as one value; the second mode button, optMode[1], stands for SQL Server
// authentication.
typLoginFields frmLogin::F_Fields() const {
    return {txtName->text(), txtServer->text(),       txtDB->text(),           txtUser->text(),
            txtPass->text(), optMode[1]->isChecked(), chkEncrypt->isChecked(), chkTrustCert->isChecked()};
}

QLineEdit* frmLogin::F_FieldBox(LoginField field) const {
    switch (field) {
        case LoginField::Name:
            return txtName;
        case LoginField::Server:
            return txtServer;
        case LoginField::DB:
            return txtDB;
        case LoginField::User:
            return txtUser;
    }
    // Only the four fields that F_CheckLoginFields can name reach the switch; any other value
    // falls back to the name box.
    return txtName;
}

// A secret stays while any profile or the copy buffer still refers to it.
QStringList frmLogin::F_PassesInUse(int intExcept) const {
    QStringList passes = F_OtherPasses(intExcept);
    // The copy is counted even when it came from row intExcept, so a paste or save over its source
    // row keeps the copied secret.
    if (m_copy) passes << m_copy->strPass;
    return passes;
}

void frmLogin::S_FillList(int intRow) {
    {
        // Blocked so that clearing and refilling the list notifies no listener of passing rows;
        // the chosen row is loaded once below instead.
        const QSignalBlocker block(lstLogin);
        lstLogin->clear();
        lstLogin->addItems(F_ProfileNames());
        lstLogin->setCurrentRow(intRow);
    }
    S_SelectRow(intRow);
}

void frmLogin::S_SelectRow(int intRow) {
    // Two-digit, one-based title: row 0 gives 接続01 and row 29 gives 接続30.
    fraLogin->setTitle(QStringLiteral("接続%1").arg(intRow + 1, 2, 10, QLatin1Char('0')));
    const typProfile profile = F_ReadProfile(intRow);
    txtName->setText(profile.strName);
    txtServer->setText(profile.strServer);
    txtDB->setText(profile.strDB);
    txtUser->setText(profile.strUser);
    txtPass->setText(F_LoadPass(profile.strPass));
    // A missing LoginMode key reads as "0", so such a profile opens in Windows authentication; any
    // other value selects SQL Server.
    const bool blnSql = F_ProfileLoginMode(intRow) != QStringLiteral("0");
    optMode[blnSql ? 1 : 0]->setChecked(true);
    chkEncrypt->setChecked(profile.strEncrypt == QStringLiteral("1"));
    chkTrustCert->setChecked(profile.strTrustCert == QStringLiteral("1"));
    S_ApplyMode();
}

void frmLogin::S_MoveUp() {
    const int row = lstLogin->currentRow();
    // Row 0 cannot move up, and -1 means no row is selected.
    if (row <= 0) return;
    S_SwapProfiles(row, row - 1);
    S_FillList(row - 1);
}

void frmLogin::S_MoveDown() {
    const int row = lstLogin->currentRow();
    // The last profile cannot move down.
    if (row < 0 || row >= kProfileCount - 1) return;
    S_SwapProfiles(row, row + 1);
    S_FillList(row + 1);
}

void frmLogin::S_Copy() {
    const int row = lstLogin->currentRow();
    if (row < 0) return;
    // The old copy's secret is released only after the new copy is taken, so F_PassesInUse(-1),
    // which counts every profile and the new copy, keeps it while either still uses it.
    const std::optional<typProfile> previous = m_copy;
    m_copy = F_ReadProfile(row);
    if (previous) S_ReleasePass(previous->strPass, F_PassesInUse(-1));
}

void frmLogin::S_Paste() {
    const int row = lstLogin->currentRow();
    if (row < 0) return;
    // Copying a deleted row, whose Server and DB are empty, ends here as an empty copy.
    if (!m_copy || m_copy->strServer.isEmpty() || m_copy->strDB.isEmpty() || m_copy->strLoginMode.isEmpty()) {
        F_MsgBox(this, QStringLiteral("コピー内容が空です！"));
        return;
    }
    if (F_MsgBox(this, QStringLiteral("元の内容が上書きされますが良いですか？"), MsgIcon::Question,
                 MsgButtons::OKCancel, MsgResult::OK) != MsgResult::OK)
        return;
    // Read before the write replaces it; released after, with this row left out of the in-use list
    // because it now holds the copy's secret, which is added back.
    const QString oldPass = F_ReadProfile(row).strPass;
    S_WriteProfile(row, *m_copy);
    S_ReleasePass(oldPass, F_PassesInUse(row) << m_copy->strPass);
    S_SelectRow(row);
    lstLogin->item(row)->setText(m_copy->strName);
}

void frmLogin::S_Delete() {
    const int row = lstLogin->currentRow();
    if (row < 0) return;
    if (F_MsgBox(this, QStringLiteral("削除しても良いですか？"), MsgIcon::Question, MsgButtons::YesNo,
                 MsgResult::Yes) != MsgResult::Yes)
        return;
    const QString oldPass = F_ReadProfile(row).strPass;
    // A cleared row has LoginMode "0" and, from typProfile's defaults, Encrypt and TrustServerCert
    // "0"; the list then shows the rule line for it.
    S_WriteProfile(row, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0")});
    S_ReleasePass(oldPass, F_PassesInUse(row));
    for (QLineEdit* box : {txtName, txtServer, txtDB, txtUser, txtPass}) box->clear();
    S_FillList(row);
}

void frmLogin::S_Save() {
    const int row = lstLogin->currentRow();
    if (row < 0) return;
    const typLoginFields fields = F_Fields();
    // A save also needs a connection name; on a problem the message is shown and the named box
    // takes the focus.
    if (const auto problem = F_CheckLoginFields(fields, true)) {
        F_MsgBox(this, problem->strMessage);
        F_FieldBox(problem->field)->setFocus();
        return;
    }
    const QString oldPass = F_ReadProfile(row).strPass;
    PassSaveResult pass;
    // Unchecked, pass stays default-constructed, and its strStored is what the profile keeps as
    // Pass.
    if (chkSavePass->isChecked()) pass = F_SavePass(fields.strPass);
    const auto flag = [](bool blnOn) { return blnOn ? QStringLiteral("1") : QStringLiteral("0"); };
    S_WriteProfile(row, {fields.strName, fields.strServer, fields.strDB, fields.strUser, pass.strStored,
                         flag(fields.blnSqlAuth), flag(fields.blnEncrypt), flag(fields.blnTrustCert)});
    // The new stored value is added to the in-use list, so it is never released when it equals the
    // old one.
    S_ReleasePass(oldPass, F_PassesInUse(row) << pass.strStored);
    if (pass.blnStoreMissing) F_MsgBox(this, kStoreMissing);
    S_FillList(row);
}

void frmLogin::S_Connect() {
    const typLoginFields fields = F_Fields();
    // A connect needs no name, so an unsaved or unnamed profile can still connect.
    if (const auto problem = F_CheckLoginFields(fields, false)) {
        F_MsgBox(this, problem->strMessage);
        F_FieldBox(problem->field)->setFocus();
        return;
    }
    // Built from the fields on screen, not the saved profile, so unsaved edits are used;
    // gstrConnect is set before the open and kept whatever its outcome.
    gstrConnect = F_MakeConnectString(fields.blnSqlAuth ? 1 : 0, fields.strServer, fields.strDB, fields.strUser,
                                      fields.strPass, fields.blnEncrypt, fields.blnTrustCert);
    bool blnFailed = false;
    long number = 0;
    QString description;
    cmdOK->setText(QStringLiteral("接続中..."));
    // The connect blocks this thread: the caption must be on screen first.
    cmdOK->repaint();
    {
        // Scoped so that the normal cursor is back before any error message below.
        WaitCursor wait;
        try {
            auto connection = std::make_shared<AdoConnection>();
            connection->Open(gstrConnect);
            S_CompleteLogin(connection, F_GetCurrentUser(connection.get()), fields.strServer, fields.strDB);
            const MainRequest request{.parent = this,
                                      .opened = [this](QWidget* screen) { m_main = screen; },
                                      .closed = [this] { S_MainUnloaded(); }};
            // On success the login screen hides; the closed callback brings it back through
            // S_MainUnloaded.
            if (F_OpenScreen(kScreenMain, request)) {
                hide();
            } else {
                // The registry has said why.
                S_EndSession();
            }
        } catch (const AdoError& error) {
            blnFailed = true;
            number = error.number();
            description = error.description();
        } catch (const std::exception& error) {
            blnFailed = true;
            number = AdoErrorNumber::ConnectionFailed;
            description = QString::fromLocal8Bit(error.what());
        }
    }
    cmdOK->setText(QStringLiteral("接続"));
    if (blnFailed) {
        // m_main is null unless the main screen opened before the throw, and deleting null does
        // nothing; the session is then ended before the message.
        delete m_main.data();
        S_EndSession();
        S_ShowError(this, number, description);
    }
}

void frmLogin::S_MainUnloaded() {
    // The main screen is deleted through the event loop, and the login screen is shown again for
    // another connect.
    if (m_main) m_main->deleteLater();
    show();
}

QWidget* frmLogin::mainScreen() const { return m_main; }
