// Every screen of the program, opened as a user opens it, on a screen of
// 1280x1024 or of the size VELVANE_TEST_SCREEN names (ctest runs both
// 1280x1024 and 1024x768): each lies wholly on the screen, every push button
// has a name a screen reader says, no access key serves two things at once,
// and the screens that show object and column names cut no text even for
// long names.
#include "basics/modCommon.h"
#include "browser/screens/frmMain.h"
#include "connection/AdoConnection.h"
#include "connection/screens/frmLogin.h"
#include "console/screens/ConsoleScreens.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "controls/modApplication.h"
#include "data/screens/frmMasterA.h"
#include "data/screens/frmMasterB.h"
#include "modRegisterScreens.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "services/modStartUp.h"
#include "support/LayoutCheck.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinProcess.h"
#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Created in initTestCase and handed to every screen that takes an object, so the layout checks
// meet a name far wider than usual.
const ObjectName kLongTable{QStringLiteral("dbo"),
                            QStringLiteral("得意先別月次売上集計表_二千二十六年度第一四半期_東日本地区営業第一部")};
// The table gets two columns from this: the key column itself and a second column with "_名称"
// appended.
const QString kLongColumn = QStringLiteral("得意先コード_請求先コード_支払先コード_配送先コード_確認用");

// Always of the form WIDTHxHEIGHT; initMain splits it at 'x' to build the screen, and initTestCase
// checks that the platform took it.
QString screenSize() { return qEnvironmentVariable("VELVANE_TEST_SCREEN", QStringLiteral("1280x1024")); }

// Label used in problem texts and shot names: the object name, or the window title when the object
// name is empty.
QString describe(const QWidget* window) {
    return window->objectName().isEmpty() ? window->windowTitle() : window->objectName();
}

// The access key of a caption ("検索(&S)" gives S), or none.
QChar accessKey(const QString& caption) {
    // Static, so the pattern is compiled once. It takes the first & followed by a character other
    // than &, upper-cased so "&s" and "&S" count as the same key.
    static const QRegularExpression key(QStringLiteral("&([^&])"));
    const QRegularExpressionMatch match = key.match(caption);
    return match.hasMatch() ? match.captured(1).at(0).toUpper() : QChar();
}

// Access keys that reach two things at once: two visible buttons, two menu
// bar entries, a menu bar command (an entry without a menu, which Alt runs at
// once) and a button, or two entries of one menu.
QStringList accessKeyClashes(QWidget* window) {
    // Each map keeps the latest caption per key; a second caption with that key adds "Alt+S:
    // 検索(&S) / 送信(&S)" and then replaces the first, so a third would be reported against the
    // second.
    QStringList clashes;
    // Shared by buttons and menu bar commands, so a command and a button with one key clash.
    QHash<QChar, QString> buttons;
    QHash<QChar, QString> titles;
    const auto take = [&](QHash<QChar, QString>& owners, const QString& caption) {
        const QChar key = accessKey(caption);
        if (key.isNull()) return;
        if (owners.contains(key)) clashes << QStringLiteral("Alt+%1: %2 / %3").arg(key).arg(owners[key], caption);
        owners.insert(key, caption);
    };
    // Only buttons that show when the window shows and that belong to this window, not to a
    // separate child window.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && button->window() == window) take(buttons, button->text());
    // Direct children only, so a menu bar inside an embedded child widget is not taken as this
    // window's bar.
    if (auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        for (QAction* action : bar->actions()) {
            if (!action->isVisible()) continue;
            take(titles, action->text());
            // An entry without a menu runs at once on Alt, so it also counts against the buttons.
            if (!action->menu()) take(buttons, action->text());
        }
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        // A fresh map for each menu: the same key in two different menus is allowed, since only
        // one menu is open at a time.
        QHash<QChar, QString> entries;
        for (QAction* action : menu->actions())
            if (action->isVisible()) take(entries, action->text());
    }
    return clashes;
}

QStringList unnamedButtons(QWidget* window) {
    QStringList unnamed;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() != window) continue;
        // The name a screen reader says; whitespace alone counts as no name. The button is
        // reported by object name, or by tooltip when it has none.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << (button->objectName().isEmpty() ? button->toolTip() : button->objectName());
    }
    return unnamed;
}

QStringList offScreen(QWidget* window) {
    // Available geometry leaves out panels, and the frame geometry includes the title bar. On a
    // 1024x768 screen a frame at 0,0 of 1100x700 gives "… 0,0 1100x700 on 1024x768".
    const QRect area = window->screen()->availableGeometry();
    if (area.contains(window->frameGeometry())) return {};
    return {QStringLiteral("%1 reaches past the screen: %2,%3 %4x%5 on %6x%7")
                .arg(describe(window))
                .arg(window->frameGeometry().x())
                .arg(window->frameGeometry().y())
                .arg(window->frameGeometry().width())
                .arg(window->frameGeometry().height())
                .arg(area.width())
                .arg(area.height())};
}

}  // namespace

// Opens each screen in turn and runs check on it; problems and seen gather across all screens and
// are tested once at the end, so one failure lists every problem.
class tst_EveryScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinProcess> server;
    // Used as the program folder; the ini and dic files and all data paths point into it.
    QTemporaryDir program;
    QStringList problems;
    // Labels of every window checked; the test needs at least 25 to show that no screen was
    // skipped.
    QStringList seen;

    // Every check of every window; names are checked on the screens that
    // show object and column names.
    void check(QWidget* window, bool blnNames) {
        QTest::qWait(20);  // the second placement pass, once the frame is known
        seen << describe(window);
        // Each call adds nothing when the window passes, so problems grows only by real findings.
        problems << offScreen(window) << accessKeyClashes(window);
        for (const QString& button : unnamedButtons(window))
            problems << describe(window) + QStringLiteral(": no accessible name for ") + button;
        if (blnNames)
            for (const QString& problem : F_LayoutProblems(window))
                problems << describe(window) + QStringLiteral(": ") + problem;
        // Shot named by window label and screen size.
        S_SaveShot(window, QStringLiteral("%1_%2").arg(describe(window), screenSize()));
    }
    // Opens a modal screen and checks it while it is up.
    void checkModal(const std::function<void()>& open, bool blnNames = false) {
        // Registered before open() because opening a modal screen does not return until it closes;
        // the callback checks the screen, then rejects or closes it so open() can return.
        whenModal([this, blnNames](QWidget* dialog) {
            check(dialog, blnNames);
            if (auto* box = qobject_cast<QDialog*>(dialog))
                box->reject();
            else
                dialog->close();
        });
        open();
    }
    // First visible top-level window of the given class, or nullptr when none is up.
    static QWidget* shown(const char* className) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(className)) return w;
        return nullptr;
    }

public:
    // The offscreen platform with one screen of the size under test; it reads
    // its configuration once, when the application starts.
    static void initMain() {
        // Static so the file outlives initMain until the platform reads it as the application
        // starts.
        static QTemporaryDir config;
        const QStringList size = screenSize().split(QLatin1Char('x'));
        QFile json(config.filePath(QStringLiteral("screens.json")));
        // On a malformed size or an unwritable file no configuration is written; initTestCase's
        // comparison then fails and shows the size expected.
        if (size.size() != 2 || !json.open(QIODevice::WriteOnly)) return;  // initTestCase then names the size
        json.write(QStringLiteral("{\"screens\": [{\"name\": \"velvane\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(size[0], size[1])
                       .toUtf8());
        json.close();
        // Must be set before the application object exists, which is why it lives in initMain and
        // not in initTestCase.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(json.fileName()));
    }

private slots:
    void initTestCase() {
        S_PrepareApplication(*qApp);
        // A fixed font and size, so text widths, and with them cut text and window sizes, come out
        // alike wherever the test runs.
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        S_RegisterScreens();
        // Confirms the offscreen platform used the configured screen; otherwise the other checks
        // would run at the wrong size.
        QCOMPARE(QStringLiteral("%1x%2")
                     .arg(QGuiApplication::primaryScreen()->geometry().width())
                     .arg(QGuiApplication::primaryScreen()->geometry().height()),
                 screenSize());
        server = std::make_unique<StandinProcess>(StandinOptions{true});
        QVERIFY2(server->isRunning(), qPrintable(server->errorText()));
        // Globals set as the program would set them, with every path inside the temporary program
        // folder.
        gstrTitle = kProductTitle;
        gstrAppPath = program.path() + QLatin1Char('/');
        gstrIniPath = gstrAppPath + QStringLiteral("VLVN_S.ini");
        gstrDicPath = gstrAppPath + QStringLiteral("VLVN_S.dic");
        gstrPathA = gstrPathB = gstrPathC = gstrPathD = gstrAppPath;
        gstrConnect = server->connectionString(QStringLiteral("demo"));
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        // %2 is used twice, giving the key column kLongColumn and a second column kLongColumn_名称.
        gcnDB->Execute(QStringLiteral("CREATE TABLE %1 (%2 int NOT NULL PRIMARY KEY, %2_名称 varchar(40) NULL)")
                           .arg(F_AddOwnerBracket(kLongTable), kLongColumn));
        gstrDefaultOwner = QStringLiteral("dbo");
        gstrDBName = QStringLiteral("demo");
        gstrServerDB = QStringLiteral("127.0.0.1.demo");
        gblnSavePos = gblnNoMsg = false;
    }
    void cleanupTestCase() { gcnDB.reset(); }

    void every_screen_lies_on_the_screen_names_its_buttons_and_keeps_its_keys_apart() {
        ScriptedDialogsGuard dialogs;
        {
            // Scoped so the login screen and its lock folder are gone before the main screen
            // opens.
            QTemporaryDir locks;
            frmLogin login;
            StartUpSettings settings;
            settings.programFolder = program.path();
            settings.lockFolder = locks.path();
            // Returns a fixed name instead of probing the data access layer.
            settings.probeDataAccess = [] { return QStringLiteral("unixODBC"); };
            QVERIFY(login.F_Load(settings));
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            check(&login, false);
            login.close();
        }
        // F_Load set the paths from the program folder; the session stays.
        gstrConnect = server->connectionString(QStringLiteral("demo"));

        auto* main = new frmMain;
        // Guards the final delete: if main is destroyed earlier, guard.data() is null and deleting
        // it does nothing.
        QPointer<frmMain> guard(main);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        check(main, false);
        // Every screen opened through this gets main as parent, and the test fails if F_OpenScreen
        // reports failure.
        const auto open = [&](const auto& name, auto request) {
            request.parent = main;
            QVERIFY(F_OpenScreen(name, request));
        };

        // The screens that hide the main screen while they are open.
        const auto openHiding = [&](const auto& name, auto request) {
            open(name, request);
            QWidget* screen = nullptr;
            // Picks the visible top-level window, other than main, whose object name matches the
            // screen name; the screen must set that name.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != main && w->objectName() == name.name) screen = w;
            QVERIFY2(screen, qPrintable(name.name));
            QVERIFY(QTest::qWaitForWindowExposed(screen));
            check(screen, false);
            // Closing then also destroys the screen, and processEvents lets the close finish
            // before the next screen opens.
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->close();
            QCoreApplication::processEvents();
        };
        // Called separately because its request type differs from the plain ScreenRequest of the
        // list below.
        openHiding(kScreenCreateTBL, CreateTableRequest{});
        for (const ScreenName<ScreenRequest>* name :
             {&kScreenCreateVW, &kScreenCreateIDX, &kScreenCreateUSR, &kScreenExeSQL, &kScreenDicMst})
            openHiding(*name, ScreenRequest{});
        open(kScreenAlter, AlterRequest{.table = kLongTable});
        QWidget* alter = shown("frmAlter");
        QVERIFY(alter);
        check(alter, true);
        alter->close();

        // The data search and the record editor over long names.
        open(kScreenMasterA, SearchRequest{.object = kLongTable, .isTable = true});
        auto* search = qobject_cast<frmMasterA*>(shown("frmMasterA"));
        QVERIFY(search);
        QVERIFY(QTest::qWaitForWindowExposed(search));
        check(search, true);
        // Opens the editor for the first row; it is found as a child of the search screen.
        search->S_OpenEditor(0);
        auto* editor = search->findChild<frmMasterB*>();
        QVERIFY(editor && editor->isVisible());
        check(editor, true);
        editor->close();

        // Modal screens.
        gblnIsTable = true;
        checkModal([&] { open(kScreenOutputA, OutputRequest{.object = kLongTable, .where = QString()}); }, true);
        checkModal([&] { open(kScreenImport, ImportRequest{.table = kLongTable}); });
        checkModal([&] { open(kScreenDesc, DescRequest{.object = kLongTable}); });
        checkModal([&] { open(kScreenColumn, ColumnRequest{.attr = QString(), .answer = [](const QString&) {}}); });
        checkModal([&] { open(kScreenDicList, DicListRequest{}); });
        checkModal([&] { open(kScreenDisplay, DisplayRequest{.text = "SELECT 1", .title = ""}); });
        checkModal([&] { open(kScreenRename, RenameRequest{.object = kLongTable, .answer = [](const QString&) {}}); },
                   true);
        checkModal([&] { open(kScreenOutputZ, ScreenRequest{}); });
        checkModal([&] { open(kScreenOption, ScreenRequest{}); });
        checkModal([&] { open(kScreenVersion, ScreenRequest{}); });
        // Opened with a local field as parent rather than main, and F_OpenScreen's result is not
        // checked here.
        checkModal([&] {
            QLineEdit field;
            F_OpenScreen(kScreenDateTime, {.parent = &field, .text = field.text()});
        });
        checkModal([&] { open(kScreenHistory, HistoryRequest{.statement = QStringLiteral("SELECT 1")}); });
        {
            // The field the copy screen works on; the screen is closed before the field goes out
            // of scope.
            QLineEdit target;
            open(kScreenTextCopy, TextCopyRequest{.target = &target});
            QWidget* copy = shown("frmTextCopy");
            QVERIFY(copy);
            QVERIFY(QTest::qWaitForWindowExposed(copy));
            check(copy, false);
            copy->close();
        }
        // Closed only after the editor and the modal screens opened over it are done.
        search->close();
        QCoreApplication::processEvents();

        // A message box of Qt's own, with the product title as its caption.
        setDialogs(nullptr);
        checkModal([&] { F_MsgBox(main, QStringLiteral("OK"), MsgIcon::Question, MsgButtons::YesNo); });
        delete guard.data();

        // Login, main, six hiding screens, alter, search, editor, twelve modal screens, text copy
        // and the message box make 25; a modal screen that never appeared lowers the count.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY2(seen.size() >= 25, qPrintable(seen.join(QLatin1Char(','))));
    }
};

VELVANE_QTEST(tst_EveryScreen)

#include "tst_EveryScreen.moc"
