#include "connection/screens/frmLogin.h"
#include "controls/modApplication.h"
#include "modCommandLine.h"
#include "modRegisterScreens.h"
#include "services/modStartUp.h"
#include "services/screens/modFailureBoxes.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // Answered before QApplication, which needs a display.
    if (const auto answer = F_CommandLineAnswer(args)) {
        std::fputs(answer->strText.toLocal8Bit().constData(), stdout);
        return answer->intExitCode;
    }
    // The desktop shows the window under the installed menu entry's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velvane.Velvane"));
    QApplication app(argc, argv);
    // A Japanese Gothic face wherever the Windows one is missing.
    app.setFont(QFont(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                  QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")},
                      9));
    // The login screen is hidden during a session; only its unload ends the run.
    app.setQuitOnLastWindowClosed(false);
    S_PrepareApplication(app);

    S_InstallFailureBoxes();
    S_RegisterScreens();
    frmLogin login;
    if (!login.F_Load(F_DefaultStartUpSettings())) return 0;
    QObject::connect(&login, &frmLogin::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    login.show();
    return app.exec();
}
