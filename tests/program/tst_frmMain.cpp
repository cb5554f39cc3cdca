/*
 * Drives the main browser screen frmMain through Qt Test against one server process that is
 * started once for the whole run. The checks cover the object list and its count label, the
 * captions and enabled state of commands for each kind, dialogs, focus, sizing, saved placement
 * and the logout and login cycle. initTestCase starts the server, loads kSchema into msdb and
 * points the program and INI paths at a temporary folder. Each test calls openSession first, so
 * the session globals hold a live connection when frmMain is built. ScriptedDialogsGuard collects
 * the screen's dialog calls for the asserts, and cleanup replays the undo SQL so the next test
 * sees the original schema.
 */
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modTwips.h"
#include "browser/screens/frmMain.h"
#include "browser/screens/frmMain_Kind.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/modPassword.h"
#include "connection/screens/frmLogin.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"
#include "modRegisterScreens.h"
#include "services/SessionEvents.h"
#include "services/modObjectKind.h"
#include "services/modPlacement.h"
#include "services/modSession.h"
#include "services/modStartUp.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinFaults.h"
#include "support/StandinProcess.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// Run once, in order, on msdb: a login and database user kanri so a second owner exists, two dbo
// tables joined by a foreign key, a view and a procedure over the order table, and one table owned
// by kanri. The login must exist before it is granted access, and the referenced table before the
// foreign key. The expected lists in the tests follow from exactly these objects; for example, the
// two primary keys plus one foreign key give three constraints.
const QStringList kSchema{
    "EXEC sp_addlogin 'kanri', 'Kanri-pw1'",
    "EXEC sp_grantdbaccess 'kanri'",
    "CREATE TABLE dbo.顧客 (コード char(6) NOT NULL CONSTRAINT PK_顧客 PRIMARY KEY, 名前 varchar(40) NULL)",
    "CREATE TABLE dbo.受注 (番号 int NOT NULL PRIMARY KEY, コード char(6) NULL"
    " CONSTRAINT FK_受注_顧客 REFERENCES dbo.顧客 (コード))",
    "CREATE VIEW dbo.V_受注 AS SELECT 番号 FROM dbo.受注",
    "CREATE PROCEDURE dbo.P_件数 AS SELECT COUNT(*) FROM dbo.受注",
    "CREATE TABLE kanri.メモ (id int NOT NULL)",
};

// Item of cboUser that lists every owner's objects instead of one owner's.
const QString kAllUsersText = QStringLiteral("全ユーザ");
// Message expected once for each of the two package kinds, 6 and 7.
const QString kOracle = QStringLiteral("この一覧は Oracle のみの対応となっています。");

}  // namespace

class tst_frmMain : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinProcess> server;
    // Serves as the program folder behind gstrAppPath and the INI path; it is removed with the
    // test object.
    QTemporaryDir program;
    QStringList undo;  // run by cleanup() after each test

    // Tests call this before making the change, so a step that fails half way still leaves its
    // undo queued.
    void undoAfterTest(const QString& sql) { undo << sql; }

    void openSession(const QString& database) {
        gstrConnect = server->connectionString(database);
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        gstrDefaultOwner = QStringLiteral("dbo");
        gstrServerDB = QStringLiteral("SV01.") + database;
    }
    template <class T>
    static T* find(const QObject& screen, const QString& name) {
        T* child = screen.findChild<T*>(name);
        if (!child) qFatal("no child %s", qPrintable(name));
        return child;
    }
    // Column 0 text of each list row in display order, for example {"dbo.受注", "dbo.顧客"}.
    static QStringList names(const frmMain& screen) {
        QStringList out;
        const clsListViewEX* lv = screen.listView();
        for (int r = 0; r < lv->ListItemsCount(); ++r) out << lv->ListItemsText(r, 0);
        return out;
    }
    // Text of the count label, which the tests expect as a five-digit zero-padded count, so two
    // rows read "[00002件]".
    static QString count(const frmMain& screen) { return find<QLabel>(screen, "lblObjectNum")->text(); }

private slots:
    void initTestCase() {
        // A fixed font is set before any screen is built, because widget sizes, including the
        // exact minimum size checked later, depend on it.
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        S_RegisterScreens();
        StandinOptions options;
        options.faults = true;  // armed only by the tests that ask for a fault
        server = std::make_unique<StandinProcess>(options);
        // Stops the whole run at once if the server did not start, showing its error text.
        QVERIFY2(server->isRunning(), qPrintable(server->errorText()));
        AdoConnection setup;
        setup.Open(server->connectionString(QStringLiteral("msdb")));
        // The schema goes through a separate connection that closes when setup leaves scope.
        for (const QString& sql : kSchema) setup.Execute(sql);
        gstrTitle = kProductTitle;
        gstrAppPath = program.path() + QLatin1Char('/');
        // The INI lives inside the temporary folder, so placement tests write only there.
        gstrIniPath = gstrAppPath + QStringLiteral("VLVN_S.ini");
    }
    // Placement saving starts off for every test; only the closing test turns it on.
    void init() { gblnSavePos = false; }
    // Undoes what a test changed on the shared server, even when it failed
    // half way.
    void cleanup() {
        // The screen's connection is released before the undo statements run.
        gcnDB.reset();
        // std::exchange empties the queue, so no statement runs twice. Each statement gets its own
        // connection and try block, so one failure is logged and the rest still run.
        for (const QString& sql : std::exchange(undo, {})) {
            try {
                AdoConnection session;
                session.Open(server->connectionString(QStringLiteral("msdb")));
                session.Execute(sql);
            } catch (const AdoError& error) {
                qWarning("could not undo %s: %s", qPrintable(sql), qPrintable(error.text()));
            }
        }
    }

    // At load the kind is table (the first of 9) and the owner is dbo, so kanri.メモ is left out.
    // The first row is selected and no dialog appears.
    void loads_the_default_owners_tables_with_count_and_caption() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        QVERIFY(dialogs->calls().empty());
        QCOMPARE(screen.windowTitle(), QStringLiteral("メイン画面　　SV01.msdb"));
        QCOMPARE(find<QComboBox>(screen, "cboKind")->count(), 9);
        QCOMPARE(find<QComboBox>(screen, "cboKind")->currentText(), QStringLiteral("テーブル"));
        QCOMPARE(find<QComboBox>(screen, "cboUser")->currentText(), QStringLiteral("dbo"));
        QCOMPARE(names(screen), (QStringList{"dbo.受注", "dbo.顧客"}));
        QCOMPARE(count(screen), QStringLiteral("[00002件]"));
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), 0);
        QVERIFY(!find<QAction>(screen, "mnuCompile")->isVisible());
        QVERIFY(!find<QCheckBox>(screen, "chkSysTBL")->isChecked());
    }

    // "All users" adds kanri.メモ for a count of 3. The system flag adds system tables, so the count
    // is compared against the row count rather than a fixed number. Choosing kanri narrows the
    // list to its one table even with the flag still on.
    void owner_and_system_flag_changes_refresh_the_list() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        find<QComboBox>(screen, "cboUser")->setCurrentText(kAllUsersText);
        QCOMPARE(names(screen), (QStringList{"dbo.受注", "dbo.顧客", "kanri.メモ"}));
        QCOMPARE(count(screen), QStringLiteral("[00003件]"));
        find<QCheckBox>(screen, "chkSysTBL")->click();
        QVERIFY(names(screen).contains("dbo.sysobjects"));
        // arg(n, 5, 10, '0') pads to five digits, so 37 rows give "[00037件]".
        QCOMPARE(count(screen), QStringLiteral("[%1件]").arg(names(screen).size(), 5, 10, QLatin1Char('0')));
        find<QComboBox>(screen, "cboUser")->setCurrentText(QStringLiteral("kanri"));
        QCOMPARE(names(screen), QStringList{"kanri.メモ"});
        QVERIFY(dialogs->calls().empty());
    }

    // A refresh whose connection drops after a few rows of its lists: after
    // the message the list and its count agree, and the next refresh is whole.
    void a_list_cut_short_agrees_with_its_count_after_the_message() {
        // Counts the runs in which the drop actually cut a refresh short. At least one must, or
        // the loop proved nothing.
        int lost = 0;
        // Connection drops after 0, 1, 2, 3, 5 and 8 rows, each on a new session and screen.
        for (int rows : {0, 1, 2, 3, 5, 8}) {
            ScriptedDialogsGuard dialogs;
            openSession(QStringLiteral("msdb"));
            frmMain screen;
            QCOMPARE(names(screen).size(), 2);
            // An empty return means the drop was armed.
            QCOMPARE(armStandinFault(*server, QStringLiteral("drop-after-rows=%1").arg(rows)), QString());
            find<QComboBox>(screen, "cboUser")->setCurrentText(kAllUsersText);
            // Disarmed right after the refresh, so the later refresh in this run can be whole.
            QCOMPARE(armStandinFault(*server, QStringLiteral("none")), QString());
            const QStringList texts = dialogs->messageTexts();
            // A run with no message is allowed; only runs that showed one are counted and checked.
            if (!texts.isEmpty()) {
                ++lost;
                QVERIFY2(texts.last().contains(QStringLiteral("との接続が切断されました")),
                         qPrintable(texts.join(u'|')));
            }
            // Whatever rows survived, the count label must match them.
            QCOMPARE(count(screen), QStringLiteral("[%1件]").arg(names(screen).size(), 5, 10, QLatin1Char('0')));
            // After the drop, choosing dbo must again show both tables and a count of 2.
            find<QComboBox>(screen, "cboUser")->setCurrentText(QStringLiteral("dbo"));
            QCOMPARE(names(screen), (QStringList{"dbo.受注", "dbo.顧客"}));
            QCOMPARE(count(screen), QStringLiteral("[00002件]"));
            // Released before the next run opens its own session.
            gcnDB.reset();
        }
        QVERIFY(lost > 0);
    }

    // tempdb is expected to list no tables. The exclamation message comes once at construction;
    // switching kind away and back must not repeat it, so the call count stays 1.
    void an_empty_database_says_so_once_at_load_only() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("tempdb"));
        frmMain screen;
        QCOMPARE(dialogs->messageTexts(), QStringList{"テーブルが１つもありません！"});
        QCOMPARE(dialogs->calls()[0].icon, MsgIcon::Exclamation);
        QCOMPARE(count(screen), QStringLiteral("[00000件]"));
        find<QComboBox>(screen, "cboKind")->setCurrentIndex(1);
        find<QComboBox>(screen, "cboKind")->setCurrentIndex(0);
        QCOMPARE(dialogs->calls().size(), size_t(1));
    }

    // Captions come from the kind's combo text. The open command's wording differs only for kinds
    // 2 and 3. Enabling is compared with F_KindCommands, so this checks that the screen applies
    // the table, while the next test checks the table itself.
    void kind_change_sets_captions_and_the_enabling_table() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        auto* kind = find<QComboBox>(screen, "cboKind");
        for (int k = 0; k < 9; ++k) {
            kind->setCurrentIndex(k);
            const QString caption = kind->currentText();
            QCOMPARE(find<QAction>(screen, "mnuFileSave")->text(), caption + "一覧ファイル出力(&S)");
            QCOMPARE(find<QAction>(screen, "mnuTableExe2")->text(), caption + "を削除(&D)");
            QCOMPARE(find<QPushButton>(screen, "cmdSave")->toolTip(), caption + "一覧をファイルに保存します");
            QCOMPARE(find<QPushButton>(screen, "cmdTableExe2")->toolTip(), caption + "を削除します");
            const QString open = k == 2 ? "インデックス情報を開" : k == 3 ? "制約情報を開" : "データ編集前画面を開";
            QCOMPARE(find<QAction>(screen, "mnuTableExe0")->text(), open + "く(&O)");
            QCOMPARE(find<QPushButton>(screen, "cmdTableExe0")->toolTip(), open + "きます");

            // blnExe index i governs both mnuTableExe<i> and cmdTableExe<i>, for i from 0 to 4.
            const typKindCommands on = F_KindCommands(k);
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(find<QAction>(screen, QStringLiteral("mnuTableExe%1").arg(i))->isEnabled(),
                         on.blnExe[size_t(i)]);
                QCOMPARE(find<QPushButton>(screen, QStringLiteral("cmdTableExe%1").arg(i))->isEnabled(),
                         on.blnExe[size_t(i)]);
            }
            for (const char* name : {"mnuTableOther0", "mnuTableOther1"})
                QCOMPARE(find<QAction>(screen, QString::fromLatin1(name))->isEnabled(), on.blnColumnsAndOutput);
            for (const char* name : {"cmdTableOther0", "cmdTableOther1"})
                QCOMPARE(find<QPushButton>(screen, QString::fromLatin1(name))->isEnabled(), on.blnColumnsAndOutput);
            for (const char* name : {"mnuTableOther2", "mnuTableClone"})
                QCOMPARE(find<QAction>(screen, QString::fromLatin1(name))->isEnabled(), on.blnImportAndClone);
            for (const char* name : {"cmdTableOther2", "cmdTableClone"})
                QCOMPARE(find<QPushButton>(screen, QString::fromLatin1(name))->isEnabled(), on.blnImportAndClone);
            QCOMPARE(find<QAction>(screen, "mnuTableRename")->isEnabled(), on.blnRename);
            // These four actions stay enabled for every kind.
            for (const char* always : {"mnuTableCopy", "mnuFileSave", "mnuFileFind", "mnuFileSubForm0"})
                QVERIFY(find<QAction>(screen, QString::fromLatin1(always))->isEnabled());
        }
        // The package kinds say they are for Oracle only; nothing else speaks.
        QCOMPARE(dialogs->messageTexts(), (QStringList{kOracle, kOracle}));
    }

    // The enabling table by its rules, kind by kind: 0 table, 1 view, 2 index,
    // 3 constraint, 4 procedure, 5 function, 6 and 7 package, 8 trigger.
    void enabling_table_follows_its_rules() {
        // A pure check of F_KindCommands, needing no screen or session. For kind 3 it expects open
        // and drop on, CREATE text and rename off.
        for (int k = 0; k < 9; ++k) {
            const typKindCommands on = F_KindCommands(k);
            QVERIFY2(on.blnExe[2], "every kind can be dropped");
            QCOMPARE(on.blnExe[0], k <= 3);  // tables, views, indexes and constraints open
            QCOMPARE(on.blnExe[4], k != 3);  // a constraint has no CREATE text of its own
            // Only a table loses its rows, is altered, imported into or cloned.
            QCOMPARE(on.blnExe[1], k == 0);
            QCOMPARE(on.blnExe[3], k == 0);
            QCOMPARE(on.blnImportAndClone, k == 0);
            QCOMPARE(on.blnColumnsAndOutput, k <= 1);  // tables and views have columns
            QCOMPARE(on.blnRename, k == 0 || k == 1 || k == 4 || k == 5);
        }
    }

    // Kind 3 lists the three constraints from kSchema. Kind 8 finds no triggers and shows an empty
    // list with count 0 and no message, unlike an empty table list at load.
    void each_kind_lists_its_objects_and_headers() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        auto* kind = find<QComboBox>(screen, "cboKind");
        kind->setCurrentIndex(1);
        QCOMPARE(names(screen), QStringList{"dbo.V_受注"});
        kind->setCurrentIndex(3);
        QCOMPARE(names(screen), (QStringList{"FK", "PK", "PK"}));
        kind->setCurrentIndex(4);
        QCOMPARE(names(screen), QStringList{"dbo.P_件数"});
        QCOMPARE(count(screen), QStringLiteral("[00001件]"));
        kind->setCurrentIndex(8);
        QCOMPARE(names(screen), QStringList());
        QCOMPARE(count(screen), QStringLiteral("[00000件]"));
        QVERIFY(dialogs->calls().empty());
    }

    // The undo is registered before the CREATE, so the table is dropped even if an assert fails.
    void the_list_follows_objects_created_of_the_kind_shown() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        undoAfterTest(QStringLiteral("DROP TABLE dbo.後から"));
        gcnDB->Execute(QStringLiteral("CREATE TABLE dbo.後から (id int NULL)"));
        // A creation event of a kind other than the one shown leaves the list and count unchanged.
        emit sessionEvents().objectCreated(ObjectKind::View, QStringLiteral("dbo.後から"));
        QCOMPARE(names(screen), (QStringList{"dbo.受注", "dbo.顧客"}));
        QCOMPARE(count(screen), QStringLiteral("[00002件]"));
        // An event for the shown kind makes the new table appear, raising the count to 3.
        emit sessionEvents().objectCreated(ObjectKind::Table, QStringLiteral("dbo.後から"));
        QCOMPARE(names(screen), (QStringList{"dbo.受注", "dbo.後から", "dbo.顧客"}));
        QCOMPARE(count(screen), QStringLiteral("[00003件]"));
    }

    void enter_or_double_click_on_a_procedure_does_nothing_and_right_click_pops_the_menu() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        // The screen must be shown for key and mouse events to reach the list.
        screen.show();
        find<QComboBox>(screen, "cboKind")->setCurrentIndex(4);
        QWidget* view = screen.listView()->view();
        // Return and a double click on a procedure row must raise no dialog.
        QTest::keyClick(view, Qt::Key_Return);
        QTest::mouseDClick(screen.listView()->view()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dialogs->calls().empty());
        auto* menu = find<QMenu>(screen, "mnuTable");
        QTest::mousePress(screen.listView()->view()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        // Waits because the popup may appear only after events are processed; it is hidden
        // afterwards so it does not outlive the test.
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }

    void the_list_has_the_keyboard_focus_when_the_screen_opens() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        screen.show();
        // The focus widget is only meaningful once the window is active. The ancestor check
        // accepts any widget inside the list container, and the class name is printed on failure.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(find<QWidget>(screen, "picLV")->isAncestorOf(focus), qPrintable(focus->metaObject()->className()));

        // Hidden by another screen and shown again when it closes: the list
        // has the keys again, whatever had them before.
        find<QPushButton>(screen, "cmdExit")->setFocus();
        // Hiding and showing stands for another screen covering this one and closing.
        screen.hide();
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The window's own focus child: the one the keys reach once it is active.
        QWidget* back = screen.focusWidget();
        QVERIFY(back);
        QVERIFY2(find<QWidget>(screen, "picLV")->isAncestorOf(back), qPrintable(back->metaObject()->className()));
    }

    // With no help file, the message names its full path after a CRLF. Once an empty file exists,
    // the same action opens the text viewer on that path.
    void help_opens_the_text_or_says_it_is_missing() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        find<QAction>(screen, "mnuHelp")->trigger();
        // The message names the file that is missing.
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("ファイルが見つかりません。\r\n") + gstrAppPath +
                                                      QStringLiteral("Help_S.txt")});
        QFile help(gstrAppPath + QStringLiteral("Help_S.txt"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        find<QAction>(screen, "mnuHelp")->trigger();
        QCOMPARE(dialogs->calls().back().kind, DialogCall::Kind::TextViewer);
        QCOMPARE(dialogs->calls().back().text, gstrAppPath + QStringLiteral("Help_S.txt"));
        // Removed so later tests in this run see the file missing again.
        help.remove();
    }

    void keeps_its_minimum_size_and_the_list_follows_the_window() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        frmMain screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QSize minimum = screen.size();
        // 588x398 is the expected minimum; the resize to 300x200 is clamped back to it.
        QCOMPARE(minimum, QSize(588, 398));
        screen.resize(300, 200);
        QCOMPARE(screen.size(), minimum);
        auto* list = find<QWidget>(screen, "picLV");
        auto* bottom = find<QPushButton>(screen, "cmdTableExe0");
        const QRect before = list->geometry();
        screen.resize(minimum.width() + 100, minimum.height() + 60);
        // Waits because layout follows the resize through events. The list must grow by the same
        // 100 and 60 pixels, keep the buttons below it, and its view must fill it.
        QTRY_COMPARE(list->width(), before.width() + 100);
        QCOMPARE(list->height(), before.height() + 60);
        QVERIFY(bottom->y() > list->geometry().bottom());
        QCOMPARE(screen.listView()->view()->size(), list->size());
    }

    void closing_saves_the_placement_releases_the_session_and_reports_unload() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        // Saving is turned on and the INI removed, so every value read back comes from this close.
        gblnSavePos = true;
        QFile::remove(gstrIniPath);
        frmMain screen;
        screen.show();
        QSignalSpy unloaded(&screen, &frmMain::unloaded);
        // The stored size is the outer one, frame included.
        const double tpp = F_TwipsPerPixel(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        const QSize outer = screen.frameGeometry().size();
        find<QPushButton>(screen, "cmdExit")->click();
        // One unloaded signal, the global connection released and the list view gone.
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(!gcnDB);
        QVERIFY(!screen.listView());
        QCOMPARE(F_ReadIni(kIniSectionPosition, "MAIN_WIDTH", "-1", gstrIniPath),
                 QString::number(qRound(outer.width() * tpp)));
        QCOMPARE(F_ReadIni(kIniSectionPosition, "MAIN_HEIGHT", "-1", gstrIniPath),
                 QString::number(qRound(outer.height() * tpp)));
        // 8820 twips, converted back to pixels, is the lower bound on the outer width.
        QVERIFY(outer.width() >= qRound(8820 / tpp));
        QVERIFY(F_ReadIni(kIniSectionPosition, "MAIN_LEFT", "", gstrIniPath).toInt() >= 0);
    }

    void with_position_saving_off_nothing_is_written() {
        ScriptedDialogsGuard dialogs;
        openSession(QStringLiteral("msdb"));
        QFile::remove(gstrIniPath);
        frmMain screen;
        screen.show();
        screen.close();
        // With saving left off, MAIN_LEFT is absent, so the default comes back.
        QCOMPARE(F_ReadIni(kIniSectionPosition, "MAIN_LEFT", "<none>", gstrIniPath), QStringLiteral("<none>"));
    }

    void logout_and_login_with_another_profile_builds_a_new_screen() {
        ScriptedDialogsGuard dialogs;
        // An in-memory secret store keeps saved passwords out of any real store; it is reset to
        // nullptr at the end.
        setSecretStore(std::make_unique<MemorySecretStore>());
        QTemporaryDir folder;
        QTemporaryDir locks;
        StartUpSettings settings;
        settings.programFolder = folder.path();
        settings.lockFolder = locks.path();
        settings.probeDataAccess = [] { return QStringLiteral("unixODBC / FreeTDS"); };
        {
            frmLogin login;
            QVERIFY(login.F_Load(settings));
            login.show();
            const QString host = QStringLiteral("127.0.0.1,%1").arg(server->port());
            // Fills the login form for an SQL login as sa on the given database and confirms.
            auto connectTo = [&](const QString& database) {
                find<QLineEdit>(login, "txtName")->setText(database);
                find<QLineEdit>(login, "txtServer")->setText(host);
                find<QLineEdit>(login, "txtDB")->setText(database);
                find<QRadioButton>(login, "optMode1")->click();
                find<QLineEdit>(login, "txtUser")->setText(QStringLiteral("sa"));
                find<QLineEdit>(login, "txtPass")->setText(server->password());
                find<QPushButton>(login, "cmdOK")->click();
            };
            connectTo(QStringLiteral("msdb"));
            // QPointer turns null once the first screen is deleted, which QTRY_VERIFY waits for,
            // since deletion may be deferred.
            QPointer<frmMain> first = qobject_cast<frmMain*>(login.mainScreen());
            QVERIFY2(first, qPrintable(dialogs->messageTexts().join(QLatin1Char('|'))));
            QCOMPARE(names(*first), (QStringList{"dbo.受注", "dbo.顧客"}));
            first->close();
            // Closing the main screen releases the session and shows the login screen again.
            QVERIFY(!gcnDB);
            QVERIFY(login.isVisible());
            QTRY_VERIFY(!first);

            // Selects the second row of the profile list before filling in the form again.
            find<QListWidget>(login, "lstLogin")->setCurrentRow(1);
            connectTo(QStringLiteral("tempdb"));
            auto* second = qobject_cast<frmMain*>(login.mainScreen());
            QVERIFY(second);
            QVERIFY(gcnDB);
            // The title now carries the typed host text rather than SV01, plus the database.
            QCOMPARE(second->windowTitle(), QStringLiteral("メイン画面　　") + host + QStringLiteral(".tempdb"));
            // Only the empty-tables message of the tempdb load is expected across both logins.
            QCOMPARE(dialogs->messageTexts(), QStringList{"テーブルが１つもありません！"});
            second->close();
            login.close();
        }
        setSecretStore(nullptr);
    }
};

VELVANE_QTEST(tst_frmMain)
#include "tst_frmMain.moc"
