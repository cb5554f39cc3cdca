// The main screen's object operations against the stand-in, headless through
// the dialog seam; the screens they open are fakes in the screen registry.
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "browser/modObjectOps.h"
#include "browser/screens/frmMain.h"
#include "catalogue/modTableModel.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"
#include "schema/screens/frmDisplay.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Created once in initTestCase: a login kanri that owns its own table, and M with a two-column
// key. TABLE_ABC's foreign key lists (C, B) against M(X, Y) and its unique index runs C, B, while
// abc2 has no index at all. The key orders differ from the column orders, so a list sorted by
// column instead of key position would not match.
const QStringList kSchema{
    "EXEC sp_addlogin 'kanri', 'Kanri-pw1'",
    "EXEC sp_grantdbaccess 'kanri'",
    "CREATE TABLE dbo.M (X int NOT NULL, Y int NOT NULL, CONSTRAINT PK_M PRIMARY KEY (X, Y))",
    "CREATE TABLE dbo.TABLE_ABC (A int NOT NULL CONSTRAINT PK_ABC PRIMARY KEY, B int NULL, C int NULL,"
    " CONSTRAINT FK_ABC_M FOREIGN KEY (C, B) REFERENCES dbo.M (X, Y))",
    "CREATE UNIQUE INDEX UX_ABC ON dbo.TABLE_ABC (C, B)",
    "CREATE TABLE dbo.abc2 (id int NULL)",
    "CREATE TABLE kanri.メモ (id int NOT NULL CONSTRAINT PK_メモ PRIMARY KEY)",
};

// Kind indexes of cboKind.
enum { kTable = 0, kView, kIndex, kConstraint, kProcedure, kFunction, kPackage, kPackageBody, kTrigger };

}  // namespace

// Each test opens its own session and builds its own frmMain, and cleanup ends the session.
// Objects a test creates are dropped by that test, so the schema stays as initTestCase left it.
class tst_frmMain_Operations : public QObject {
    Q_OBJECT

    QtStandinSession session;

    // Called before building frmMain, whose list is already filled when the tests read it.
    void openSession() { session.open(); }
    // Runs through the global connection gcnDB.
    void run(const QString& sql) { gcnDB->Execute(sql); }
    // Opens its own recordset on the connection string, so the count does not go through the
    // screen.
    int countOf(const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, gstrConnect);
        return rs.Value(0).toInt();
    }
    int objectCount(const QString& name) {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE name = N'") + name + QStringLiteral("'"));
    }
    static QStringList column(const frmMain& screen, int col) {
        QStringList out;
        const clsListViewEX* lv = screen.listView();
        for (int r = 0; r < lv->ListItemsCount(); ++r) out << lv->ListItemsText(r, col);
        return out;
    }
    // Sets the owner before the kind; the list read afterwards is for that owner and kind.
    static void showKind(frmMain& screen, int kind, const QString& owner = QStringLiteral("dbo")) {
        find<QComboBox>(screen, "cboUser")->setCurrentText(owner);
        find<QComboBox>(screen, "cboKind")->setCurrentIndex(kind);
    }
    // col 1 is used for constraints, whose name sits in the second column.
    static void select(frmMain& screen, const QString& text, int col = 0) {
        const int row = int(column(screen, col).indexOf(text));
        QVERIFY2(row >= 0, qPrintable(text));
        screen.listView()->LV_SetIndex(row);
    }
    static void trigger(const frmMain& screen, const char* name) {
        auto* action = find<QAction>(screen, QString::fromLatin1(name));
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
    }
    // The trace file is found by application path and today's date and read in code page 932; a
    // missing file reads as empty.
    static QString traceText() {
        QFile file(F_TraceFilePath(gstrAppPath, QDate::currentDate()));
        return file.open(QIODevice::ReadOnly) ? fromCp932(file.readAll()) : QString();
    }
    // The object-count label text, compared before and after a drop.
    static QString count(const frmMain& screen) { return find<QLabel>(screen, "lblObjectNum")->text(); }

    // Records the requests made to a screen; answers as the registered screen would.
    template <class Request>
    struct FakeScreen {
        ScreenName<Request> name;
        // Each vector below gets one entry per call, in call order.
        std::vector<Request> requests;
        std::vector<bool> parentVisible;
        std::vector<int> columnMax;  // the table model as the screen finds it
        std::vector<bool> isTable;
        // Handed to the request's answer callback when the request type has one; a null QString is
        // used as a cancelled dialog.
        QString answer;
        explicit FakeScreen(const ScreenName<Request>& n) : name(n) {
            // The lambda captures this, so each fake stays a local at one address while
            // registered.
            S_RegisterScreen(name, [this](const Request& request) {
                requests.push_back(request);
                // Records whether the caller was still visible when the screen opened, which tells
                // which commands hide the main screen first.
                parentVisible.push_back(request.parent && request.parent->isVisible());
                columnMax.push_back(gintColumnMax);
                isTable.push_back(gblnIsTable);
                // Compiled only for request types with an answer member; for the others answer is
                // unused.
                if constexpr (requires { request.answer; })
                    if (request.answer) request.answer(answer);
                return true;
            });
        }
        // Unregisters the name so no later test reaches this fake.
        ~FakeScreen() { S_UnregisterScreen(name); }
    };

private slots:
    // Builds the schema once, then ends the session so every test starts by opening its own.
    void initTestCase() {
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        session.run(kSchema);
        session.end();
        gstrIniPath = gstrAppPath + QStringLiteral("VLVN_S.ini");
    }
    // Resets the global flags a test may change: position saving, message suppression and tracing.
    void init() {
        gblnSavePos = false;
        gblnNoMsg = false;
        gblnTrace = false;
    }
    void cleanup() { session.end(); }

    // All eight commands give the same exclamation asking for a selection; clone and copy give
    // nothing and leave the clipboard empty.
    void commands_without_a_selection_ask_for_one() {
        ScriptedDialogsGuard dialogs;
        openSession();
        frmMain screen;
        screen.listView()->view()->clearSelection();
        for (const char* command : {"mnuTableExe0", "mnuTableExe1", "mnuTableExe2", "mnuTableExe3", "mnuTableExe4",
                                    "mnuTableOther0", "mnuTableOther1", "mnuTableOther2"})
            trigger(screen, command);
        QCOMPARE(dialogs->messageTexts(), QStringList(8, QStringLiteral("テーブルを選択して下さい！")));
        QCOMPARE(dialogs->calls()[0].icon, MsgIcon::Exclamation);
        trigger(screen, "mnuTableClone");
        trigger(screen, "mnuTableCopy");
        QCOMPARE(dialogs->messageTexts().size(), 8);
        QCOMPARE(dialogs->clipboard, QString());
    }

    // The first answer, No, leaves list and table untouched. The Yes drops D1 and emits
    // objectDropped once with the kind index and the split name. It then removes only that row,
    // keeps the selection at the same index, now dbo.D2, and leaves the count label as it was.
    void drop_table_runs_the_statement_updates_the_list_and_says_so_twice() {
        ScriptedDialogsGuard dialogs;
        openSession();
        run(QStringLiteral("CREATE TABLE dbo.D1 (a int NULL)"));
        run(QStringLiteral("CREATE TABLE dbo.D2 (a int NULL)"));
        frmMain screen;
        screen.show();
        const QStringList before = column(screen, 0);
        const QString countBefore = count(screen);
        select(screen, "dbo.D1");
        // Remembered so that the selection after the drop can be checked at the same index.
        const int row = screen.listView()->ListItemsSelectIndex();

        dialogs->answerMessage(MsgResult::No);
        trigger(screen, "mnuTableExe2");
        QCOMPARE(column(screen, 0), before);
        QCOMPARE(objectCount("D1"), 1);

        QSignalSpy dropped(&sessionEvents(), &SessionEvents::objectDropped);
        dialogs->answerMessage(MsgResult::Yes);
        trigger(screen, "mnuTableExe2");
        QCOMPARE(objectCount("D1"), 0);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped[0][0].toInt(), int(kTable));
        QVERIFY((dropped[0][1].value<ObjectName>() == ObjectName{"dbo", "D1"}));
        QStringList after = before;
        after.removeAt(row);
        QCOMPARE(column(screen, 0), after);
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), row);
        QCOMPARE(screen.listView()->ListItemsText(row, 0), QStringLiteral("dbo.D2"));
        QCOMPARE(count(screen), countBefore);
        // The question comes once per trigger; after the Yes come the executor's notice and the
        // screen's own notice, both as information.
        const QString question =
            QStringLiteral("[dbo.D1]を本当に削除しても良いですか？\r\n(実行すると元には戻せません)");
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{question, question, "dbo.D1 を削除しました", "テーブル[dbo.D1]を削除しました"}));
        // calls()[1] is the second question, the one answered Yes; No is its default button.
        QCOMPARE(dialogs->calls()[1].buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs->calls()[1].defaultButton, MsgResult::No);
        QCOMPARE(dialogs->calls()[2].icon, MsgIcon::Information);
        QCOMPARE(dialogs->calls()[3].icon, MsgIcon::Information);
        // Waits until the list view holds focus again.
        QTRY_VERIFY(screen.listView()->view()->hasFocus());
        run(QStringLiteral("DROP TABLE dbo.D2"));
    }

    // Dropping the last row leaves nothing to select, so the index becomes -1. With gblnNoMsg on,
    // the executor's notice is left out but the final notice still shows.
    void drop_of_the_last_item_leaves_no_selection_and_no_msg_keeps_the_final_notice() {
        ScriptedDialogsGuard dialogs;
        openSession();
        run(QStringLiteral("CREATE TABLE dbo.ZZ_LAST (a int NULL)"));
        frmMain screen;
        const int last = screen.listView()->ListItemsCount() - 1;
        QCOMPARE(screen.listView()->ListItemsText(last, 0), QStringLiteral("dbo.ZZ_LAST"));
        screen.listView()->LV_SetIndex(last);
        gblnNoMsg = true;
        dialogs->answerMessage(MsgResult::Yes);
        trigger(screen, "mnuTableExe2");
        QCOMPARE(screen.listView()->ListItemsCount(), last);
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), -1);
        QCOMPARE(dialogs->messageTexts().mid(1), QStringList{"テーブル[dbo.ZZ_LAST]を削除しました"});
    }

    // M is referenced by FK_ABC_M, so the server refuses. The error text ends with two line breaks
    // and the statement, and neither the list nor the selection changes.
    void a_failed_drop_shows_the_server_error_and_changes_nothing() {
        ScriptedDialogsGuard dialogs;
        openSession();
        frmMain screen;
        const QStringList before = column(screen, 0);
        select(screen, "dbo.M");  // referenced by FK_ABC_M
        dialogs->answerMessage(MsgResult::Yes);
        trigger(screen, "mnuTableExe2");
        QCOMPARE(column(screen, 0), before);
        QCOMPARE(screen.listView()->ListItemsText(screen.listView()->ListItemsSelectIndex(), 0),
                 QStringLiteral("dbo.M"));
        const QStringList texts = dialogs->messageTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[1].endsWith(QStringLiteral("\r\n\r\nDROP TABLE [dbo].[M]")), qPrintable(texts[1]));
        QCOMPARE(objectCount("M"), 1);
    }

    // Each kind's drop is checked for its messages, one row fewer and the object gone. The index
    // and constraint drops show no executor notice, so only the question and the final notice
    // appear. After the loop, PK_K1 must survive and IX_K1 must have no sysindexes row.
    void drop_by_kind_runs_each_kinds_statement() {
        ScriptedDialogsGuard dialogs;
        openSession();
        run(
            QStringLiteral("CREATE TABLE dbo.K1 (a int NOT NULL CONSTRAINT PK_K1 PRIMARY KEY, b int NULL"
                           " CONSTRAINT CK_K1 CHECK (b > 0))"));
        run(QStringLiteral("CREATE INDEX IX_K1 ON dbo.K1 (b)"));
        run(QStringLiteral("CREATE VIEW dbo.V_K1 AS SELECT a FROM dbo.K1"));
        run(QStringLiteral("CREATE PROCEDURE dbo.P_K1 AS SELECT 1"));
        run(QStringLiteral("CREATE FUNCTION dbo.F_K1 (@a int) RETURNS int AS BEGIN RETURN @a END"));
        run(QStringLiteral("CREATE TRIGGER dbo.TR_K1 ON dbo.K1 FOR INSERT AS SELECT 1"));
        frmMain screen;
        struct Case {
            int kind;
            QString item;
            int col;
            QString object;
            QString notice;  // the executor-side notice, "" for the direct statements
            QString final;
        };
        const Case cases[] = {
            {kView, "dbo.V_K1", 0, "V_K1", "dbo.V_K1 を削除しました", "ビュー[dbo.V_K1]を削除しました"},
            {kIndex, "dbo.IX_K1", 0, "", "", "インデックス[dbo.IX_K1]を削除しました"},
            {kConstraint, "dbo.CK_K1", 1, "CK_K1", "", "制約[dbo.CK_K1]を削除しました"},
            {kProcedure, "dbo.P_K1", 0, "P_K1", "dbo.P_K1 を削除しました", "プロシージャ[dbo.P_K1]を削除しました"},
            {kFunction, "dbo.F_K1", 0, "F_K1", "dbo.F_K1 を削除しました", "ファンクション[dbo.F_K1]を削除しました"},
            {kTrigger, "dbo.TR_K1", 0, "TR_K1", "dbo.TR_K1 を削除しました", "トリガー[dbo.TR_K1]を削除しました"},
        };
        for (const Case& c : cases) {
            showKind(screen, c.kind);
            select(screen, c.item, c.col);
            // Taken before each drop so that only this drop's messages and rows are compared.
            const int rows = screen.listView()->ListItemsCount();
            const size_t seen = dialogs->calls().size();
            dialogs->answerMessage(MsgResult::Yes);
            trigger(screen, "mnuTableExe2");
            QStringList texts = dialogs->messageTexts().mid(int(seen));
            QStringList want{QStringLiteral("[") + c.item +
                             QStringLiteral("]を本当に削除しても良いですか？\r\n(実行すると元には戻せません)")};
            if (!c.notice.isEmpty()) want << c.notice;
            want << c.final;
            QCOMPARE(texts, want);
            QCOMPARE(screen.listView()->ListItemsCount(), rows - 1);
            QVERIFY(!column(screen, c.col).contains(c.item));
            // Indexes have no sysobjects row here, so IX_K1 is checked through sysindexes after
            // the loop.
            if (!c.object.isEmpty()) QCOMPARE(objectCount(c.object), 0);
        }
        QCOMPARE(countOf("SELECT COUNT(*) FROM sysindexes WHERE name = 'IX_K1'"), 0);
        QCOMPARE(objectCount("PK_K1"), 1);
        run(QStringLiteral("DROP TABLE dbo.K1"));
    }

    // PK_M is needed by FK_ABC_M, so the drop fails. Unlike the table drop, the error box does not
    // quote the statement. With tracing on, the error reaches the log while the statement is not
    // traced.
    void a_failed_constraint_drop_shows_the_standard_error_box() {
        ScriptedDialogsGuard dialogs;
        openSession();
        // Removes today's trace so the checks below see only this test's output.
        QFile::remove(F_TraceFilePath(gstrAppPath, QDate::currentDate()));
        gblnTrace = true;
        frmMain screen;
        showKind(screen, kConstraint);
        select(screen, "dbo.PK_M", 1);  // the foreign key of TABLE_ABC needs it
        const int rows = screen.listView()->ListItemsCount();
        dialogs->answerMessage(MsgResult::Yes);
        trigger(screen, "mnuTableExe2");
        QCOMPARE(screen.listView()->ListItemsCount(), rows);
        QCOMPARE(dialogs->messageTexts().size(), 2);
        QVERIFY(!dialogs->messageTexts()[1].contains(QStringLiteral("ALTER TABLE")));
        QCOMPARE(dialogs->calls()[1].icon, MsgIcon::Exclamation);
        QCOMPARE(objectCount("PK_M"), 1);
        // Written to the error log, never to the statement trace.
        QVERIFY(traceText().contains(QStringLiteral("エラー番号")));
        QVERIFY(!traceText().contains(QStringLiteral("DROP CONSTRAINT")));
    }

    // A name holding a quote must reach the TRUNCATE intact. No leaves both rows, Yes empties the
    // table, and the list is unchanged. The trace holds the location line, a rule of 50 dashes and
    // the statement. With gblnNoMsg on, only the question is added, bringing the total to four.
    void delete_all_rows_asks_then_truncates_and_keeps_the_list() {
        ScriptedDialogsGuard dialogs;
        openSession();
        run(QStringLiteral("CREATE TABLE dbo.[O'K] (a int NULL)"));
        run(QStringLiteral("INSERT INTO dbo.[O'K] VALUES (1)"));
        run(QStringLiteral("INSERT INTO dbo.[O'K] VALUES (2)"));
        frmMain screen;
        QFile::remove(F_TraceFilePath(gstrAppPath, QDate::currentDate()));
        gblnTrace = true;
        const QStringList before = column(screen, 0);
        select(screen, "dbo.O'K");
        dialogs->answerMessage(MsgResult::No);
        trigger(screen, "mnuTableExe1");
        QCOMPARE(countOf("SELECT COUNT(*) FROM dbo.[O'K]"), 2);
        dialogs->answerMessage(MsgResult::Yes);
        trigger(screen, "mnuTableExe1");
        QCOMPARE(countOf("SELECT COUNT(*) FROM dbo.[O'K]"), 0);
        const QString question =
            QStringLiteral("[dbo.O'K]の全データを本当に削除しても良いですか？\r\n(実行すると元には戻せません)");
        QCOMPARE(dialogs->messageTexts(), (QStringList{question, question, "dbo.O'K のデータを全件削除しました"}));
        QCOMPARE(dialogs->calls()[0].defaultButton, MsgResult::No);
        QCOMPARE(column(screen, 0), before);
        QVERIFY2(traceText().contains(QStringLiteral("実行場所　メイン画面\r\n") + QString(50, u'-') +
                                      QStringLiteral("\r\nTRUNCATE TABLE [dbo].[O'K]\r\n")),
                 qPrintable(traceText()));

        gblnNoMsg = true;
        dialogs->answerMessage(MsgResult::Yes);
        trigger(screen, "mnuTableExe1");
        QCOMPARE(dialogs->messageTexts().size(), 4);
        run(QStringLiteral("DROP TABLE dbo.[O'K]"));
    }

    // Selecting another owner's object is refused before the rename screen opens. A cancelled
    // answer leaves R1 in place. Setting gstrDefaultOwner to DBO shows the owner match ignores
    // case, and R1 becomes R2. objectRenamed then carries the kind, the old listed name and the
    // new name, and the list swaps the row.
    void rename_refuses_another_owners_object_and_renames_the_logins() {
        ScriptedDialogsGuard dialogs;
        FakeScreen rename(kScreenRename);
        openSession();
        run(QStringLiteral("CREATE TABLE dbo.R1 (a int NULL)"));
        frmMain screen;
        // The all-owners entry, so kanri's table is listed beside dbo's.
        showKind(screen, kTable, QStringLiteral("全ユーザ"));
        select(screen, "kanri.メモ");
        trigger(screen, "mnuTableRename");
        QCOMPARE(dialogs->messageTexts(), QStringList{"現在ログイン中のスキーマオブジェクトしか変更出来ません。"});
        QVERIFY(rename.requests.empty());

        select(screen, "dbo.R1");
        rename.answer = QString();  // cancelled
        trigger(screen, "mnuTableRename");
        QCOMPARE(rename.requests.size(), size_t(1));
        QVERIFY((rename.requests[0].object == ObjectName{"dbo", "R1"}));
        QCOMPARE(objectCount("R1"), 1);

        gstrDefaultOwner = QStringLiteral("DBO");
        rename.answer = QStringLiteral("R2");
        QSignalSpy renamed(&sessionEvents(), &SessionEvents::objectRenamed);
        trigger(screen, "mnuTableRename");
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed[0], (QVariantList{int(kTable), QStringLiteral("dbo.R1"), QStringLiteral("R2")}));
        QCOMPARE(objectCount("R1"), 0);
        QCOMPARE(objectCount("R2"), 1);
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("[R1]を[R2]に変更しました"));
        QCOMPARE(dialogs->calls().back().icon, MsgIcon::Information);
        QVERIFY(column(screen, 0).contains("dbo.R2"));
        QVERIFY(!column(screen, 0).contains("dbo.R1"));
        run(QStringLiteral("DROP TABLE dbo.R2"));
    }

    // A table M already exists, so the server refuses the rename; only the error box appears and
    // the list stays as it was.
    void a_failed_rename_shows_the_error_box_and_keeps_the_list() {
        ScriptedDialogsGuard dialogs;
        FakeScreen rename(kScreenRename);
        openSession();
        frmMain screen;
        select(screen, "dbo.abc2");
        const QStringList before = column(screen, 0);
        rename.answer = QStringLiteral("M");  // taken
        trigger(screen, "mnuTableRename");
        QCOMPARE(dialogs->messageTexts().size(), 1);
        QCOMPARE(dialogs->calls()[0].icon, MsgIcon::Exclamation);
        QVERIFY(!dialogs->messageTexts()[0].contains(QStringLiteral("変更しました")));
        QCOMPARE(column(screen, 0), before);
        QCOMPARE(objectCount("abc2"), 1);
    }

    // With the selection on TABLE_ABC, the search for abc wraps to abc2 above it. Ctrl+F on the
    // list then finds TABLE_ABC, and the menu finds abc2 again. An unmatched text gives an
    // information notice and keeps the selection, and a cancelled input shows nothing.
    void find_moves_to_the_next_match_and_wraps_round() {
        ScriptedDialogsGuard dialogs;
        openSession();
        frmMain screen;
        screen.show();
        const QStringList names = column(screen, 0);
        const int first = int(names.indexOf("dbo.abc2"));
        const int second = int(names.indexOf("dbo.TABLE_ABC"));
        // abc2 must sit above TABLE_ABC so that the first find has to wrap round.
        QVERIFY(first >= 0 && second > first);
        screen.listView()->LV_SetIndex(second);
        // One queued answer per find in the round below.
        for (int i = 0; i < 3; ++i) dialogs->answerInput(QStringLiteral("abc"));
        QAction* find = screen.findChild<QAction*>("mnuFileFind");
        QCOMPARE(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        find->trigger();
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), first);
        // The key click reaches the shortcut only when the screen is the active window.
        QApplication::setActiveWindow(&screen);
        QTest::keyClick(screen.listView()->view(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), second);
        find->trigger();
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), first);
        const DialogCall ask = dialogs->calls()[0];
        QCOMPARE(ask.kind, DialogCall::Kind::InputBox);
        QCOMPARE(ask.text, QStringLiteral("検索するオブジェクトの名前を入力して下さい。"));
        QCOMPARE(ask.title, QStringLiteral("オブジェクト検索"));
        QCOMPARE(ask.defaultText, QString());

        dialogs->answerInput(QStringLiteral("nothing"));
        find->trigger();
        QCOMPARE(dialogs->messageTexts(), QStringList{"nothingは見つかりませんでした。"});
        QCOMPARE(dialogs->calls().back().icon, MsgIcon::Information);
        QCOMPARE(screen.listView()->ListItemsSelectIndex(), first);
        dialogs->cancelInput();
        find->trigger();
        QCOMPARE(dialogs->messageTexts().size(), 1);
    }

    // Saves the constraint list: the file holds each name in code page 932 followed by CR LF, plus
    // one extra CR LF at the end. A read-only target gives the read-only warning, and an empty
    // file name saves and says nothing. An empty trigger list is refused without opening the file
    // dialog, so the dialog count stays at three.
    void save_list_writes_every_name_in_code_page_932_with_cr_lf() {
        ScriptedDialogsGuard dialogs;
        openSession();
        frmMain screen;
        showKind(screen, kConstraint);
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/list.txt");
        dialogs->answerFile(path);
        trigger(screen, "mnuFileSave");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray want;
        // Column 1 holds the constraint names.
        for (const QString& name : column(screen, 1)) want += toCp932(name) + "\r\n";
        want += "\r\n";
        QCOMPARE(file.readAll(), want);
        QVERIFY(want.contains("\r\ndbo.FK_ABC_M\r\n"));
        const DialogCall ask = dialogs->callsOf(DialogCall::Kind::FileDialog)[0];
        QCOMPARE(ask.title, QStringLiteral("テキストに名前を付けて保存"));
        QVERIFY(!ask.file.open);
        QCOMPARE(ask.file.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(ask.file.filter, QStringLiteral("テキストファイル (*.txt);;すべてのファイル (*)"));
        QCOMPARE(dialogs->messageTexts(), QStringList{"出力しました。"});
        QCOMPARE(dialogs->calls().back().icon, MsgIcon::Information);

        file.close();
        // Makes the file read-only for its owner to provoke the warning.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
        dialogs->answerFile(path);
        find<QPushButton>(screen, "cmdSave")->click();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("読取専用ファイルです。"));
        QCOMPARE(dialogs->calls().back().icon, MsgIcon::Exclamation);

        dialogs->answerFile(QString());
        trigger(screen, "mnuFileSave");
        QCOMPARE(dialogs->messageTexts().size(), 2);

        showKind(screen, kTrigger);
        trigger(screen, "mnuFileSave");
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("オブジェクトがありません。"));
        QCOMPARE(dialogs->callsOf(DialogCall::Kind::FileDialog).size(), size_t(3));
    }

    // Copy takes column 0 for tables and column 1 for constraints, and shows no message.
    void copy_puts_the_selected_name_on_the_clipboard() {
        ScriptedDialogsGuard dialogs;
        openSession();
        frmMain screen;
        select(screen, "dbo.abc2");
        trigger(screen, "mnuTableCopy");
        QCOMPARE(dialogs->clipboard, QStringLiteral("dbo.abc2"));
        showKind(screen, kConstraint);
        select(screen, "dbo.PK_M", 1);
        trigger(screen, "mnuTableCopy");
        QCOMPARE(dialogs->clipboard, QStringLiteral("dbo.PK_M"));
        QVERIFY(dialogs->messageTexts().isEmpty());
    }

    static QString text(const FakeScreen<DisplayRequest>& display, size_t i) { return display.requests.at(i).text; }
    static QString title(const FakeScreen<DisplayRequest>& display, size_t i) { return display.requests.at(i).title; }
    // Renders the recorded text on the real display screen; with VELVANE_SHOT_DIR set, it also
    // saves the rendering as a PNG.
    static void shoot(const QString& strText, const QString& strTitle, const QString& name) {
        frmDisplay window;
        window.S_Load(strText, strTitle);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString dir = qEnvironmentVariable("VELVANE_SHOT_DIR");
        if (!dir.isEmpty()) QVERIFY(window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Index and constraint information reach the display fake with the key columns in key order,
    // C, B, not column order. The button, the Return key and the menu all run this command.
    // Another owner's constraint is looked up under that owner.
    void index_and_constraint_information_texts_list_the_key_columns_in_key_order() {
        ScriptedDialogsGuard dialogs;
        FakeScreen display(kScreenDisplay);
        openSession();
        frmMain screen;
        showKind(screen, kIndex);
        select(screen, "dbo.UX_ABC");
        find<QPushButton>(screen, "cmdTableExe0")->click();
        QCOMPARE(text(display, 0), QStringLiteral("インデックス名　　　dbo.UX_ABC\r\n"
                                                  "ユニーク　　　　　　--/UQ\r\n"
                                                  "インデックス種類　　\r\n"
                                                  "テーブル　　　　　　dbo.TABLE_ABC\r\n"
                                                  "カラム　　　　　　　C, B\r\n"));
        QCOMPARE(title(display, 0), QStringLiteral("インデックスの詳細"));
        shoot(text(display, 0), title(display, 0), QStringLiteral("index_information"));

        showKind(screen, kConstraint);
        select(screen, "dbo.FK_ABC_M", 1);
        QTest::keyClick(screen.listView()->view(), Qt::Key_Return);
        QCOMPARE(text(display, 1), QStringLiteral("制約名称　　dbo.FK_ABC_M\r\n"
                                                  "制約種類　　外部参照制約\r\n"
                                                  "テーブル　　TABLE_ABC\r\n"
                                                  "カラム　　　C, B"));
        QCOMPARE(title(display, 1), QStringLiteral("制約の詳細"));
        shoot(text(display, 1), title(display, 1), QStringLiteral("constraint_information"));
        select(screen, "dbo.PK_M", 1);
        trigger(screen, "mnuTableExe0");
        QVERIFY(text(display, 2).contains(QStringLiteral("制約種類　　プリイマリーキー制約\r\n")));
        QVERIFY(text(display, 2).endsWith(QStringLiteral("カラム　　　X, Y")));

        // Another owner's constraint is looked up under that owner.
        showKind(screen, kConstraint, QStringLiteral("kanri"));
        select(screen, "kanri.PK_メモ", 1);
        trigger(screen, "mnuTableExe0");
        QVERIFY2(text(display, 3).endsWith(QStringLiteral("カラム　　　id")), qPrintable(text(display, 3)));
        QVERIFY(dialogs->messageTexts().isEmpty());
    }

    // The table text is rebuilt with bracket-quoted names and the foreign key in key order. Views
    // and modules come from their stored source: views end with CR LF and a semicolon, and modules
    // end with CR LF and carry a title. A heap in the index list has no CREATE INDEX, so it shows
    // only the heap message and opens no display.
    void create_texts_by_kind() {
        ScriptedDialogsGuard dialogs;
        FakeScreen display(kScreenDisplay);
        openSession();
        run(QStringLiteral("CREATE VIEW dbo.V_C AS SELECT A FROM dbo.TABLE_ABC"));
        run(QStringLiteral("CREATE PROCEDURE dbo.P_C AS SELECT 1"));
        run(QStringLiteral("CREATE FUNCTION dbo.F_C (@a int) RETURNS int AS BEGIN RETURN @a END"));
        run(QStringLiteral("CREATE TRIGGER dbo.TR_C ON dbo.abc2 FOR INSERT AS SELECT 1"));
        frmMain screen;
        select(screen, "dbo.TABLE_ABC");
        trigger(screen, "mnuTableExe4");
        QVERIFY2(text(display, 0).startsWith(QStringLiteral("CREATE TABLE [dbo].[TABLE_ABC]\r\n([A] int NOT NULL,")),
                 qPrintable(text(display, 0)));
        QVERIFY(text(display, 0)
                    .contains(QStringLiteral("CONSTRAINT [FK_ABC_M] FOREIGN KEY ([C], [B]) REFERENCES [M]([X], [Y])")));
        QCOMPARE(title(display, 0), QString());
        // The table command leaves gblnIsTable set, and the view command below clears it.
        QVERIFY(gblnIsTable);

        showKind(screen, kView);
        select(screen, "dbo.V_C");
        trigger(screen, "mnuTableExe4");
        QVERIFY(text(display, 1).startsWith(QStringLiteral("CREATE VIEW dbo.V_C AS SELECT A FROM dbo.TABLE_ABC")));
        QVERIFY(text(display, 1).endsWith(QStringLiteral("\r\n;")));
        QCOMPARE(title(display, 1), QString());
        QVERIFY(!gblnIsTable);

        showKind(screen, kIndex);
        select(screen, "dbo.UX_ABC");
        trigger(screen, "mnuTableExe4");
        QCOMPARE(text(display, 2),
                 QStringLiteral("CREATE UNIQUE INDEX [UX_ABC]\r\nON [dbo].[TABLE_ABC]([C] ASC, [B] ASC);"));
        QCOMPARE(title(display, 2), QString());
        // A heap (its sysindexes row is named after the table) has no index to create.
        select(screen, "dbo.abc2");
        trigger(screen, "mnuTableExe4");
        QCOMPARE(display.requests.size(), size_t(3));
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("dbo.abc2") + kHeapMessage});
        QCOMPARE(dialogs->calls()[0].icon, MsgIcon::Information);

        const struct {
            int kind;
            const char* item;
            const char* source;
            const char* title;
        } modules[] = {
            {kProcedure, "dbo.P_C", "CREATE PROCEDURE dbo.P_C AS SELECT 1\r\n", "プロシージャ作成用SQL"},
            {kFunction, "dbo.F_C", "CREATE FUNCTION dbo.F_C (@a int) RETURNS int AS BEGIN RETURN @a END\r\n",
             "ファンクション作成用SQL"},
            {kTrigger, "dbo.TR_C", "CREATE TRIGGER dbo.TR_C ON dbo.abc2 FOR INSERT AS SELECT 1\r\n",
             "トリガー作成用SQL"},
        };
        // Display requests 0 to 2 were the table, the view and the index.
        size_t i = 3;
        for (const auto& m : modules) {
            showKind(screen, m.kind);
            select(screen, QString::fromUtf8(m.item));
            trigger(screen, "mnuTableExe4");
            QCOMPARE(text(display, i), QString::fromUtf8(m.source));
            QCOMPARE(title(display, i), QString::fromUtf8(m.title));
            ++i;
        }
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("dbo.abc2") + kHeapMessage});  // the heap's only
        for (const char* drop :
             {"DROP VIEW dbo.V_C", "DROP PROCEDURE dbo.P_C", "DROP FUNCTION dbo.F_C", "DROP TRIGGER dbo.TR_C"})
            run(QString::fromLatin1(drop));
    }

    // Starts a separate session on msdb at compatibility level 100. The CREATE TABLE text must
    // still carry the foreign key with ON DELETE CASCADE and the closing parenthesis.
    void create_table_text_keeps_its_foreign_key_on_a_server_that_refuses_the_old_join() {
        ScriptedDialogsGuard dialogs;
        FakeScreen display(kScreenDisplay);
        StandinOptions options;
        options.compatLevel = 100;
        QtStandinSession modern;
        QVERIFY2(modern.start(QStringLiteral("msdb"), options), qPrintable(modern.errorText()));
        gblnTrace = false;
        // run goes through gcnDB, which is now this session's connection.
        run(QStringLiteral("CREATE TABLE dbo.M (X int NOT NULL, Y int NOT NULL, CONSTRAINT PK_M PRIMARY KEY (X, Y))"));
        run(
            QStringLiteral("CREATE TABLE dbo.D (A int NOT NULL, B int NULL, C int NULL,"
                           " CONSTRAINT FK_D_M FOREIGN KEY (C, B) REFERENCES dbo.M (X, Y) ON DELETE CASCADE)"));
        frmMain screen;
        select(screen, "dbo.D");
        trigger(screen, "mnuTableExe4");
        QVERIFY2(text(display, 0)
                     .contains(QStringLiteral(
                         "CONSTRAINT [FK_D_M] FOREIGN KEY ([C], [B]) REFERENCES [M]([X], [Y]) ON DELETE CASCADE);")),
                 qPrintable(text(display, 0)));
        QVERIFY(dialogs->messageTexts().isEmpty());
        // Releases the global connection before the local session goes out of scope.
        gcnDB.reset();
    }

    // With no data search registered, opening a table reports that the screen is not available and
    // the main screen stays. With the fake, Return opens it for the table with the main screen
    // hidden, the model at -1 and isTable true. A double-click on a view sends isTable false.
    void open_hands_tables_and_views_to_the_data_search_and_hides_the_main_screen() {
        ScriptedDialogsGuard dialogs;
        openSession();
        run(QStringLiteral("CREATE VIEW dbo.V_ABC AS SELECT A FROM dbo.TABLE_ABC"));
        frmMain screen;
        screen.show();
        select(screen, "dbo.TABLE_ABC");
        trigger(screen, "mnuTableExe0");
        QCOMPARE(dialogs->messageTexts(), QStringList{"この画面はまだ利用できません。"});
        QVERIFY(screen.isVisible());
        {
            FakeScreen search(kScreenMasterA);
            QTest::keyClick(screen.listView()->view(), Qt::Key_Return);
            QCOMPARE(search.requests.size(), size_t(1));
            QVERIFY((search.requests[0].object == ObjectName{"dbo", "TABLE_ABC"}));
            QVERIFY(search.requests[0].isTable);
            QCOMPARE(search.requests[0].parent, &screen);
            // -1: the model is not read before this screen opens, unlike the screens in the next
            // test.
            QCOMPARE(search.columnMax[0], -1);
            QVERIFY(search.isTable[0]);
            QVERIFY(!search.parentVisible[0]);
            QVERIFY(screen.isEnabled());
            screen.show();
            showKind(screen, kView);
            select(screen, "dbo.V_ABC");
            const QRect cell = screen.listView()->view()->visualRect(screen.listView()->view()->currentIndex());
            QTest::mouseDClick(screen.listView()->view()->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(search.requests.size(), size_t(2));
            QVERIFY((search.requests[1].object == ObjectName{"dbo", "V_ABC"}));
            QVERIFY(!search.requests[1].isTable);
            QVERIFY(!search.isTable[1]);
        }
        run(QStringLiteral("DROP VIEW dbo.V_ABC"));
    }

    // Description, output and import get TABLE_ABC with the main screen still visible and the
    // model read, 2 for its three columns. Alter, clone, new table and the console hide the main
    // screen, while the batch output leaves it visible. A screen that is not registered reports
    // that it is not available.
    void the_other_screens_get_the_selected_object() {
        ScriptedDialogsGuard dialogs;
        FakeScreen desc(kScreenDesc);
        FakeScreen output(kScreenOutputA);
        FakeScreen import(kScreenImport);
        FakeScreen alter(kScreenAlter);
        FakeScreen create(kScreenCreateTBL);
        FakeScreen batch(kScreenOutputZ);
        FakeScreen console(kScreenExeSQL);
        openSession();
        frmMain screen;
        screen.show();
        select(screen, "dbo.TABLE_ABC");
        find<QPushButton>(screen, "cmdTableOther0")->click();
        find<QPushButton>(screen, "cmdTableOther1")->click();
        find<QPushButton>(screen, "cmdTableOther2")->click();
        // object points to the member that holds the table in that request type.
        const auto check = [](const auto& fake, auto object) {
            QCOMPARE(fake.requests.size(), size_t(1));
            QVERIFY((fake.requests[0].*object == ObjectName{"dbo", "TABLE_ABC"}));
            QVERIFY(fake.parentVisible[0]);
            QCOMPARE(fake.columnMax[0], 2);  // the model was read for it
            QVERIFY(fake.isTable[0]);
        };
        check(desc, &DescRequest::object);
        check(output, &OutputRequest::object);
        check(import, &ImportRequest::table);
        QCOMPARE(output.requests[0].where, QString());

        find<QPushButton>(screen, "cmdTableExe3")->click();
        QVERIFY((alter.requests[0].table == ObjectName{"dbo", "TABLE_ABC"}));
        QVERIFY(!alter.parentVisible[0]);
        screen.show();
        find<QPushButton>(screen, "cmdTableClone")->click();
        // Clone and the new-table command share the create screen, told apart by clone.
        QVERIFY(create.requests[0].clone);
        QCOMPARE(create.columnMax[0], 2);
        QVERIFY(!create.parentVisible[0]);
        screen.show();
        find<QPushButton>(screen, "cmdSubForm0")->click();
        QVERIFY(!create.requests[1].clone);
        QVERIFY(!create.parentVisible[1]);
        screen.show();
        trigger(screen, "mnuFileSubForm4");
        QVERIFY(batch.parentVisible[0]);
        trigger(screen, "mnuFileSubForm5");
        QVERIFY(!console.parentVisible[0]);
        screen.show();
        // A screen that is not there yet leaves the main screen in place.
        find<QPushButton>(screen, "cmdSubForm6")->click();
        QVERIFY(screen.isVisible());
        QCOMPARE(dialogs->messageTexts(), QStringList{"この画面はまだ利用できません。"});
    }

    // A view reaches the description screen with a model of 0 and isTable false, and its source is
    // stored in gstrViewSource; the import command is disabled.
    void views_get_the_column_screens_but_not_the_import() {
        ScriptedDialogsGuard dialogs;
        FakeScreen desc(kScreenDesc);
        openSession();
        run(QStringLiteral("CREATE VIEW dbo.V_D AS SELECT A FROM dbo.TABLE_ABC"));
        frmMain screen;
        showKind(screen, kView);
        select(screen, "dbo.V_D");
        trigger(screen, "mnuTableOther0");
        QCOMPARE(desc.columnMax[0], 0);
        QVERIFY(!desc.isTable[0]);
        QVERIFY(gstrViewSource.startsWith(QStringLiteral("CREATE VIEW dbo.V_D")));
        QVERIFY(!find<QAction>(screen, "mnuTableOther2")->isEnabled());
        run(QStringLiteral("DROP VIEW dbo.V_D"));
    }

    // Emitting objectCreated by hand is enough for the screen to add the new table to its list.
    void the_list_follows_objects_the_session_says_were_created() {
        ScriptedDialogsGuard dialogs;
        openSession();
        frmMain screen;
        run(QStringLiteral("CREATE TABLE dbo.NEW1 (a int NULL)"));
        emit sessionEvents().objectCreated(kTable, QStringLiteral("dbo.NEW1"));
        QVERIFY(column(screen, 0).contains("dbo.NEW1"));
        run(QStringLiteral("DROP TABLE dbo.NEW1"));
    }
};

VELVANE_QTEST(tst_frmMain_Operations)
#include "tst_frmMain_Operations.moc"
