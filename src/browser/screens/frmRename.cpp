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

constexpr int kClientWidth = 7830;
constexpr int kClientHeight = 1635;
constexpr int kObjectKind = 4;

}  // namespace

frmRename::frmRename(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmRename"));
    setWindowTitle(QStringLiteral("オブジェクト名の変更"));
    setModal(true);
    setFixedSize(m_twips.px(kClientWidth), m_twips.px(kClientHeight));

    auto* oldCaption = new QLabel(QStringLiteral("変更前オブジェクト名"), this);
    oldCaption->setObjectName(QStringLiteral("lblOldCaption"));
    oldCaption->setGeometry(m_twips.px(120), m_twips.px(180), m_twips.px(1980), m_twips.px(300));
    lblOldName = new ElidedLabel(this);
    lblOldName->setObjectName(QStringLiteral("lblOldName"));
    lblOldName->setFrameShape(QFrame::Panel);
    lblOldName->setFrameShadow(QFrame::Sunken);
    lblOldName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblOldName->setGeometry(m_twips.px(2160), m_twips.px(120), m_twips.px(5550), m_twips.px(360));

    auto* newCaption = new QLabel(QStringLiteral("変更後オブジェクト名"), this);
    newCaption->setObjectName(QStringLiteral("lblNewCaption"));
    newCaption->setGeometry(m_twips.px(120), m_twips.px(660), m_twips.px(1980), m_twips.px(300));
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    txtNewName->setToolTip(QStringLiteral("変更後のオブジェクト名を入力して下さい"));
    txtNewName->setGeometry(m_twips.px(2160), m_twips.px(600), m_twips.px(5550), m_twips.px(360));

    const std::array<QString, 2> captions{QStringLiteral("変更"), QStringLiteral("キャンセル")};
    for (size_t i = 0; i < cmdExe.size(); ++i) {
        cmdExe[i] = new QPushButton(captions[i], this);
        cmdExe[i]->setObjectName(QStringLiteral("cmdExe%1").arg(i));
        cmdExe[i]->setAutoDefault(false);
        cmdExe[i]->setGeometry(m_twips.px(4920 + int(i) * 1440), m_twips.px(1110), m_twips.px(1335), m_twips.px(405));
    }
    // Enter presses "変更", as Esc presses "キャンセル".
    cmdExe[0]->setDefault(true);
    connect(cmdExe[0], &QPushButton::clicked, this, [this] { S_Change(); });
    // Esc, the close box and "キャンセル" all leave the result empty.
    connect(cmdExe[1], &QPushButton::clicked, this, &QDialog::reject);
}

void frmRename::S_Prepare(const QString& strOldName) {
    lblOldName->setText(F_GetObjectName(strOldName));
    txtNewName->clear();
    m_result.clear();
    txtNewName->setFocus();
}

QString frmRename::F_ShowForm(const QString& strOldName) {
    S_Prepare(strOldName);
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    exec();
    return m_result;
}

void frmRename::S_Change() {
    const QString name = txtNewName->text();
    if (name.trimmed().isEmpty()) {
        F_MsgBox(this, kEmptyNameMessage);
        txtNewName->setFocus();
        return;
    }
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
    S_RegisterScreen(kScreenRename, [](const ScreenRequest& request) {
        frmRename dialog(request.parent);
        const QString answer = dialog.F_ShowForm(request.object);
        if (request.answer) *request.answer = answer;
        return true;
    });
}
