/*
 * Modal dialog that asks for a new object name. F_ShowForm resets the dialog through S_Prepare,
 * centres it over its parent, runs it, and returns m_result, which stays empty unless S_Change
 * accepts. S_Change refuses a blank name, then requires F_CheckObjectName to pass and a Yes to the
 * confirmation before it stores the name and accepts. The registered screen handler passes the
 * answer, empty when cancelled, to the request's optional callback.
 */
#include "browser/screens/frmRename.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "controls/DialogSeam.h"
#include "controls/ElidedLabel.h"
#include "schema/screens/modObjectName_Shown.h"
#include "services/modPlacement.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Client size in twips, turned into pixels by m_twips.
constexpr int kClientWidth = 7830;
constexpr int kClientHeight = 1635;
constexpr int kObjectKind = 4;

}  // namespace

frmRename::frmRename(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setupUi(this);
    m_twips.S_PlaceAsDesigned(this);
    setFixedSize(m_twips.px(kClientWidth), m_twips.px(kClientHeight));
    // Index 0 is the change button and index 1 is cancel.
    cmdExe = {cmdExe0, cmdExe1};
    // Enter presses "変更" (the default button in the .ui), as Esc presses "キャンセル".
    connect(cmdExe[0], &QPushButton::clicked, this, [this] { S_Change(); });
    // Esc, the close box and "キャンセル" all leave the result empty.
    connect(cmdExe[1], &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the previous name and result so a reused dialog starts empty.
void frmRename::S_Prepare(const ObjectName& object) {
    lblOldName->setText(object.name);
    txtNewName->clear();
    m_result.clear();
    txtNewName->setFocus();
}

QString frmRename::F_ShowForm(const ObjectName& object) {
    S_Prepare(object);
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    exec();
    return m_result;
}

// A whitespace-only name counts as blank, but an accepted name is stored as typed, without
// trimming.
void frmRename::S_Change() {
    const QString name = txtNewName->text();
    if (name.trimmed().isEmpty()) {
        F_MsgBox(this, kEmptyNameMessage);
        txtNewName->setFocus();
        return;
    }
    // This confirmation defaults to Yes. A failed check or a No keeps the dialog open and puts the
    // focus back on the name field.
    if (F_CheckObjectName(this, name, kObjectKind) &&
        F_MsgBox(this, QStringLiteral("本当に変更しても良いですか？"), MsgIcon::Question, MsgButtons::YesNo,
                 MsgResult::Yes) == MsgResult::Yes) {
        m_result = name;
        accept();
        return;
    }
    txtNewName->setFocus();
}

void S_RegisterRenameScreen() {
    S_RegisterScreen(kScreenRename, [](const RenameRequest& request) {
        frmRename dialog(request.parent);
        const QString answer = dialog.F_ShowForm(request.object);
        // The handler returns true even on cancel; the callback is called only when one is set.
        if (request.answer) request.answer(answer);
        return true;
    });
}
