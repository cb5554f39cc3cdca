// An installed program keeps the user's files in the user's folders: a first
// start makes them empty, and the first setting saved lands there, never
// beside the program.
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modINI_Option.h"
#include "connection/screens/frmLogin.h"
#include "modRegisterScreens.h"
#include "services/modStartUp.h"
#include "support/FindWidget.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/WhenModal.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

}  // namespace

class tst_InstalledStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { S_RegisterScreens(); }

    void the_settings_go_to_the_users_config_folder_and_nothing_beside_the_program() {
        QTemporaryDir prefix;
        QTemporaryDir home;
        QTemporaryDir locks;
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("share/velvane"))));
        ScriptedDialogsGuard dialogs;

        StartUpSettings settings;
        settings.programFolder = bin;
        settings.environment.strHome = home.path();
        settings.lockFolder = locks.path();
        settings.probeDataAccess = [] { return QStringLiteral("unixODBC"); };
        {
            frmLogin login;
            QVERIFY(login.F_Load(settings));
            const QString config = home.path() + QStringLiteral("/.config/velvane/");
            const QString state = home.path() + QStringLiteral("/.local/state/velvane/");
            QCOMPARE(gstrIniPath, config + QStringLiteral("VLVN_S.ini"));
            QCOMPARE(gstrPathA, state);
            QCOMPARE(gstrPathC, state);
            // A first start asks nothing and copies nothing.
            QVERIFY(dialogs->calls().empty());
            QCOMPARE(filesUnder(home.path()), QStringList());
            QVERIFY(QFileInfo(config).isDir());

            whenModal([](QWidget* w) {
                find<QComboBox>(w, QStringLiteral("cboEncoding"))->setCurrentIndex(1);
                find<QPushButton>(w, QStringLiteral("cmdSet0"))->click();
            });
            for (QAction* action : login.menuBar()->actions())
                if (action->text() == QStringLiteral("オプション画面表示(&O)")) action->trigger();

            QCOMPARE(filesUnder(home.path()), QStringList{config + QStringLiteral("VLVN_S.ini")});
            QCOMPARE(F_ReadIni(kIniSectionOption, kIniKeyFileEncoding, QString(), gstrIniPath),
                     QStringLiteral("UTF-8"));
            QCOMPARE(F_ReadIni(kIniSectionOption, QStringLiteral("PATHC"), QString(), gstrIniPath), state);
            login.close();
        }
        QCOMPARE(filesUnder(prefix.path()), QStringList());
        gFileEncoding = TextEncoding();
        for (QString* path : {&gstrAppPath, &gstrIniPath, &gstrDicPath, &gstrStatePath, &gstrOutputPath}) path->clear();
    }
};

VELVANE_QTEST(tst_InstalledStart)
#include "tst_InstalledStart.moc"
