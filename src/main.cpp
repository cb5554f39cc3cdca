#include "browser/frmRename.h"
#include "connection/frmLogin.h"
#include "console/screens/ConsoleScreens.h"
#include "core/modScreens.h"
#include "core/modStartUp.h"
#include "data/screens/modDataScreens.h"
#include "output/screens/frmImport.h"
#include "output/screens/frmOutputA.h"
#include "schema/screens/frmDisplay.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // A Japanese Gothic face wherever the Windows one is missing.
    app.setFont(QFont(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                  QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")},
                      9));
    // The login screen is hidden during a session; only its unload ends the run.
    app.setQuitOnLastWindowClosed(false);

    S_RegisterScreen(QStringLiteral("frmDisplay"), F_OpenDisplay);
    S_RegisterRenameScreen();
    S_RegisterConsoleScreens();
    S_RegisterDataScreens();
    S_RegisterScreen(QStringLiteral("frmImport"), F_OpenImport);
    S_RegisterScreen(QStringLiteral("frmOutputA"), F_OpenOutputA);

    frmLogin login;
    if (!login.F_Load(F_DefaultStartUpSettings())) return 0;
    QObject::connect(&login, &frmLogin::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    login.show();
    return app.exec();
}
