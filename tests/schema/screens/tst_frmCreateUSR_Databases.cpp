// The user screen in databases whose names need quoting, logged in the way
// the login screen logs in, and what it does when the session cannot get
// back to its database.
#include "basics/modCommon.h"
#include "connection/AdoConnectString.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "schema/modCreateUSR.h"
#include "schema/screens/frmCreateUSR.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinFaults.h"
#include "support/StandinProcess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_frmCreateUSR_Databases : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinProcess> server;
    QTemporaryDir program;
    int logins = 0;

    QString connectString(const QString& database) const {
        return F_MakeConnectString(1, QStringLiteral("127.0.0.1,%1").arg(server->port()), database,
                                   QStringLiteral("sa"), server->password());
    }
    // The session a login to the database leaves.
    void logIn(const QString& database) {
        gstrTitle = kProductTitle;
        gstrAppPath = program.path() + QLatin1Char('/');
        gstrPathC = gstrAppPath;
        gblnTrace = true;
        gstrConnect = connectString(database);
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        gstrDBName = database;
        gstrServerDB = QStringLiteral("SV01.") + database;
        gstrDefaultOwner = QStringLiteral("dbo");
    }
    // Statements of the test itself, on a login of their own in master.
    void runAside(const QString& sql) {
        AdoConnection aside;
        aside.Open(connectString(QStringLiteral("master")));
        aside.Execute(sql);
    }
    int usersNamed(const QString& database, const QString& user) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM sysusers WHERE name = N'") + user + u'\'',
                connectString(database));
        rs.MoveFirst();
        return rs.Value(0).toInt();
    }
    QString nextLogin() { return QStringLiteral("clerk%1").arg(++logins); }

    // Fills the screen for a new login with strDatabase as its default and presses the button.
    static void createWithNewLogin(frmCreateUSR& screen, const QString& login, const QString& database,
                                   const QString& user) {
        find<QRadioButton>(&screen, "oprUseLogin1")->setChecked(true);
        find<QLineEdit>(&screen, "txtLoginName")->setText(login);
        find<QLineEdit>(&screen, "txtPassword")->setText(QStringLiteral("pw-1"));
        auto* databases = find<QComboBox>(&screen, "cboDatabase");
        databases->setCurrentIndex(databases->findText(database));
        find<QLineEdit>(&screen, "txtUserName")->setText(user);
        screen.S_Create();
    }

private slots:
    void initTestCase() {
        StandinOptions options;
        options.faults = true;
        server = std::make_unique<StandinProcess>(options);
        QVERIFY2(server->isRunning(), qPrintable(server->errorText()));
        for (const char* name : {"Sales-2024", "my db", "2024db", "Gone-2024"})
            runAside(QStringLiteral("CREATE DATABASE [%1]").arg(QLatin1String(name)));
    }
    void cleanup() { gcnDB.reset(); }

    void creates_the_login_and_the_user_in_the_working_database_data() {
        QTest::addColumn<QString>("database");
        for (const char* name : {"Sales-2024", "my db", "2024db"}) QTest::newRow(name) << QString::fromUtf8(name);
    }
    void creates_the_login_and_the_user_in_the_working_database() {
        QFETCH(QString, database);
        logIn(database);
        ScriptedDialogsGuard dialogs;
        frmCreateUSR screen;
        screen.S_Load();
        // The list of databases shows it, so a new login can have it as its default.
        QVERIFY(find<QComboBox>(&screen, "cboDatabase")->findText(database) >= 0);
        const QString login = nextLogin();
        createWithNewLogin(screen, login, database, login);
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("ユーザを作成しました。")});
        QCOMPARE(usersNamed(database, login), 1);
        QCOMPARE(usersNamed(QStringLiteral("master"), login), 0);

        // The login can reach its default database with its own password.
        AdoConnection asLogin;
        asLogin.Open(server->connectionString(database, login, QStringLiteral("pw-1")));
        QVERIFY(asLogin.IsOpen());

        // An existing login's user lands in the same database.
        const QString existing = nextLogin();
        runAside(QStringLiteral("EXEC sp_addlogin N'%1', N'pw-2', N'master'").arg(existing));
        find<QRadioButton>(&screen, "oprUseLogin0")->setChecked(true);
        screen.S_FillLogins(existing);
        QCOMPARE(find<QComboBox>(&screen, "cboLogin")->currentText(), existing);
        find<QLineEdit>(&screen, "txtUserName")->setText(existing);
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ユーザを作成しました。"));
        QCOMPARE(usersNamed(database, existing), 1);
        QCOMPARE(usersNamed(QStringLiteral("master"), existing), 0);
    }

    void a_refused_way_back_stops_before_the_grant_and_says_why() {
        logIn(QStringLiteral("Sales-2024"));
        ScriptedDialogsGuard dialogs;
        frmCreateUSR screen;
        screen.S_Load();
        const QString login = nextLogin();
        // USE [master] and sp_addlogin pass, each after the link's check; the USE back and everything after
        // it is refused.
        QCOMPARE(armStandinFault(*server, QStringLiteral("refuse-after-statements=4")), QString());
        createWithNewLogin(screen, login, QStringLiteral("Sales-2024"), login);
        QCOMPARE(armStandinFault(*server, QStringLiteral("none")), QString());
        const QStringList shown = dialogs->messageTexts();
        QVERIFY2(shown.contains(F_NotInDatabaseText(QStringLiteral("Sales-2024"), login, true)),
                 qPrintable(shown.join(u'|')));
        QVERIFY(!shown.contains(QStringLiteral("ユーザを作成しました。")));
        QVERIFY(!shown.contains(QStringLiteral("ログインの作成に失敗しました。")));
        QCOMPARE(usersNamed(QStringLiteral("master"), login), 0);
        QCOMPARE(usersNamed(QStringLiteral("Sales-2024"), login), 0);

        // The session was left in master; the next grant goes back first and lands in the working database.
        find<QRadioButton>(&screen, "oprUseLogin0")->setChecked(true);
        auto* logins = find<QComboBox>(&screen, "cboLogin");
        screen.S_FillLogins(login);
        QCOMPARE(logins->currentText(), login);
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ユーザを作成しました。"));
        QCOMPARE(usersNamed(QStringLiteral("Sales-2024"), login), 1);
        QCOMPARE(usersNamed(QStringLiteral("master"), login), 0);
    }

    void a_working_database_dropped_meanwhile_leaves_the_user_uncreated_everywhere() {
        logIn(QStringLiteral("Gone-2024"));
        ScriptedDialogsGuard dialogs;
        frmCreateUSR screen;
        screen.S_Load();
        // The session steps out of its database (as a USE typed in the SQL console does) and it is dropped.
        gcnDB->Execute(QStringLiteral("USE master"));
        runAside(QStringLiteral("DROP DATABASE [Gone-2024]"));

        const QString login = nextLogin();
        createWithNewLogin(screen, login, QStringLiteral("master"), login);
        QCOMPARE(dialogs->messageTexts().last(),
                 QStringLiteral("ログイン[%1]は作成しましたが、データベース[Gone-2024]に戻れなかったため、"
                                "ユーザは作成していません。")
                     .arg(login));
        // Before it, the reason in an error box of its own: the link, whose database is gone, cannot come back.
        QVERIFY2(dialogs->messageTexts().size() >= 2, qPrintable(dialogs->messageTexts().join(u'|')));
        QCOMPARE(usersNamed(QStringLiteral("master"), login), 0);

        // An existing login is not granted in master either.
        find<QRadioButton>(&screen, "oprUseLogin0")->setChecked(true);
        screen.S_FillLogins(login);
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(),
                 QStringLiteral("データベース[Gone-2024]に切り替えられなかったため、ユーザは作成していません。"));
        QCOMPARE(usersNamed(QStringLiteral("master"), login), 0);
    }
};

VELVANE_QTEST(tst_frmCreateUSR_Databases)
#include "tst_frmCreateUSR_Databases.moc"
