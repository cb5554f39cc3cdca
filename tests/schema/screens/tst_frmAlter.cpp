/*
 * Drives the frmAlter table-change screen against a server session started once for the run. Each
 * test creates its own table, loads it, and then marks columns to add or drop, drops a constraint,
 * or runs free ALTER text. It checks the list view, the constraint list, the recorded dialog
 * messages, the global column model and the day's trace file. New column lines come from a screen
 * handler registered in initTestCase, which answers each add request with the next queued entry of
 * `columnAnswers`. Tests share the table counter and run in declaration order, so each expected
 * name such as ALT2 depends on the order; the test that stops the server must stay last.
 */
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "schema/screens/frmAlter.h"
#include "services/modExeSQL_S.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The `session` member starts the server in initTestCase and ends it in cleanupTestCase, so every
// test in between talks to the same server.
class tst_frmAlter : public QObject {
    Q_OBJECT

    QtStandinSession session;
    // Tab-separated column lines: name, type, length or "precision,scale", × for NOT NULL,
    // default, and a last mark. The handler takes them front first and gives no answer once the
    // list is empty.
    QStringList columnAnswers;
    // The counter is raised before use, so the first table made is ALT1.
    int table = 0;

    // A fresh table per test, so that no test depends on another's changes.
    QString makeTable() {
        // For "dbo.ALT1", `bare` is "ALT1", which names the constraints PK_ALT1 and UQ_ALT1 and is
        // later passed to S_Load as the table name.
        const QString name = QStringLiteral("dbo.ALT%1").arg(++table);
        const QString bare = name.mid(4);
        // A separate connection creates the table before the screen reads it. ID and NAME are NOT
        // NULL, ID is the primary key and NAME is unique.
        AdoConnection setup;
        setup.Open(gstrConnect);
        setup.Execute(QStringLiteral("CREATE TABLE %1 (ID int NOT NULL CONSTRAINT PK_%2 PRIMARY KEY,"
                                     " NAME varchar(20) NOT NULL CONSTRAINT UQ_%2 UNIQUE, QTY int NULL,"
                                     " MEMO varchar(10) NULL)")
                          .arg(name, bare));
        return name;
    }
    // Text of column c in every row, top to bottom.
    static QStringList column(const clsListViewEX& lv, int c) {
        QStringList out;
        for (int r = 0; r < lv.ListItemsCount(); ++r) out << lv.ListItemsText(r, c);
        return out;
    }
    // Names sit in column 1; -1 when the name is absent.
    static int rowOf(const clsListViewEX& lv, const QString& name) { return column(lv, 1).indexOf(name); }
    // The global model, entries 0 to `gintColumnMax`, as the screen last loaded it, which can
    // differ from what the list view shows.
    static QStringList modelNames() {
        QStringList out;
        for (int i = 0; i <= gintColumnMax; ++i) out << gColumns[i].strName;
        return out;
    }
    // The trace file is read from disk as CP932. A missing file gives an empty string, so a
    // `contains` check fails instead of throwing.
    static QString trace() {
        QFile file(F_TraceFilePath(gstrPathC, QDate::currentDate()));
        return file.open(QIODevice::ReadOnly) ? fromCp932(file.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        // The handler answers only when the request carries an answer callback and a line is
        // queued. It returns true in either case.
        S_RegisterScreen(kScreenColumn, [this](const ColumnRequest& request) {
            if (request.answer && !columnAnswers.isEmpty()) request.answer(columnAnswers.takeFirst());
            return true;
        });
    }
    void cleanupTestCase() { session.end(); }

    void lists_the_columns_and_constraints_of_the_table() {
        ScriptedDialogsGuard dialogs;
        const QString name = makeTable();
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), name.mid(4)});
        const clsListViewEX& lv = *screen.listView();
        // lblOther shows the "ALTER TABLE [owner].[table] " head that the screen puts before each
        // statement.
        QCOMPARE(screen.windowTitle(), QStringLiteral("テーブル定義変更【dbo.ALT1テーブル】"));
        QCOMPARE(screen.findChild<QLabel*>("lblOther")->text(), QStringLiteral("ALTER TABLE [dbo].[ALT1] "));
        QCOMPARE(column(lv, 1), (QStringList{"ID", "NAME", "QTY", "MEMO"}));
        QCOMPARE(column(lv, 2), (QStringList{"int", "varchar", "int", "varchar"}));
        // Column 4 marks the primary key with ○, column 5 marks NOT NULL with ×, and column 7
        // marks the unique column with ○, matching the table made above.
        QCOMPARE(column(lv, 4), (QStringList{"○", "", "", ""}));
        QCOMPARE(column(lv, 5), (QStringList{"×", "×", "", ""}));
        QCOMPARE(column(lv, 7), (QStringList{"", "○", "", ""}));
        auto* constraints = screen.findChild<QListWidget*>("lstConst");
        QCOMPARE(constraints->count(), 2);
        // Each item is the kind letter, a tab, the name padded with spaces to 30 characters
        // ("PK_ALT1" is 7, plus 23), a tab, then the columns.
        QCOMPARE(constraints->item(0)->text(),
                 QStringLiteral("P\tPK_ALT1") + QString(23, ' ') + QStringLiteral("\tID"));
        QCOMPARE(constraints->item(1)->text(),
                 QStringLiteral("U\tUQ_ALT1") + QString(23, ' ') + QStringLiteral("\tNAME"));
        QVERIFY(dialogs->calls().empty());
    }

    void adds_and_drops_marked_columns_and_lists_what_the_server_holds() {
        ScriptedDialogsGuard dialogs;
        const QString name = makeTable();
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), name.mid(4)});
        clsListViewEX& lv = *screen.listView();
        // The first line adds C as varchar(20) NOT NULL with default 'x'. The second adds a
        // decimal(10,2) whose name holds a quote.
        columnAnswers = {QStringLiteral("C\tvarchar\t20\t×\t'x'\t"), QStringLiteral("O'Brien\tdecimal\t10,2\t\t\t")};
        screen.S_AddColumn();
        screen.S_AddColumn();
        // New rows go to the end, marked 追加 in column 0, before anything reaches the server.
        QCOMPARE(column(lv, 0), (QStringList{"", "", "", "", "追加", "追加"}));
        lv.LV_SetIndex(rowOf(lv, "MEMO"));
        // Two toggles on the same row clear the mark again; the third, after the check below,
        // leaves MEMO marked 削除.
        screen.S_ToggleDrop();
        screen.S_ToggleDrop();
        QCOMPARE(lv.ListItemsText(3, 0), QString());  // toggled back
        screen.S_ToggleDrop();
        screen.S_Apply();
        QCOMPARE(dialogs->messageTexts(), QStringList{"テーブルの変更が完了しました。"});
        // After a successful apply the list is read back from the server: MEMO is gone, both
        // additions are at the end and all marks are cleared.
        QCOMPARE(column(lv, 1), (QStringList{"ID", "NAME", "QTY", "C", "O'Brien"}));
        QCOMPARE(column(lv, 0), (QStringList{"", "", "", "", ""}));
        QCOMPARE(lv.ListItemsText(4, 3), QStringLiteral("10,2"));
        QCOMPARE(modelNames(), (QStringList{"ID", "NAME", "QTY", "C", "O'Brien"}));
        // C took the × mark from its answer line, so the reloaded model has it as NOT NULL.
        QVERIFY(!gColumns[3].blnNullable);
        const QString log = trace();
        QVERIFY(log.contains("ALTER TABLE [dbo].[ALT2] DROP COLUMN [MEMO]"));
        // The default is written unchanged and NOT NULL comes after it; the quoted name below
        // stays inside brackets as typed.
        QVERIFY(log.contains("ALTER TABLE [dbo].[ALT2] ADD [C] varchar(20) DEFAULT 'x' NOT NULL"));
        QVERIFY(log.contains("ALTER TABLE [dbo].[ALT2] ADD [O'Brien] decimal(10,2)"));
        QVERIFY(log.contains(QStringLiteral("テーブル定義変更画面")));
    }

    // Three refusals, one message each and nothing run. "name" clashes with NAME, so the addition
    // is refused, which leaves nothing marked for the first apply. Marking every row is then
    // refused as a whole.
    void refuses_duplicates_nothing_marked_and_dropping_every_column() {
        ScriptedDialogsGuard dialogs;
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), makeTable().mid(4)});
        clsListViewEX& lv = *screen.listView();
        columnAnswers = {QStringLiteral("name\tint\t0\t\t\t")};
        screen.S_AddColumn();
        screen.S_Apply();
        for (int r = 0; r < lv.ListItemsCount(); ++r) {
            lv.LV_SetIndex(r);
            screen.S_ToggleDrop();
        }
        screen.S_Apply();
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{"既に同名のカラムが設定されています！", "追加・または削除するカラムがありません！",
                              "全カラムを削除することはできません！"}));
    }

    // QTY is marked before MEMO, yet MEMO's drop is tried first. Its failure stops the remaining
    // drops, leaving QTY marked and unrun, while NEWCOL is still added.
    void a_failing_drop_stops_the_drops_but_the_additions_still_run() {
        ScriptedDialogsGuard dialogs;
        const QString name = makeTable();
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), name.mid(4)});
        clsListViewEX& lv = *screen.listView();
        lv.LV_SetIndex(rowOf(lv, "QTY"));
        screen.S_ToggleDrop();
        lv.LV_SetIndex(rowOf(lv, "MEMO"));
        screen.S_ToggleDrop();
        columnAnswers = {QStringLiteral("NEWCOL\tint\t0\t\t\t")};
        screen.S_AddColumn();
        AdoConnection other;  // MEMO goes away behind the screen's back
        other.Open(gstrConnect);
        other.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN MEMO").arg(name));
        screen.S_Apply();
        QCOMPARE(dialogs->messageTexts().size(), 1);  // the executor's error box, and no completion notice
        QVERIFY(dialogs->messageTexts().at(0).contains("ALTER TABLE [dbo].[ALT4] DROP COLUMN [MEMO]"));
        // The list is reloaded even after the failure, so it shows the server's columns with QTY's
        // mark kept.
        QCOMPARE(column(lv, 1), (QStringList{"ID", "NAME", "QTY", "NEWCOL"}));
        QCOMPARE(column(lv, 0), (QStringList{"", "", "削除", ""}));  // QTY never ran
        QVERIFY(trace().contains("DROP COLUMN [MEMO]"));
    }

    // The first press has no constraint selected and is refused. The second is answered No and
    // changes nothing. The third, answered Yes, drops UQ_ALT5.
    void drops_the_selected_constraint_after_asking() {
        ScriptedDialogsGuard dialogs;
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), makeTable().mid(4)});
        auto* constraints = screen.findChild<QListWidget*>("lstConst");
        screen.S_DropConstraint();
        constraints->setCurrentRow(1);
        dialogs->answerMessage(MsgResult::No);
        screen.S_DropConstraint();
        QCOMPARE(constraints->count(), 2);
        dialogs->answerMessage(MsgResult::Yes);
        screen.S_DropConstraint();
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{"制約を選択して下さい！", "一旦削除すると元には戻せません。\r\nそれでも実行しますか？",
                              "一旦削除すると元には戻せません。\r\nそれでも実行しますか？", "制約を削除しました。"}));
        QCOMPARE(constraints->count(), 1);
        // After the drop the reload shows no unique mark in column 7.
        QCOMPARE(column(*screen.listView(), 7), (QStringList{"", "", "", ""}));
        QVERIFY(trace().contains("ALTER TABLE [dbo].[ALT5] DROP CONSTRAINT [UQ_ALT5]"));
    }

    // Empty text and text of only blank lines are both refused with the same message. The accepted
    // statement runs after the table head, and the constraint list is read again afterwards.
    void runs_a_free_statement_after_the_table_head() {
        ScriptedDialogsGuard dialogs;
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), makeTable().mid(4)});
        screen.S_ExecuteFree();
        auto* sql = screen.findChild<QPlainTextEdit*>("txtSQL");
        sql->setPlainText(QStringLiteral("\n  \n"));
        screen.S_ExecuteFree();
        sql->clear();
        // Template 3 fills the box with a CHECK-constraint pattern ending in a newline.
        screen.S_Paste(3);
        QCOMPARE(sql->toPlainText(), QStringLiteral("ADD CONSTRAINT CK_制約名称 CHECK (カラム名 > 0)\n"));
        sql->setPlainText(QStringLiteral("ADD CONSTRAINT UQ_ALT6_QTY UNIQUE (QTY)"));
        screen.S_ExecuteFree();
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{"SQL文が入力されていません！", "SQL文が入力されていません！", "SQL文を実行しました。"}));
        QVERIFY(trace().contains("ALTER TABLE [dbo].[ALT6] ADD CONSTRAINT UQ_ALT6_QTY UNIQUE (QTY)"));
        QCOMPARE(screen.findChild<QListWidget*>("lstConst")->count(), 3);
    }

    void esc_presses_the_exit_button() {
        ScriptedDialogsGuard dialogs;
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), makeTable().mid(4)});
        screen.show();
        // The window must be exposed before it can receive the key press.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    // Last: the server goes away and comes back.
    void with_the_server_gone_one_box_tells_it_and_the_known_columns_stay() {
        ScriptedDialogsGuard dialogs;
        const QString name = makeTable();
        frmAlter screen;
        screen.S_Load({QStringLiteral("dbo"), name.mid(4)});
        clsListViewEX& lv = *screen.listView();
        auto* constraints = screen.findChild<QListWidget*>("lstConst");
        lv.LV_SetIndex(rowOf(lv, "MEMO"));
        screen.S_ToggleDrop();
        columnAnswers = {QStringLiteral("NEWCOL\tint\t0\t\t\t")};
        screen.S_AddColumn();

        // From here the server is unreachable until the restart below.
        session.server().stop();
        screen.S_Apply();
        QCOMPARE(dialogs->messageTexts().size(), 1);  // the drop's failure; the addition and the reload say nothing
        QVERIFY(dialogs->messageTexts().at(0).contains("DROP COLUMN [MEMO]"));
        QVERIFY(dialogs->messageTexts().at(0).contains(QStringLiteral("接続し直そうとしましたが")));
        // The list keeps its local rows and marks, MEMO and NEWCOL included, because no reload
        // succeeded.
        QCOMPARE(column(lv, 1), (QStringList{"ID", "NAME", "QTY", "MEMO", "NEWCOL"}));
        QCOMPARE(column(lv, 0), (QStringList{"", "", "", "削除", "追加"}));
        QCOMPARE(column(lv, 4), (QStringList{"○", "", "", "", ""}));
        QCOMPARE(constraints->count(), 2);
        // The model still holds the last successful load, so NEWCOL is absent even though the list
        // shows it.
        QCOMPARE(modelNames(), (QStringList{"ID", "NAME", "QTY", "MEMO"}));

        // A constraint drop and a free statement: one box each.
        constraints->setCurrentRow(1);
        // The Yes answers the drop question, which counts as the first of the three new messages.
        dialogs->answerMessage(MsgResult::Yes);
        screen.S_DropConstraint();
        screen.findChild<QPlainTextEdit*>("txtSQL")->setPlainText(QStringLiteral("ADD X int"));
        screen.S_ExecuteFree();
        QCOMPARE(dialogs->messageTexts().size(), 4);  // the question, then one failure per press
        QVERIFY(dialogs->messageTexts().at(2).contains("DROP CONSTRAINT"));
        QVERIFY(dialogs->messageTexts().at(3).contains("ADD X int"));
        QCOMPARE(column(lv, 1), (QStringList{"ID", "NAME", "QTY", "MEMO", "NEWCOL"}));
        QCOMPARE(constraints->count(), 2);

        // Opening the screen meanwhile: one box for the whole read.
        {
            // Loading a second screen while the server is down adds a single box for its whole
            // read, and the screen is destroyed at the end of the block.
            frmAlter other;
            other.S_Load({QStringLiteral("dbo"), name.mid(4)});
        }
        QCOMPARE(dialogs->messageTexts().size(), 5);

        // Back again: the same press runs what is still marked.
        QVERIFY2(session.server().restart(), qPrintable(session.server().errorText()));
        // The marks survived, so this press drops MEMO and adds NEWCOL, then reloads and clears
        // the marks.
        screen.S_Apply();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("テーブルの変更が完了しました。"));
        QCOMPARE(column(lv, 1), (QStringList{"ID", "NAME", "QTY", "NEWCOL"}));
        QCOMPARE(column(lv, 0), (QStringList{"", "", "", ""}));
    }
};

VELVANE_QTEST(tst_frmAlter)
#include "tst_frmAlter.moc"
