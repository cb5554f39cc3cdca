#include "browser/frmDesc.h"
#include "connection/frmLogin.h"
#include "core/modScreens.h"
#include "core/modStartUp.h"
#include "dictionary/screens/frmDicList.h"
#include "dictionary/screens/frmDicMst.h"
#include "schema/screens/frmAlter.h"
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
    S_RegisterScreen(QStringLiteral("frmAlter"), F_OpenAlter);
    S_RegisterScreen(QStringLiteral("frmDesc"), F_OpenDesc);
    S_RegisterScreen(QStringLiteral("frmDicMst"), F_OpenDicMst);
    S_RegisterScreen(QStringLiteral("frmDicList"), F_OpenDicList);

    frmLogin login;
    if (!login.F_Load(F_DefaultStartUpSettings())) return 0;
    QObject::connect(&login, &frmLogin::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    login.show();
    return app.exec();
}
