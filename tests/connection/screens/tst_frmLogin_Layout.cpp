// Renders the login screen, the options screen and the version box as a
// person sees them and checks that no caption is cut. With VELVANE_SHOT_DIR
// set, the renderings are also written there as PNG files for review.
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "connection/modPassword.h"
#include "connection/screens/frmLogin.h"
#include "services/modStartUp.h"
#include "services/screens/frmOption.h"
#include "services/screens/frmVersion.h"
#include "support/LayoutCheck.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Shows the window and lets pending layout and paint events run, so the check sees final geometry
// rather than sizes from before the first show.
void expectNothingCut(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    VERIFY_LAYOUT(window);
}
}  // namespace

class tst_frmLogin_Layout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A fixed CJK font at 9 points keeps caption widths the same on every run, since the cut
        // check depends on text metrics.
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        // The in-memory secret store serves any password lookup the screens make, for the whole
        // run.
        setSecretStore(std::make_unique<MemorySecretStore>());
    }

    void login_screen() {
        ScriptedDialogsGuard dialogs;
        QTemporaryDir program;
        QTemporaryDir locks;
        // The INI sits in a temporary program folder, so the profile written below is the only one
        // F_Load can read, and both folders are removed when the test ends.
        const QString ini = program.filePath(QStringLiteral("VLVN_S.ini"));
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("Name"), QStringLiteral("デモ (ローカル)"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("Server"), QStringLiteral("127.0.0.1,14330"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("DB"), QStringLiteral("demo"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("User"), QStringLiteral("sa"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("LoginMode"), QStringLiteral("1"), ini);
        StartUpSettings settings;
        settings.programFolder = program.path();
        settings.lockFolder = locks.path();
        settings.probeDataAccess = [] { return QStringLiteral("x"); };
        frmLogin login;
        QVERIFY(login.F_Load(settings));
        expectNothingCut(&login);
        S_SaveShot(&login, QStringLiteral("login"));
        // Clicking optMode0 moves the screen off the profile's LoginMode 1, and the second shot
        // records it in that state.
        login.findChild<QAbstractButton*>(QStringLiteral("optMode0"))->click();
        S_SaveShot(&login, QStringLiteral("login_windows_mode"));
        login.close();
    }

    void options_screen() {
        ScriptedDialogsGuard dialogs;
        // All four global paths get a long path with a non-ASCII folder name, so the options
        // screen is checked with its path fields filled.
        gstrPathA = gstrPathB = gstrPathC = gstrPathD = QStringLiteral("/home/user/velvane/出力/");
        frmOption form;
        expectNothingCut(&form);
        S_SaveShot(&form, QStringLiteral("options"));
    }

    void version_box() {
        frmVersion box;
        expectNothingCut(&box);
        S_SaveShot(&box, QStringLiteral("version"));
    }
};

// Registers the class as a Qt test; the moc include supplies the Q_OBJECT code for a class
// declared in this .cpp file.
VELVANE_QTEST(tst_frmLogin_Layout)
#include "tst_frmLogin_Layout.moc"
