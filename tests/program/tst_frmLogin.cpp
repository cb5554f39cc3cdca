/*
 * Exercises frmLogin, the login screen: refusals at start, window placement, the thirty-profile
 * list, checking and saving profiles, password handling through a secret store, moving, copying,
 * pasting and deleting profiles, connecting, and the menu texts. Rig builds one started screen per
 * test over temporary program and lock folders, with scripted dialogs and an in-memory secret
 * store, so each slot can inspect the settings file at gstrIniPath, the recorded dialog calls and
 * the stored secrets. writeProfile seeds DataBase_N sections through Rig's callback before F_Load
 * reads them. Connection tests aim at a closed loopback port or at a server started by
 * StandinProcess.
 */
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "browser/screens/frmMain.h"
#include "connection/AdoConnectString.h"
#include "connection/modPassword.h"
#include "connection/screens/frmLogin.h"
#include "modRegisterScreens.h"
#include "services/clsSingleInstance.h"
#include "services/modSession.h"
#include "services/modStartUp.h"
#include "support/FindWidget.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinProcess.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The exact message expected when a password is to be kept but the secret store reports it is not
// running.
const QString kStoreMissing =
    QStringLiteral("パスワードの保管場所(OSの資格情報ストア)が利用できないため、パスワードは保存しませんでした。");

// One started login screen over a fresh program folder, scripted dialogs and
// an in-memory secret store.
struct Rig {
    // The store goes in first so the screen has it from the start, and the callback runs before
    // F_Load so whatever it writes to the settings file in the program folder is what the screen
    // loads; with blnStoreRunning false the memory store acts as an unavailable one.
    explicit Rig(bool blnStoreRunning = true, const std::function<void(const QString&)>& before = {}) {
        auto store = std::make_unique<MemorySecretStore>(blnStoreRunning);
        memory = store.get();
        setSecretStore(std::move(store));
        if (before) before(program.path() + QStringLiteral("/VLVN_S.ini"));
        started = login.F_Load(settings());
    }
    // Closes the screen before the store is removed, because closing can still release secrets
    // held only by the copy buffer (see
    // a_secret_only_the_copy_buffer_holds_ends_with_the_program).
    ~Rig() {
        login.close();
        setSecretStore(nullptr);
    }
    // Built afresh on each call from the same folders, so a second frmLogin can start over the
    // same program and lock folders; no home folder is set, and the probe returns a fixed text
    // that the version menu entry later quotes.
    StartUpSettings settings() const {
        StartUpSettings s;
        s.programFolder = program.path();
        s.lockFolder = locks.path();
        s.probeDataAccess = [] { return QStringLiteral("unixODBC 2.3.11 / FreeTDS 1.3"); };
        return s;
    }
    // Looks a child of the login screen up by object name through the shared find helper.
    template <class T>
    T* find(const char* name) const {
        return ::find<T>(login, QString::fromLatin1(name));
    }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(name); }
    void click(const char* name) const { find<QAbstractButton>(name)->click(); }
    void select(int row) const { find<QListWidget>("lstLogin")->setCurrentRow(row); }
    int row() const { return find<QListWidget>("lstLogin")->currentRow(); }
    // Reads one key of profile N from section DataBase_N; the "<missing>" default lets a test tell
    // a key never written from one written empty.
    QString ini(int profile, const char* key) const {
        return F_ReadIni(QStringLiteral("DataBase_%1").arg(profile), QString::fromLatin1(key),
                         QStringLiteral("<missing>"), gstrIniPath);
    }
    // Gives the raw bytes, or an empty array when the file can't be opened, so tests can compare
    // whole files or search them for plain-text passwords.
    QByteArray iniBytes() const {
        QFile file(gstrIniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Clicking the mode button rather than setting it runs the screen's own reaction, so the user
    // and password boxes are enabled or disabled before text goes in; blnSql true picks optMode1,
    // the mode that takes a login name.
    void fill(const QString& name, const QString& server, const QString& db, bool blnSql, const QString& user,
              const QString& pass) const {
        box("txtName")->setText(name);
        box("txtServer")->setText(server);
        box("txtDB")->setText(db);
        find<QRadioButton>(blnSql ? "optMode1" : "optMode0")->click();
        box("txtUser")->setText(user);
        box("txtPass")->setText(pass);
    }

    // Members are built top to bottom and destroyed in reverse, so the dialog guard and both
    // folders exist before the screen is built and outlive it.
    ScriptedDialogsGuard dialogs;
    QTemporaryDir program;
    QTemporaryDir locks;
    // Points into the store now owned by setSecretStore; it stays valid until the destructor
    // installs nullptr.
    MemorySecretStore* memory = nullptr;
    frmLogin login;
    // Holds F_Load's result from the constructor, so tests can assert the start succeeded.
    bool started = false;
};

// Fills every key of one profile with values derived from n, for example n = 0 writes Server SV0,
// DB DB0 and User user0, with login mode 1 and the given raw Pass.
void writeProfile(const QString& ini, int n, const QString& name, const QString& pass = QString()) {
    const QString section = QStringLiteral("DataBase_%1").arg(n);
    F_WriteIni(section, QStringLiteral("Name"), name, ini);
    F_WriteIni(section, QStringLiteral("Server"), QStringLiteral("SV%1").arg(n), ini);
    F_WriteIni(section, QStringLiteral("DB"), QStringLiteral("DB%1").arg(n), ini);
    F_WriteIni(section, QStringLiteral("User"), QStringLiteral("user%1").arg(n), ini);
    F_WriteIni(section, QStringLiteral("Pass"), pass, ini);
    F_WriteIni(section, QStringLiteral("LoginMode"), QStringLiteral("1"), ini);
}
// The texts a button showed each time it was painted.
class PaintedTexts : public QObject {
public:
    // Collected in paint order, so a caption that was visible only during a blocking call still
    // shows up afterwards.
    QStringList texts;
    // Returns false so every event, paint included, still reaches the button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* button = qobject_cast<QPushButton*>(watched)) texts << button->text();
        return false;
    }
};
}  // namespace

class tst_frmLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        // Registers the screens once, before any slot builds a frmLogin.
        S_RegisterScreens();
    }

    // A clsSingleInstance holding the lock folder makes F_Load fail with exactly one message and
    // no other dialog.
    void refuses_a_second_instance() {
        QTemporaryDir locks;
        clsSingleInstance first(locks.path());
        QCOMPARE(first.F_Acquire(), clsSingleInstance::Result::Acquired);
        ScriptedDialogsGuard dialogs;
        QTemporaryDir program;
        StartUpSettings settings;
        settings.programFolder = program.path();
        settings.lockFolder = locks.path();
        settings.probeDataAccess = [] { return QStringLiteral("x"); };
        frmLogin login;
        QVERIFY(!login.F_Load(settings));
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("二重起動はできません。")});
    }

    // A probe that throws is taken as a missing data-access library: F_Load returns false after
    // one message.
    void ends_when_the_data_access_library_is_missing() {
        ScriptedDialogsGuard dialogs;
        QTemporaryDir program;
        QTemporaryDir locks;
        StartUpSettings settings;
        settings.programFolder = program.path();
        settings.lockFolder = locks.path();
        settings.probeDataAccess = []() -> QString { throw std::runtime_error("no driver manager"); };
        frmLogin login;
        QVERIFY(!login.F_Load(settings));
        QCOMPARE(dialogs->messageTexts(),
                 QStringList{QStringLiteral("お使いのマシンにはMDACが正しくインストールされていません！")});
    }

    // With SAVEP TRUE the stored position is 15 units per pixel: 1500 and 3000 put the window at
    // 100, 200, and closing at 150, 210 writes 2250 and 3150. Without it the window is centred on
    // the primary screen, within one pixel for rounding, and closing writes no position at all.
    void keeps_its_place_only_when_placements_are_kept() {
        {
            Rig rig(true, [](const QString& ini) {
                F_WriteIni(QStringLiteral("Option"), QStringLiteral("SAVEP"), QStringLiteral("TRUE"), ini);
                F_WriteIni(QStringLiteral("Position"), QStringLiteral("LOGIN_LEFT"), QStringLiteral("1500"), ini);
                F_WriteIni(QStringLiteral("Position"), QStringLiteral("LOGIN_TOP"), QStringLiteral("3000"), ini);
            });
            QCOMPARE(rig.login.pos(), QPoint(100, 200));
            rig.login.move(150, 210);
            rig.login.close();
            QCOMPARE(F_ReadIni(QStringLiteral("Position"), QStringLiteral("LOGIN_LEFT"), QString(), gstrIniPath),
                     QStringLiteral("2250"));
            QCOMPARE(F_ReadIni(QStringLiteral("Position"), QStringLiteral("LOGIN_TOP"), QString(), gstrIniPath),
                     QStringLiteral("3150"));
        }
        Rig rig;
        // Centred on the same area as every other screen.
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(rig.login.x() - (area.width() - rig.login.frameGeometry().width()) / 2) <= 1);
        QVERIFY(qAbs(rig.login.y() - (area.height() - rig.login.frameGeometry().height()) / 2) <= 1);
        rig.login.move(10, 10);
        rig.login.close();
        QCOMPARE(
            F_ReadIni(QStringLiteral("Position"), QStringLiteral("LOGIN_LEFT"), QStringLiteral("<none>"), gstrIniPath),
            QStringLiteral("<none>"));
    }

    // A missing settings file starts with no dialog and thirty rows, each twelve U+2500
    // characters; the frame title numbers rows from 01, so row 29 shows 接続30. Mode 0 is the
    // default, so user, password and the keep-password box start disabled.
    void starts_without_a_settings_file_on_thirty_empty_profiles() {
        Rig rig;
        QVERIFY(rig.started);
        QVERIFY(rig.dialogs->calls().empty());
        auto* list = rig.find<QListWidget>("lstLogin");
        QCOMPARE(list->count(), 30);
        for (int i = 0; i < 30; ++i) QCOMPARE(list->item(i)->text(), QString(12, QChar(0x2500)));
        QCOMPARE(rig.row(), 0);
        QCOMPARE(rig.find<QGroupBox>("fraLogin")->title(), QStringLiteral("接続01"));
        QCOMPARE(rig.login.windowTitle(), QStringLiteral("Velvane for SQL Server(MSDE)"));
        QVERIFY(rig.find<QRadioButton>("optMode0")->isChecked());
        QVERIFY(!rig.box("txtUser")->isEnabled());
        QVERIFY(!rig.box("txtPass")->isEnabled());
        QVERIFY(!rig.find<QCheckBox>("chkSavePass")->isEnabled());
        QVERIFY(!rig.find<QCheckBox>("chkSavePass")->isChecked());
        rig.select(29);
        QCOMPARE(rig.find<QGroupBox>("fraLogin")->title(), QStringLiteral("接続30"));
    }

    // The keep-password choice is read at start and each click writes it at once, without a save;
    // optMode1 is clicked first because the box is disabled in the other mode.
    void keeps_the_save_password_choice_in_the_settings_file() {
        Rig rig(true, [](const QString& ini) {
            F_WriteIni(QStringLiteral("Option"), QStringLiteral("SavePass"), QStringLiteral("TRUE"), ini);
        });
        auto* box = rig.find<QCheckBox>("chkSavePass");
        QVERIFY(box->isChecked());
        rig.find<QRadioButton>("optMode1")->click();
        box->click();
        QCOMPARE(F_ReadIni(QStringLiteral("Option"), QStringLiteral("SavePass"), QString(), gstrIniPath),
                 QStringLiteral("FALSE"));
        box->click();
        QCOMPARE(F_ReadIni(QStringLiteral("Option"), QStringLiteral("SavePass"), QString(), gstrIniPath),
                 QStringLiteral("TRUE"));
    }

    // Each row leaves one required box blank or spaces only. In the server row the database is
    // blank too, yet only the server message is expected, so checking stops at the first failure,
    // in the order name, server, database, user.
    void save_checks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("db");
        QTest::addColumn<bool>("sql");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("name") << " "
                              << "SV"
                              << "DB" << true << ""
                              << "接続名が未入力です！"
                              << "txtName";
        QTest::newRow("server") << "N"
                                << "  "
                                << "" << true << ""
                                << "サーバー名が未入力です！"
                                << "txtServer";
        QTest::newRow("db") << "N"
                            << "SV"
                            << " " << true << ""
                            << "データベース名が未入力です！"
                            << "txtDB";
        QTest::newRow("user") << "N"
                              << "SV"
                              << "DB" << true << " "
                              << "ユーザー名が未入力です！"
                              << "txtUser";
    }
    // Expects one exclamation message, the focus on the failing box, and no Name written for
    // profile 0.
    void save_checks() {
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(QString, db);
        QFETCH(bool, sql);
        QFETCH(QString, user);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Rig rig;
        rig.fill(name, server, db, sql, user, QString());
        rig.click("cmdSave");
        QCOMPARE(rig.dialogs->messageTexts(), QStringList{message});
        QCOMPARE(rig.dialogs->calls().front().icon, MsgIcon::Exclamation);
        QCOMPARE(rig.login.focusWidget()->objectName(), focus);
        QCOMPARE(rig.ini(0, "Name"), QStringLiteral("<missing>"));
    }

    // The file keeps the name with its spaces, as the raw line Name= 販売 shows after CP932 decoding
    // with CRLF endings, while F_ReadIni trims on reading; mode 0 saves with an empty login name
    // and no dialog, and the list row shows the trimmed name.
    void saves_windows_mode_without_a_login_name_and_keeps_text_as_typed() {
        Rig rig;
        rig.fill(QStringLiteral(" 販売 "), QStringLiteral("SV01 "), QStringLiteral("SALES"), false, QString(),
                 QString());
        rig.click("cmdSave");
        QVERIFY(rig.dialogs->calls().empty());
        QCOMPARE(rig.ini(0, "Name"), QStringLiteral("販売"));  // the reader trims
        QCOMPARE(rig.ini(0, "LoginMode"), QStringLiteral("0"));
        QCOMPARE(rig.find<QListWidget>("lstLogin")->item(0)->text(), QStringLiteral("販売"));
        QVERIFY(fromCp932(rig.iniBytes()).contains(QStringLiteral("Name= 販売 \r\n")));
    }

    // With the keep box off, saving writes an empty Pass, clears the password box and leaves the
    // store empty.
    void save_without_keeping_the_password_clears_it() {
        Rig rig;
        rig.fill(QStringLiteral("N"), QStringLiteral("SV"), QStringLiteral("DB"), true, QStringLiteral("sa"),
                 QStringLiteral("pw"));
        rig.click("cmdSave");
        QCOMPARE(rig.ini(0, "Pass"), QString());
        QCOMPARE(rig.ini(0, "LoginMode"), QStringLiteral("1"));
        QCOMPARE(rig.box("txtPass")->text(), QString());
        QVERIFY(rig.memory->secrets().isEmpty());
    }

    // With the keep box on, Pass holds only a keychain: reference and the secret, including the ;
    // and } characters, exists only in the store; the box keeps the typed password.
    void saved_password_goes_to_the_secret_store() {
        Rig rig;
        rig.fill(QStringLiteral("N"), QStringLiteral("SV"), QStringLiteral("DB"), true, QStringLiteral("sa"),
                 QStringLiteral("pw;}"));
        rig.find<QCheckBox>("chkSavePass")->click();
        rig.click("cmdSave");
        const QString stored = rig.ini(0, "Pass");
        QVERIFY(stored.startsWith(QStringLiteral("keychain:")));
        QVERIFY(!rig.iniBytes().contains("pw"));
        QCOMPARE(rig.memory->secrets().values(), QStringList{QStringLiteral("pw;}")});
        QCOMPARE(rig.box("txtPass")->text(), QStringLiteral("pw;}"));
        // Saving again replaces the secret instead of leaving the old one behind.
        rig.box("txtPass")->setText(QStringLiteral("new"));
        rig.click("cmdSave");
        QCOMPARE(rig.memory->secrets().values(), QStringList{QStringLiteral("new")});
    }

    // An old-style Pass value is decoded for the box on load (the test expects abc from the given
    // value); saving with the keep box on moves it into the store and replaces it with a
    // reference.
    void moves_an_old_encoded_password_to_the_store_at_the_next_save() {
        Rig rig(true,
                [](const QString& ini) { writeProfile(ini, 0, QStringLiteral("old"), QStringLiteral("97/98/99")); });
        QCOMPARE(rig.box("txtPass")->text(), QStringLiteral("abc"));
        rig.find<QCheckBox>("chkSavePass")->click();
        rig.click("cmdSave");
        QVERIFY(rig.ini(0, "Pass").startsWith(QStringLiteral("keychain:")));
        QCOMPARE(rig.memory->secrets().values(), QStringList{QStringLiteral("abc")});
        QCOMPARE(rig.box("txtPass")->text(), QStringLiteral("abc"));
    }

    // An unavailable store still lets the rest of the profile save, but Pass stays empty, nothing
    // is stored and kStoreMissing is the only message.
    void says_so_when_no_secret_store_runs() {
        Rig rig(false);
        rig.fill(QStringLiteral("N"), QStringLiteral("SV"), QStringLiteral("DB"), true, QStringLiteral("sa"),
                 QStringLiteral("pw"));
        rig.find<QCheckBox>("chkSavePass")->click();
        rig.click("cmdSave");
        QCOMPARE(rig.dialogs->messageTexts(), QStringList{kStoreMissing});
        QCOMPARE(rig.ini(0, "Pass"), QString());
        QCOMPARE(rig.ini(0, "Server"), QStringLiteral("SV"));
        QVERIFY(rig.memory->secrets().isEmpty());
    }

    // Same checks as saving but without a name row, since connecting needs no profile name.
    void connect_checks_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("db");
        QTest::addColumn<bool>("sql");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("server") << " "
                                << "" << true << ""
                                << "サーバー名が未入力です！"
                                << "txtServer";
        QTest::newRow("db") << "SV"
                            << "" << true << ""
                            << "データベース名が未入力です！"
                            << "txtDB";
        QTest::newRow("user") << "SV"
                              << "DB" << true << "  "
                              << "ユーザー名が未入力です！"
                              << "txtUser";
    }
    // A failed check neither connects nor creates the settings file.
    void connect_checks() {
        QFETCH(QString, server);
        QFETCH(QString, db);
        QFETCH(bool, sql);
        QFETCH(QString, user);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Rig rig;
        rig.fill(QString(), server, db, sql, user, QString());
        rig.click("cmdOK");
        QCOMPARE(rig.dialogs->messageTexts(), QStringList{message});
        QCOMPARE(rig.login.focusWidget()->objectName(), focus);
        QVERIFY(!QFile::exists(gstrIniPath));
    }

    // Both modes start with the same provider and DATA SOURCE; the mode without a login name adds
    // Integrated Security=SSPI before it.
    void failed_connection_shows_the_error_and_stays_data() {
        QTest::addColumn<bool>("sql");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("windows") << false << "PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=";
        QTest::newRow("sql") << true << "PROVIDER=SQLOLEDB;DATA SOURCE=";
    }
    // Port 1 on loopback gets no answer. The connect string must equal F_MakeConnectString's
    // result and carry the login name and password, yet the single message must hide the password,
    // give the network advice and no bracketed driver prefix. The screen stays visible with no
    // main screen, gcnDB empty and the button caption restored.
    void failed_connection_shows_the_error_and_stays() {
        QFETCH(bool, sql);
        QFETCH(QString, prefix);
        Rig rig;
        rig.login.show();
        // Login name and password go into the string in both modes.
        rig.fill(QString(), QStringLiteral("127.0.0.1,1"), QStringLiteral("demo"), sql, QStringLiteral("kato"),
                 QStringLiteral("pw"));
        rig.find<QRadioButton>(sql ? "optMode1" : "optMode0")->click();
        rig.click("cmdOK");
        QCOMPARE(gstrConnect, F_MakeConnectString(sql ? 1 : 0, QStringLiteral("127.0.0.1,1"), QStringLiteral("demo"),
                                                  QStringLiteral("kato"), QStringLiteral("pw")));
        QVERIFY(gstrConnect.startsWith(prefix));
        QVERIFY(gstrConnect.contains(QStringLiteral("USER ID=kato")));
        QVERIFY(gstrConnect.contains(QStringLiteral("PASSWORD=pw")));
        QCOMPARE(rig.dialogs->calls().size(), size_t(1));
        const DialogCall& call = rig.dialogs->calls().front();
        QCOMPARE(call.icon, MsgIcon::Exclamation);
        QVERIFY(call.text.contains(QStringLiteral("\r\n")));
        QVERIFY(!call.text.contains(QStringLiteral("pw")));
        // Nobody answered: the network advice, and the driver's words under its own name.
        QVERIFY2(call.text.contains(QStringLiteral("サーバー名とネットワークを確認して下さい。")),
                 qPrintable(call.text));
        QVERIFY2(!call.text.contains(QStringLiteral("[SQL Server")), qPrintable(call.text));
        QVERIFY(rig.login.isVisible());
        QVERIFY(!rig.login.mainScreen());
        QVERIFY(!gcnDB);
        QCOMPARE(rig.find<QPushButton>("cmdOK")->text(), QStringLiteral("接続"));
    }

    // Uses the real password plus x, so the server refuses: the message names the server, quotes
    // the server's error with its number, gives no network advice and never shows the password.
    void a_refused_login_says_so_with_the_servers_words() {
        StandinProcess standin;
        QVERIFY2(standin.isRunning(), qPrintable(standin.errorText()));
        Rig rig;
        rig.login.show();
        const QString server = QStringLiteral("127.0.0.1,%1").arg(standin.port());
        rig.fill(QString(), server, QStringLiteral("msdb"), true, QStringLiteral("sa"),
                 standin.password() + QStringLiteral("x"));
        rig.click("cmdOK");
        QCOMPARE(rig.dialogs->calls().size(), size_t(1));
        const QString text = rig.dialogs->calls().front().text;
        QVERIFY2(text.contains(QStringLiteral("サーバー「%1」へのログインが拒否されました。\r\n").arg(server)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("[SQL Server 18456] Login failed for user 'sa'.")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("ネットワーク")), qPrintable(text));
        QVERIFY(!text.contains(standin.password()));
        QVERIFY(!rig.login.mainScreen());
    }

    // The filter goes on after the window is exposed, so only paints during the click are
    // recorded; seeing 接続中... there shows the caption was painted before the connect wait, and it
    // reverts to 接続 afterwards.
    void the_connect_caption_is_painted_before_the_wait() {
        Rig rig;
        rig.login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.login));
        auto* button = rig.find<QPushButton>("cmdOK");
        PaintedTexts painted;
        button->installEventFilter(&painted);
        rig.fill(QString(), QStringLiteral("127.0.0.1,1"), QStringLiteral("demo"), true, QStringLiteral("u"),
                 QStringLiteral("p"));
        button->click();
        QVERIFY2(painted.texts.contains(QStringLiteral("接続中...")), qPrintable(painted.texts.join(u'|')));
        QCOMPARE(button->text(), QStringLiteral("接続"));
    }

    // Return with cmdSave focused saves (name missing); Return from a text box connects (server
    // missing), so the order of the two messages shows which action each key ran.
    void enter_presses_the_focused_button_and_connects_otherwise() {
        Rig rig;
        rig.login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.login));
        rig.login.activateWindow();
        rig.find<QPushButton>("cmdSave")->setFocus();
        QTest::keyClick(&rig.login, Qt::Key_Return);
        rig.box("txtName")->setFocus();
        QTest::keyClick(&rig.login, Qt::Key_Return);
        QCOMPARE(rig.dialogs->messageTexts(),
                 QStringList({QStringLiteral("接続名が未入力です！"), QStringLiteral("サーバー名が未入力です！")}));
    }

    // Profiles written without encryption keys read as off, and the trust box is enabled only
    // while encryption is on.
    void encryption_choices_travel_with_their_profile() {
        Rig rig(true, [](const QString& ini) {
            writeProfile(ini, 0, QStringLiteral("old"));
            writeProfile(ini, 1, QStringLiteral("B"));
        });
        auto* encrypt = rig.find<QCheckBox>("chkEncrypt");
        auto* trust = rig.find<QCheckBox>("chkTrustCert");
        // A file from before the choice existed reads as off.
        QVERIFY(!encrypt->isChecked());
        QVERIFY(!trust->isChecked());
        QVERIFY(!trust->isEnabled());
        encrypt->click();
        QVERIFY(trust->isEnabled());
        trust->click();
        rig.click("cmdSave");
        QCOMPARE(rig.ini(0, "Encrypt"), QStringLiteral("1"));
        QCOMPARE(rig.ini(0, "TrustServerCert"), QStringLiteral("1"));
        QVERIFY(encrypt->isChecked() && trust->isChecked());

        // Moving down swaps profiles 0 and 1: profile 0 receives the missing key written empty,
        // which still reads as off, and profile 1 carries both choices.
        rig.click("cmdDown");
        QCOMPARE(rig.ini(0, "Encrypt"), QString());  // swapped with the missing key: written empty, still off
        QCOMPARE(rig.ini(1, "Encrypt"), QStringLiteral("1"));
        rig.select(0);
        QVERIFY(!encrypt->isChecked());
        rig.select(1);
        QVERIFY(encrypt->isChecked() && trust->isChecked());
        rig.click("cmdCopy");
        rig.select(2);
        // The paste confirmation is answered OK before the click, since scripted answers must be
        // queued ahead of the dialog.
        rig.dialogs->answerMessage(MsgResult::OK);
        rig.click("cmdPaste");
        QCOMPARE(rig.ini(2, "TrustServerCert"), QStringLiteral("1"));
        QVERIFY(encrypt->isChecked() && trust->isChecked());

        rig.box("txtServer")->setText(QStringLiteral("127.0.0.1,1"));
        rig.click("cmdOK");
        // Both choices are appended to the connect string in this order at its very end.
        QVERIFY(gstrConnect.endsWith(QStringLiteral(";Use Encryption for Data=True;Trust Server Certificate=True")));

        rig.dialogs->answerMessage(MsgResult::Yes);
        // Deleting writes Encrypt as 0 rather than removing it.
        rig.click("cmdDelete");
        QCOMPARE(rig.ini(2, "Encrypt"), QStringLiteral("0"));
        QVERIFY(!encrypt->isChecked());
    }

    // Up on row 0 and Down on row 29 keep the selection, leave the file bytes unchanged and show
    // no dialog.
    void up_on_the_first_row_and_down_on_the_last_change_nothing() {
        Rig rig(true, [](const QString& ini) {
            writeProfile(ini, 0, QStringLiteral("A"));
            writeProfile(ini, 29, QStringLiteral("Z"));
        });
        const QByteArray before = rig.iniBytes();
        rig.click("cmdUp");
        QCOMPARE(rig.row(), 0);
        rig.select(29);
        rig.click("cmdDown");
        QCOMPARE(rig.row(), 29);
        QCOMPARE(rig.iniBytes(), before);
        QVERIFY(rig.dialogs->calls().empty());
    }

    // Moving swaps whole sections with Pass kept exactly as stored, reference or old encoding, and
    // the selection follows the moved profile to row 1, titled 接続02; moving up returns it.
    void moving_swaps_the_raw_profiles_and_follows_the_moved_one() {
        Rig rig(true, [](const QString& ini) {
            writeProfile(ini, 0, QStringLiteral("A"), QStringLiteral("keychain:a"));
            writeProfile(ini, 1, QStringLiteral("B"), QStringLiteral("97"));
        });
        rig.click("cmdDown");
        QCOMPARE(rig.row(), 1);
        QCOMPARE(rig.ini(0, "Name"), QStringLiteral("B"));
        QCOMPARE(rig.ini(0, "Pass"), QStringLiteral("97"));
        QCOMPARE(rig.ini(1, "Name"), QStringLiteral("A"));
        QCOMPARE(rig.ini(1, "Pass"), QStringLiteral("keychain:a"));
        QCOMPARE(rig.ini(1, "Server"), QStringLiteral("SV0"));
        QCOMPARE(rig.box("txtName")->text(), QStringLiteral("A"));
        QCOMPARE(rig.find<QGroupBox>("fraLogin")->title(), QStringLiteral("接続02"));
        rig.click("cmdUp");
        QCOMPARE(rig.row(), 0);
        QCOMPARE(rig.ini(0, "Name"), QStringLiteral("A"));
    }

    // Copying an unused profile, which has no server, leaves the buffer counted as empty, so the
    // second paste shows the same message again, for two in all.
    void paste_before_any_copy_says_the_buffer_is_empty() {
        Rig rig;
        rig.click("cmdPaste");
        QCOMPARE(rig.dialogs->messageTexts(), QStringList{QStringLiteral("コピー内容が空です！")});
        rig.click("cmdCopy");  // an unused profile has no server
        rig.click("cmdPaste");
        QCOMPARE(rig.dialogs->messageTexts().size(), 2);
    }

    // Cancel at the paste confirmation writes nothing; OK copies all six keys, including the same
    // keychain reference, so both profiles share one secret.
    void pasted_profile_shares_the_password_reference() {
        Rig rig;
        rig.fill(QStringLiteral("N"), QStringLiteral("SV"), QStringLiteral("DB"), true, QStringLiteral("sa"),
                 QStringLiteral("pw"));
        rig.find<QCheckBox>("chkSavePass")->click();
        rig.click("cmdSave");
        rig.click("cmdCopy");
        rig.select(4);
        rig.dialogs->answerMessage(MsgResult::Cancel);
        rig.click("cmdPaste");
        QCOMPARE(rig.ini(4, "Name"), QStringLiteral("<missing>"));
        rig.dialogs->answerMessage(MsgResult::OK);
        rig.click("cmdPaste");
        QCOMPARE(rig.dialogs->messageTexts().last(), QStringLiteral("元の内容が上書きされますが良いですか？"));
        for (const char* key : {"Name", "Server", "DB", "User", "Pass", "LoginMode"})
            QCOMPARE(rig.ini(4, key), rig.ini(0, key));
        QCOMPARE(rig.box("txtPass")->text(), QStringLiteral("pw"));
        QCOMPARE(rig.find<QListWidget>("lstLogin")->item(4)->text(), QStringLiteral("N"));
        // The secret stays while either profile refers to it.
        rig.select(0);
        rig.dialogs->answerMessage(MsgResult::Yes);
        rig.click("cmdDelete");
        QCOMPARE(rig.memory->secrets().size(), 1);
        rig.select(4);
        rig.dialogs->answerMessage(MsgResult::Yes);
        rig.click("cmdDelete");
        QCOMPARE(rig.memory->secrets().size(), 1);  // still in the copy buffer
        rig.click("cmdCopy");
        rig.select(1);
        rig.dialogs->answerMessage(MsgResult::OK);
        rig.click("cmdPaste");
        QCOMPARE(rig.dialogs->messageTexts().last(), QStringLiteral("コピー内容が空です！"));
        QVERIFY(rig.memory->secrets().isEmpty());  // the new copy let the old one go
    }

    // A secret kept only by the copy buffer, after its profile is deleted, is removed from the
    // store when the screen closes.
    void a_secret_only_the_copy_buffer_holds_ends_with_the_program() {
        Rig rig;
        rig.fill(QStringLiteral("N"), QStringLiteral("SV"), QStringLiteral("DB"), true, QStringLiteral("sa"),
                 QStringLiteral("pw"));
        rig.find<QCheckBox>("chkSavePass")->click();
        rig.click("cmdSave");
        rig.click("cmdCopy");
        rig.dialogs->answerMessage(MsgResult::Yes);
        rig.click("cmdDelete");
        QCOMPARE(rig.memory->secrets().size(), 1);
        rig.login.close();
        QVERIFY(rig.memory->secrets().isEmpty());
    }

    // An unnamed profile shows the twelve-line placeholder when loaded, but pasting it onto row 2
    // leaves that row's text empty.
    void pasting_an_unnamed_profile_shows_an_empty_row_until_refilled() {
        Rig rig(true, [](const QString& ini) { writeProfile(ini, 0, QString()); });
        auto* list = rig.find<QListWidget>("lstLogin");
        QCOMPARE(list->item(0)->text(), QString(12, QChar(0x2500)));
        rig.click("cmdCopy");
        rig.select(2);
        rig.dialogs->answerMessage(MsgResult::OK);
        rig.click("cmdPaste");
        QCOMPARE(list->item(2)->text(), QString());
    }

    // Answering No keeps the profile; Yes empties the five text keys, writes LoginMode 0, removes
    // the secret and resets the boxes, list row and mode button.
    void delete_empties_the_profile_and_its_secret() {
        Rig rig;
        rig.fill(QStringLiteral("N"), QStringLiteral("SV"), QStringLiteral("DB"), true, QStringLiteral("sa"),
                 QStringLiteral("pw"));
        rig.find<QCheckBox>("chkSavePass")->click();
        rig.click("cmdSave");
        rig.dialogs->answerMessage(MsgResult::No);
        rig.click("cmdDelete");
        QCOMPARE(rig.ini(0, "Name"), QStringLiteral("N"));
        rig.dialogs->answerMessage(MsgResult::Yes);
        rig.click("cmdDelete");
        QCOMPARE(rig.dialogs->messageTexts().last(), QStringLiteral("削除しても良いですか？"));
        for (const char* key : {"Name", "Server", "DB", "User", "Pass"}) QCOMPARE(rig.ini(0, key), QString());
        QCOMPARE(rig.ini(0, "LoginMode"), QStringLiteral("0"));
        QVERIFY(rig.memory->secrets().isEmpty());
        QCOMPARE(rig.box("txtServer")->text(), QString());
        QCOMPARE(rig.find<QListWidget>("lstLogin")->item(0)->text(), QString(12, QChar(0x2500)));
        QVERIFY(rig.find<QRadioButton>("optMode0")->isChecked());
    }

    // Mode 1 enables the user box on white; mode 0 disables the password box on the window colour
    // but keeps the typed user text. chkShowPass toggles between plain and masked text, masked
    // with asterisks.
    void mode_rule_and_password_display() {
        Rig rig;
        rig.fill(QString(), QString(), QString(), true, QStringLiteral("kept"), QStringLiteral("pw"));
        QVERIFY(rig.box("txtUser")->isEnabled());
        QCOMPARE(rig.box("txtUser")->palette().color(QPalette::Base), QColor(Qt::white));
        rig.find<QRadioButton>("optMode0")->click();
        QVERIFY(!rig.box("txtPass")->isEnabled());
        QCOMPARE(rig.box("txtPass")->palette().color(QPalette::Base), rig.login.palette().color(QPalette::Window));
        QCOMPARE(rig.box("txtUser")->text(), QStringLiteral("kept"));
        QCOMPARE(rig.box("txtPass")->echoMode(), QLineEdit::Password);
        rig.find<QCheckBox>("chkShowPass")->click();
        QCOMPARE(rig.box("txtPass")->echoMode(), QLineEdit::Normal);
        rig.find<QCheckBox>("chkShowPass")->click();
        QCOMPARE(rig.box("txtPass")->echoMode(), QLineEdit::Password);
        QCOMPARE(rig.box("txtPass")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), int('*'));
    }

    // Focus events are sent directly, so no shown window is needed: the box turns yellow on focus
    // in and back to white on focus out.
    void a_text_box_turns_yellow_while_it_has_the_focus() {
        Rig rig;
        QLineEdit* box = rig.box("txtServer");
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 100));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // The pop-up's empty third text is its separator.
    void menus_and_pop_up() {
        Rig rig;
        QStringList bar;
        for (QAction* action : rig.login.menuBar()->actions()) bar << action->text();
        QCOMPARE(bar, (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("オプション画面表示(&O)"),
                                   QStringLiteral("ヘルプ(&I)")}));
        QStringList popup;
        for (QAction* action : rig.find<QMenu>("mnuPopup")->actions()) popup << action->text();
        QCOMPARE(popup,
                 (QStringList{QStringLiteral("上へ移動(&U)"), QStringLiteral("下へ移動(&D)"), QString(),
                              QStringLiteral("コピー(&C)"), QStringLiteral("貼り付け(&P)"), QStringLiteral("削除")}));
    }

    // trigger runs the first matching entry and returns; if none matches the test fails at once.
    void mdac_and_help_texts() {
        Rig rig;
        const auto trigger = [&](const QString& menu, const QString& entry) {
            for (QAction* top : rig.login.menuBar()->actions())
                if (top->text() == menu)
                    for (QAction* action : top->menu()->actions())
                        if (action->text() == entry) return action->trigger();
            QFAIL("no such menu entry");
        };
        trigger(QStringLiteral("ファイル(&F)"), QStringLiteral("MDACのバージョン(&M)"));
        QCOMPARE(
            rig.dialogs->calls().back().text,
            QStringLiteral(
                "お使いのマシンにインストールされている MDAC のバージョンは unixODBC 2.3.11 / FreeTDS 1.3 です。"));
        QCOMPARE(rig.dialogs->calls().back().icon, MsgIcon::Information);
        // Missing help files are reported with the full path built from gstrAppPath and the file
        // name.
        const auto missing = [](const char* name) {
            return QStringLiteral("ファイルが見つかりません。\r\n") + gstrAppPath + QString::fromLatin1(name);
        };
        trigger(QStringLiteral("ヘルプ(&I)"), QStringLiteral("リードミー(&R)"));
        QCOMPARE(rig.dialogs->calls().back().text, missing("Readme_S.txt"));
        // Creating an empty Help_S.txt makes the help entry open a text viewer on that path
        // instead of the missing-file message.
        QFile help(gstrAppPath + QStringLiteral("Help_S.txt"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        trigger(QStringLiteral("ヘルプ(&I)"), QStringLiteral("ヘルプ(&H)"));
        QCOMPARE(rig.dialogs->calls().back().kind, DialogCall::Kind::TextViewer);
        QCOMPARE(rig.dialogs->calls().back().text, gstrAppPath + QStringLiteral("Help_S.txt"));
        trigger(QStringLiteral("ヘルプ(&I)"), QStringLiteral("更新履歴(&A)"));
        QCOMPARE(rig.dialogs->calls().back().text, missing("History_S.txt"));
    }

    // Saving without keeping the password clears it, so selecting another row and back reloads
    // profile 0 from the file and the password is typed again before copying and connecting.
    void connects_to_the_standin_and_returns_after_logout() {
        StandinOptions options;
        options.seedDemo = true;
        StandinProcess standin(options);
        QVERIFY2(standin.isRunning(), qPrintable(standin.errorText()));
        Rig rig;
        rig.login.show();
        const QString server = QStringLiteral("127.0.0.1,%1").arg(standin.port());
        rig.fill(QStringLiteral("local"), server, QStringLiteral("demo"), true, QStringLiteral("sa"),
                 standin.password());
        rig.click("cmdSave");
        rig.select(3);
        rig.select(0);
        rig.click("cmdCopy");
        rig.box("txtPass")->setText(standin.password());
        rig.click("cmdOK");
        // Any dialog fails the test, and its texts are joined on one line for the failure output.
        QVERIFY2(rig.dialogs->calls().empty(), qPrintable(rig.dialogs->messageTexts()
                                                              .join(QLatin1Char('|'))
                                                              .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                                              .replace(QLatin1Char('\n'), QLatin1Char(' '))));
        // A successful connect sets the session globals, shows the main screen, hides the login
        // screen and restores the button caption.
        QVERIFY(gcnDB);
        QCOMPARE(gstrDefaultOwner, QStringLiteral("dbo"));
        QCOMPARE(gstrDBName, QStringLiteral("demo"));
        QCOMPARE(gstrServerDB, server + QStringLiteral(".demo"));
        QVERIFY(rig.login.mainScreen());
        QVERIFY(rig.login.mainScreen()->isVisible());
        QVERIFY(!rig.login.isVisible());
        QCOMPARE(rig.find<QPushButton>("cmdOK")->text(), QStringLiteral("接続"));

        // Ending the session and emitting unloaded brings the login screen back on the same row
        // and server; a later paste shows the copy buffer survived, and QTRY_VERIFY waits because
        // the main screen is released later rather than at once.
        S_EndSession();
        emit qobject_cast<frmMain*>(rig.login.mainScreen())->unloaded();
        QVERIFY(rig.login.isVisible());
        QCOMPARE(rig.row(), 0);
        QCOMPARE(rig.box("txtServer")->text(), server);
        rig.select(2);
        rig.dialogs->answerMessage(MsgResult::OK);
        rig.click("cmdPaste");  // the copy buffer outlived the session
        QCOMPARE(rig.ini(2, "Server"), server);
        QTRY_VERIFY(!rig.login.mainScreen());
    }

    // Closing emits programEnded once and releases the instance lock, so a second frmLogin on the
    // same settings starts.
    void closing_the_screen_ends_the_program() {
        Rig rig;
        QSignalSpy ended(&rig.login, &frmLogin::programEnded);
        rig.login.close();
        QCOMPARE(ended.count(), 1);
        // The lock is released: a new start succeeds.
        frmLogin again;
        QVERIFY(again.F_Load(rig.settings()));
        again.close();
    }
};

VELVANE_QTEST(tst_frmLogin)
#include "tst_frmLogin.moc"
