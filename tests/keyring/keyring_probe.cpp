// Drives the login screen headless over a given program folder, with the
// desktop's real secret store, one step per process, so that the keyring
// test sees what a later start of the program sees. Every message the
// screen shows is printed as "message: <text>".
//   keyring_probe FOLDER save N PASSWORD   fill profile N, keep the password, save
//   keyring_probe FOLDER show N            print "password: <the field as loaded>"
//   keyring_probe FOLDER delete N          delete profile N, answering Yes
#include "connection/screens/frmLogin.h"
#include "services/modStartUp.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

namespace {
void print(const QString& line) { std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout); }
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    bool blnRow = false;
    const int row = args.value(3).toInt(&blnRow);
    const QString step = args.value(2);
    if (args.size() < 4 || !blnRow || (step == QLatin1String("save") && args.size() != 5)) {
        std::fputs("usage: keyring_probe FOLDER save N PASSWORD | show N | delete N\n", stderr);
        return 2;
    }
    ScriptedDialogsGuard dialogs;
    int code = 0;
    {
        frmLogin login;
        StartUpSettings settings = F_DefaultStartUpSettings();
        settings.programFolder = args[1];
        settings.lockFolder = args[1];
        if (!login.F_Load(settings)) {
            std::fputs("keyring_probe: the login screen did not start\n", stderr);
            code = 1;
        } else {
            find<QListWidget>(&login, "lstLogin")->setCurrentRow(row);
            if (step == QLatin1String("save")) {
                find<QLineEdit>(&login, "txtName")->setText(QStringLiteral("鍵の試験"));
                find<QLineEdit>(&login, "txtServer")->setText(QStringLiteral("127.0.0.1,1"));
                find<QLineEdit>(&login, "txtDB")->setText(QStringLiteral("demo"));
                find<QRadioButton>(&login, "optMode1")->click();
                find<QLineEdit>(&login, "txtUser")->setText(QStringLiteral("sa"));
                find<QLineEdit>(&login, "txtPass")->setText(args[4]);
                auto* keep = find<QCheckBox>(&login, "chkSavePass");
                if (!keep->isChecked()) keep->click();
                find<QPushButton>(&login, "cmdSave")->click();
            } else if (step == QLatin1String("show")) {
                print(QStringLiteral("password: ") + find<QLineEdit>(&login, "txtPass")->text());
            } else if (step == QLatin1String("delete")) {
                dialogs->answerMessage(MsgResult::Yes);
                find<QPushButton>(&login, "cmdDelete")->click();
            } else {
                std::fputs("keyring_probe: no such step\n", stderr);
                code = 2;
            }
        }
        for (const QString& text : dialogs->messageTexts())
            if (text != QStringLiteral("削除しても良いですか？")) print(QStringLiteral("message: ") + text);
        login.close();
    }
    return code;
}
