/*
 * Edits the option globals in a dialog. The constructor copies the flags, the four paths and the
 * encoding into the controls and wires the buttons. The first set button runs S_Set, which checks
 * the paths with F_CheckOptionPaths, puts focus on the first bad one, or else fills a typOption
 * and passes it to S_SaveOption to update the globals and the INI file. The second set button
 * rejects. Each browse button fills only its own path box. The combo index and TextEncoding::Kind
 * are used as each other in both directions, so the order of F_SettingTexts must follow Kind.
 */
#include "services/screens/frmOption.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modINI_Option.h"
#include "controls/DialogSeam.h"
#include "controls/clsFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const std::array<QString, 4> kPathKeys = {QStringLiteral("PATHA"), QStringLiteral("PATHB"), QStringLiteral("PATHC"),
                                          QStringLiteral("PATHD")};

// When gclsFolder has not been created, a default clsFolder is used, so the path checks and the
// folder picker still have an object to call.
const clsFolder& folders() {
    static const clsFolder fallback;
    return gclsFolder ? *gclsFolder : fallback;
}

QString boolText(bool blnValue) { return blnValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
}  // namespace

// Stops at the first failing index. The blank test uses trimmed text and runs before the existence
// test, so "   " gets the empty-path warning rather than the missing-folder one.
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

// The option is taken by value, so adding slashes never changes the caller's copy. For example,
// "C:/data" becomes "C:/data/", while "C:/data/" stays as it is.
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
    // The paths are written after the slash is added, so the INI file and gstrPathA to gstrPathD
    // hold the same text.
    for (int i = 0; i < 4; ++i) F_WriteIni(kIniSectionOption, kPathKeys[i], option.strPath[i], gstrIniPath);

    gFileEncoding = option.encoding;
    F_WriteIni(kIniSectionOption, kIniKeyFileEncoding, gFileEncoding.F_SettingText(), gstrIniPath);
}

frmOption::frmOption(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // These arrays let the constructor and S_Set reach the four path boxes and four browse buttons
    // by index.
    txtPath = {txtPath0, txtPath1, txtPath2, txtPath3};
    cmdGetFolder = {cmdGetFolder0, cmdGetFolder1, cmdGetFolder2, cmdGetFolder3};
    cmdSet = {cmdSet0, cmdSet1};

    chkNoMSG->setChecked(gblnNoMsg);
    chkComma->setChecked(gblnComma);
    chkTrace->setChecked(gblnTrace);
    chkSavePos->setChecked(gblnSavePos);
    cboEncoding->addItems(TextEncoding::F_SettingTexts());
    cboEncoding->setCurrentIndex(int(gFileEncoding.kind()));
    const std::array<QString, 4> values = {gstrPathA, gstrPathB, gstrPathC, gstrPathD};
    for (int i = 0; i < 4; ++i) {
        txtPath[i]->setText(values[i]);
        // i is captured by value, so each button keeps its own index after the loop ends.
        connect(cmdGetFolder[i], &QPushButton::clicked, this, [this, i] { S_GetFolder(i); });
    }
    connect(cmdSet[0], &QPushButton::clicked, this, &frmOption::S_Set);
    connect(cmdSet[1], &QPushButton::clicked, this, &QDialog::reject);
}

void frmOption::S_GetFolder(int intIndex) {
    const QString folder = folders().F_GetFolder(this, QStringLiteral("フォルダを選択してください"), QString());
    // An empty result, as from a cancelled picker, leaves the box unchanged.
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
    // The combo index is cast straight to a Kind, matching the cast used to select the item in the
    // constructor.
    option.encoding = TextEncoding(TextEncoding::Kind(cboEncoding->currentIndex()));
    S_SaveOption(option);
    accept();
}
