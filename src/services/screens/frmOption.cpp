#include "services/screens/frmOption.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "controls/DialogSeam.h"
#include "controls/WidgetFactory.h"
#include "controls/clsFolder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const std::array<QString, 4> kPathKeys = {QStringLiteral("PATHA"), QStringLiteral("PATHB"), QStringLiteral("PATHC"),
                                          QStringLiteral("PATHD")};

const clsFolder& folders() {
    static const clsFolder fallback;
    return gclsFolder ? *gclsFolder : fallback;
}

QString boolText(bool blnValue) { return blnValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
}  // namespace

int F_CheckOptionPaths(const std::array<QString, 4>& strPath, QString& strMessage) {
    for (int i = 0; i < 4; ++i) {
        if (trimSpaces(strPath[i]).isEmpty()) {
            strMessage = QStringLiteral("パスを正しく入力して下さい！");
            return i;
        }
        if (!folders().F_ExistFolder(strPath[i])) {
            strMessage = QStringLiteral("入力されたパスは存在しません！");
            return i;
        }
    }
    strMessage.clear();
    return -1;
}

void S_SaveOption(typOption option) {
    for (QString& path : option.strPath)
        if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');

    gblnNoMsg = option.blnNoMsg;
    gblnComma = option.blnComma;
    gblnTrace = option.blnTrace;
    gblnSavePos = option.blnSavePos;
    F_WriteIni(kIniSectionOption, QStringLiteral("NOMSG"), boolText(gblnNoMsg), gstrIniPath);
    F_WriteIni(kIniSectionOption, QStringLiteral("COMMA"), boolText(gblnComma), gstrIniPath);
    F_WriteIni(kIniSectionOption, QStringLiteral("TRACE"), boolText(gblnTrace), gstrIniPath);
    F_WriteIni(kIniSectionOption, QStringLiteral("SAVEP"), boolText(gblnSavePos), gstrIniPath);

    gstrPathA = option.strPath[0];
    gstrPathB = option.strPath[1];
    gstrPathC = option.strPath[2];
    gstrPathD = option.strPath[3];
    for (int i = 0; i < 4; ++i) F_WriteIni(kIniSectionOption, kPathKeys[i], option.strPath[i], gstrIniPath);
}

frmOption::frmOption(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション設定画面"));
    setModal(true);

    chkNoMSG = F_NewCheckBox(this, QStringLiteral("chkNoMSG"), QStringLiteral("一部の確認メッセージを表示しない"),
                             QStringLiteral("一部の確認メッセージを表示しない場合はチェックを入れてください"));
    chkNoMSG->setChecked(gblnNoMsg);
    chkComma = F_NewCheckBox(this, QStringLiteral("chkComma"), QStringLiteral("数値型のカラムはカンマ付表示する"),
                             QStringLiteral("数値型のカラムはカンマ付表示する場合はチェックを入れてください"));
    chkComma->setChecked(gblnComma);
    chkTrace = F_NewCheckBox(this, QStringLiteral("chkTrace"), QStringLiteral("SQL文トレース機能をオン"),
                             QStringLiteral("SQLトレース機能をオンにする場合はチェックを入れてください"));
    chkTrace->setChecked(gblnTrace);
    chkSavePos = F_NewCheckBox(this, QStringLiteral("chkSavePos"), QStringLiteral("一部画面の位置とサイズを保存する"),
                               QStringLiteral("一部画面の位置とサイズを保存する場合はチェックを入れてください"));
    chkSavePos->setChecked(gblnSavePos);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {chkNoMSG, chkComma, chkTrace, chkSavePos}) layout->addWidget(box);
    layout->addSpacing(8);

    const std::array<QString, 4> captions = {
        QStringLiteral("ファイル出力時のデフォルトパス"), QStringLiteral("一括ファイル出力時のデフォルトパス"),
        QStringLiteral("SQL文トレース用ファイルのパス"), QStringLiteral("WHEREファイルのパス")};
    const std::array<QString, 4> values = {gstrPathA, gstrPathB, gstrPathC, gstrPathD};
    auto* paths = new QGridLayout();
    paths->setHorizontalSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(captions[i], this);
        txtPath[i] = new QLineEdit(values[i], this);
        txtPath[i]->setObjectName(QStringLiteral("txtPath%1").arg(i));
        txtPath[i]->setToolTip(captions[i]);
        txtPath[i]->setMinimumWidth(360);
        label->setBuddy(txtPath[i]);
        cmdGetFolder[i] = F_NewButton(this, QStringLiteral("cmdGetFolder%1").arg(i), QStringLiteral("..."),
                                      QStringLiteral("フォルダ選択画面を表示します"));
        cmdGetFolder[i]->setFixedWidth(28);
        connect(cmdGetFolder[i], &QPushButton::clicked, this, [this, i] { S_GetFolder(i); });
        paths->addWidget(label, i * 2, 0, 1, 2);
        paths->addWidget(txtPath[i], i * 2 + 1, 0);
        paths->addWidget(cmdGetFolder[i], i * 2 + 1, 1);
    }
    layout->addLayout(paths);
    layout->addSpacing(8);

    cmdSet[0] = F_NewButton(this, QStringLiteral("cmdSet0"), QStringLiteral("設定(&S)"),
                            QStringLiteral("設定内容を保存します(Alt+S)"));
    cmdSet[1] = F_NewButton(this, QStringLiteral("cmdSet1"), QStringLiteral("戻る(&X)"),
                            QStringLiteral("前画面に戻ります(Alt+X)"));
    for (QPushButton* button : cmdSet) button->setMinimumWidth(96);
    connect(cmdSet[0], &QPushButton::clicked, this, &frmOption::S_Set);
    connect(cmdSet[1], &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdSet[0]);
    buttons->addWidget(cmdSet[1]);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmOption::S_GetFolder(int intIndex) {
    const QString folder = folders().F_GetFolder(this, QStringLiteral("フォルダを選択してください"), QString());
    if (!folder.isEmpty() && folders().F_ExistFolder(folder)) txtPath[intIndex]->setText(folder);
}

void frmOption::S_Set() {
    typOption option;
    for (int i = 0; i < 4; ++i) option.strPath[i] = txtPath[i]->text();
    QString message;
    const int bad = F_CheckOptionPaths(option.strPath, message);
    if (bad >= 0) {
        F_MsgBox(this, message, MsgIcon::Exclamation);
        txtPath[bad]->setFocus();
        return;
    }
    option.blnNoMsg = chkNoMSG->isChecked();
    option.blnComma = chkComma->isChecked();
    option.blnTrace = chkTrace->isChecked();
    option.blnSavePos = chkSavePos->isChecked();
    S_SaveOption(option);
    accept();
}
