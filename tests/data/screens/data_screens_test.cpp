// The data search screen and the record editor against the stand-in, through
// the real driver, with every dialog answered by script.
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "controls/clsListViewEX.h"
#include "controls/clsStatusBar.h"
#include "data/screens/frmMasterA.h"
#include "data/screens/frmMasterB.h"
#include "data/screens/modDataScreens.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinFaults.h"
#include "support/StandinSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The control of one column's row in the record editor, by its object name.
template <class T>
T* row(const QWidget* editor, const char* kind, int column) {
    // Builds the name from kind and column number, so ("chkNull", 3) looks for "chkNull3"; it
    // returns null when there is no such child.
    return editor->findChild<T*>(QString::fromLatin1(kind) + QString::number(column));
}

// T1 has a BORDER column and a NAME holding "ORDER BY x" for the keyword tests. NK has no key and
// two identical rows. The [../../x] table is for the path test, and ID1 has an identity key. D
// holds the digits 0 to 9, so the four-way cross join fills CNT with a*1000 + b*100 + c*10 + e +
// 1, the numbers 1 to 10000. X holds extreme values, and XN is a keyless copy of X's row.
const QStringList kSchema{
    "CREATE TABLE dbo.T1 (ID int NOT NULL PRIMARY KEY, NAME varchar(40) NULL, UPD datetime NULL, BORDER int NULL)",
    "INSERT INTO dbo.T1 VALUES (1, 'one', '2009/11/04 09:05:00', 5)",
    "INSERT INTO dbo.T1 VALUES (2, 'ORDER BY x', NULL, 6)",
    "INSERT INTO dbo.T1 VALUES (3, 'three', NULL, 5)",
    "CREATE TABLE dbo.NK (A int NULL, B varchar(10) NULL)",
    "CREATE TABLE dbo.[../../x] (ID int NOT NULL PRIMARY KEY)",
    "INSERT INTO dbo.NK VALUES (1, 'x')",
    "INSERT INTO dbo.NK VALUES (1, 'x')",
    "INSERT INTO dbo.NK VALUES (2, NULL)",
    "CREATE TABLE dbo.ID1 (SEQ int IDENTITY(1,1) NOT NULL PRIMARY KEY, NAME varchar(20) NOT NULL)",
    "INSERT INTO dbo.ID1 (NAME) VALUES ('first')",
    "CREATE TABLE dbo.M (ID int NOT NULL PRIMARY KEY, AMT money NULL, DEC decimal(38,10) NULL, BIG bigint NULL)",
    "CREATE TABLE dbo.D (d int NOT NULL)",
    "INSERT INTO dbo.D VALUES (0)",
    "INSERT INTO dbo.D VALUES (1)",
    "INSERT INTO dbo.D VALUES (2)",
    "INSERT INTO dbo.D VALUES (3)",
    "INSERT INTO dbo.D VALUES (4)",
    "INSERT INTO dbo.D VALUES (5)",
    "INSERT INTO dbo.D VALUES (6)",
    "INSERT INTO dbo.D VALUES (7)",
    "INSERT INTO dbo.D VALUES (8)",
    "INSERT INTO dbo.D VALUES (9)",
    "CREATE TABLE dbo.CNT (N int NOT NULL PRIMARY KEY)",
    "INSERT INTO dbo.CNT SELECT a.d * 1000 + b.d * 100 + c.d * 10 + e.d + 1 FROM dbo.D a, dbo.D b, dbo.D c, dbo.D e",
    "CREATE TABLE dbo.X (ID int NOT NULL PRIMARY KEY, F float NULL, M money NULL, D decimal(38,10) NULL, "
    "M2 money NULL, D2 decimal(38,10) NULL, F2 float NULL, DT datetime NULL, NV nvarchar(200) NULL, "
    "KO nvarchar(20) NULL)",
    "INSERT INTO dbo.X VALUES (1, 1.7976931348623157E+308, -922337203685477.5808, "
    "-9999999999999999999999999999.9999999999, 0.0001, 0.0000000001, 0.1, '2024-01-05 09:30:00.997', N'" +
        QString(101, QChar(0x3042)) + "', N'한국어')",
    // The same values in a table without a key: every column identifies the row.
    "CREATE TABLE dbo.XN (F float NULL, M money NULL, D decimal(38,10) NULL, M2 money NULL, D2 decimal(38,10) NULL, "
    "F2 float NULL, DT datetime NULL, NV nvarchar(200) NULL, KO nvarchar(20) NULL)",
    "INSERT INTO dbo.XN SELECT F, M, D, M2, D2, F2, DT, NV, KO FROM dbo.X WHERE ID = 1",
};

// The X and XN columns compared after each copy or update, ID left out.
const QString kExtremeColumns = QStringLiteral("F, M, D, M2, D2, F2, DT, NV, KO");

class DataScreens : public StandinSessionFixture {
protected:
    // Runs once for the whole suite, so the schema and the registered screens are shared. Any test
    // that changes rows restores them.
    static void SetUpTestSuite() {
        StandinOptions options;
        options.faults = true;  // armed only by the tests that ask for a fault
        startWith(kSchema, options);
        S_RegisterDataScreens();
    }

    // Stops when the base setup already failed, so the globals below are not set for a test that
    // will not run. The server-and-database name becomes the folder of the WHERE files, which live
    // under this test's temporary directory. The option globals are reset because tests such as
    // the comma-display one change them.
    void SetUp() override {
        StandinSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        gstrServerDB = QStringLiteral("127.0.0.1.msdb");
        gstrPathD = folder_.path() + QLatin1Char('/');
        gblnNoMsg = false;
        gblnComma = false;
        gblnSavePos = false;
        gblnTrace = false;
    }
    // Every search screen still open is deleted before the session closes. They are collected as
    // QPointers first, so one already destroyed while deleting another reads null, and deleting
    // null does nothing.
    void TearDown() override {
        QList<QPointer<frmMasterA>> screens;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMasterA*>(w)) screens << f;
        for (const auto& f : screens) delete f.data();
        StandinSessionFixture::TearDown();
    }

    // Returns the first visible search screen after F_OpenScreen. A failed open only records a
    // failure and returns null, which callers assert on.
    frmMasterA* open(const ObjectName& table) {
        EXPECT_TRUE(F_OpenScreen(kScreenMasterA, {.object = table, .isTable = true}));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMasterA*>(w); f && f->isVisible()) return f;
        return nullptr;
    }

    // The record editor lives as a child of its search screen.
    static frmMasterB* editor(frmMasterA* search) { return search->findChild<frmMasterB*>(); }

    static QString scalar(const QString& sql) {
        auto rs = query(sql);
        return rs->IsEOF() ? QStringLiteral("<none>") : rs->Value(0).toString();
    }

    static int listed(frmMasterA* f) { return f->listView()->ListItemsCount(); }

    // The two rows, read by a connection of their own, hold the same values.
    static void expectSameValues(const QString& sqlA, const QString& sqlB) {
        auto a = query(sqlA);
        auto b = query(sqlB);
        ASSERT_FALSE(a->IsEOF());
        ASSERT_FALSE(b->IsEOF());
        ASSERT_EQ(a->FieldCount(), b->FieldCount());
        for (int c = 0; c < a->FieldCount(); ++c)
            EXPECT_EQ(b->Value(c), a->Value(c)) << a->Field(c).Name().toStdString();
    }

    // The first label of the editor's status bar, or empty when it has none.
    static QString statusText(frmMasterB* b) {
        const QList<QLabel*> labels = b->statusBar()->bar()->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }

    // Created for each test, so WHERE files never carry over between tests.
    QTemporaryDir folder_;
};

}  // namespace

// lblSelect shows the one-line form of the query. Of the two BORDER = 5 rows, "one" and "three",
// ordering by NAME descending lists "three" first, and the counter reads "1 / 2". A NAME value
// containing ORDER BY keeps the key order, and its empty UPD shows as NULL. A search finding
// nothing shows the no-data message and disables the update button.
TEST_F(DataScreens, where_text_is_split_only_at_an_order_by_keyword) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    EXPECT_EQ(find<QLabel>(f, "lblSelect")->text(), "SELECT * FROM [dbo].[T1]");

    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("BORDER = 5\r\norder by NAME desc"));
    f->S_Search();
    EXPECT_EQ(f->F_ListQuery(), "SELECT *\r\n  FROM [dbo].[T1]\r\n WHERE BORDER = 5\r\n\r\norder by NAME desc");
    EXPECT_EQ(f->F_CountQuery(), "SELECT COUNT(*)\r\n  FROM [dbo].[T1]\r\n WHERE BORDER = 5\r\n");
    ASSERT_EQ(listed(f), 2);
    EXPECT_EQ(f->listView()->ListItemsText(0, 1), "three");
    EXPECT_EQ(find<QLabel>(f, "lblDisp")->text(), "1 / 2");

    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("NAME = 'ORDER BY x'"));
    f->S_Search();
    EXPECT_EQ(f->F_ListQuery(), "SELECT *\r\n  FROM [dbo].[T1]\r\n WHERE NAME = 'ORDER BY x'\r\n ORDER BY [ID]");
    ASSERT_EQ(listed(f), 1);
    EXPECT_EQ(f->listView()->ListItemsText(0, 2), "NULL");
    EXPECT_TRUE(find<QPushButton>(f, "cmdMode2")->isEnabled());

    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 99"));
    f->S_Search();
    EXPECT_EQ(dialogs->messageTexts().value(0), QStringLiteral("データがありませんでした。"));
    EXPECT_FALSE(find<QPushButton>(f, "cmdMode2")->isEnabled());
    // Fails only when some dialog went unscripted and more than one dialog appeared.
    EXPECT_FALSE(dialogs->anyUnscripted() && dialogs->calls().size() > 1);
}

// CNT holds 1 to 10000. N <= 999 asks nothing. N <= 1000 asks the first question, and answering No
// lists nothing. An empty condition asks the second question, so its text is at index 1. Answering
// Yes lists 9999 rows, the last at index 9998 showing N = 9999, and F_MoreRows says rows were left
// out.
TEST_F(DataScreens, row_count_questions_and_the_list_limit) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("CNT")});
    ASSERT_TRUE(f);
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("N <= 999"));
    f->S_Search();
    EXPECT_TRUE(dialogs->messageTexts().isEmpty());
    EXPECT_EQ(listed(f), 999);

    dialogs->answerMessage(MsgResult::No);
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("N <= 1000"));
    f->S_Search();
    EXPECT_TRUE(dialogs->messageTexts().value(0).startsWith(QStringLiteral("データ件数が1,000件を超えています！")));
    EXPECT_EQ(listed(f), 0);

    dialogs->answerMessage(MsgResult::Yes);
    find<QPlainTextEdit>(f, "txtSQL")->clear();
    f->S_Search();
    EXPECT_TRUE(dialogs->messageTexts().value(1).startsWith(QStringLiteral("データ件数が10,000件を超えています！")));
    EXPECT_EQ(listed(f), 9999);
    EXPECT_TRUE(f->F_MoreRows());
    EXPECT_EQ(f->listView()->ListItemsText(9998, 0), "9999");
    EXPECT_TRUE(find<QLabel>(f, "lblDisp")->text().startsWith(QStringLiteral("1 / 9999 (")));
}

// Mode 0 opens the editor empty for a new row and hides the search screen. Clicking chkNull3 sends
// NULL for BORDER. The apostrophes in the name are doubled, so the whole text is stored as one
// NAME value. After the insert the list is searched again: four rows, with the new one selected as
// "4 / 4".
TEST_F(DataScreens, insert_update_and_delete_through_the_editor) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    f->S_Search();
    frmMasterB* b = editor(f);
    ASSERT_TRUE(b);

    f->S_OpenEditor(0);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->windowTitle(), QStringLiteral("dbo.T1 テーブル ： データ編集画面 【新規登録モード】"));
    find<QLineEdit>(b, "txtField0")->setText("10");
    find<QLineEdit>(b, "txtField1")->setText("O'Brien');DROP TABLE dbo.T1--");
    find<QLineEdit>(b, "txtField2")->setText("2009/11/4 9:05");
    find<QPushButton>(b, "chkNull3")->click();
    b->S_Execute();
    EXPECT_EQ(b->F_LastStatement(),
              "INSERT INTO [dbo].[T1] VALUES(10, 'O''Brien'');DROP TABLE dbo.T1--', '2009/11/04 9:05:00', NULL)");
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.T1 WHERE ID = 10 AND BORDER IS NULL"), "O'Brien');DROP TABLE dbo.T1--");
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(listed(f), 4);
    EXPECT_EQ(f->listView()->ListItemsText(3, 3), "NULL");
    EXPECT_EQ(find<QLabel>(f, "lblDisp")->text(), "4 / 4");

    // Mode 2 reads the selected row by its key, so the key field is disabled. The date is shown
    // with a two-digit hour. Executing with nothing changed gives the no-change message instead of
    // a statement, and after the edit only NAME is SET.
    f->listView()->LV_SetIndex(0);
    f->S_OpenEditor(2);
    EXPECT_EQ(b->F_RecordQuery(), "SELECT *\r\n  FROM [dbo].[T1]\r\n WHERE [ID] = 1");
    EXPECT_FALSE(find<QLineEdit>(b, "txtField0")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(b, "txtField2")->text(), "2009/11/04 09:05:00");
    b->S_Execute();
    EXPECT_EQ(dialogs->messageTexts().last(), QStringLiteral("変更された箇所がありません！"));
    find<QLineEdit>(b, "txtField1")->setText("uno");
    b->S_Execute();
    EXPECT_EQ(b->F_LastStatement(), "UPDATE [dbo].[T1]\r\n   SET [NAME] = 'uno'\r\n WHERE [ID] = 1");
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.T1 WHERE ID = 1"), "uno");
    EXPECT_EQ(f->listView()->ListItemsText(0, 1), "uno");

    // Mode 3 shows the row read-only. The delete is by key, and the list refreshes to 3 rows.
    f->listView()->LV_SetIndex(3);
    f->S_OpenEditor(3);
    EXPECT_FALSE(find<QLineEdit>(b, "txtField1")->isEnabled());
    b->S_Execute();
    EXPECT_EQ(b->F_LastStatement(), "DELETE FROM [dbo].[T1]\r\n WHERE [ID] = 10");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.T1 WHERE ID = 10"), "0");
    EXPECT_EQ(listed(f), 3);
    EXPECT_EQ(find<QLabel>(f, "lblDisp")->text(), "3 / 3");
    const QStringList texts = dialogs->messageTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("新規登録完了")));
    EXPECT_TRUE(texts.contains(QStringLiteral("修正登録完了")));
    EXPECT_TRUE(texts.contains(QStringLiteral("削除完了")));
    // Restores row 1 for the tests that read "one".
    gcnDB->Execute(QStringLiteral("UPDATE dbo.T1 SET NAME = 'one' WHERE ID = 1"));
}

// The row is deleted by another statement after the editor read it, so the update finds nothing.
// The warning mentions other users, the editor stays open, no completion message appears, and the
// list keeps the old name.
TEST_F(DataScreens, an_update_of_a_row_deleted_meanwhile_warns_and_leaves_the_list) {
    ScriptedDialogsGuard dialogs;
    gcnDB->Execute(QStringLiteral("INSERT INTO dbo.T1 VALUES (20, 'gone', NULL, NULL)"));
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 20"));
    f->S_Search();
    f->S_OpenEditor(2);
    frmMasterB* b = editor(f);
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.T1 WHERE ID = 20"));
    find<QLineEdit>(b, "txtField1")->setText("back");
    b->S_Execute();
    EXPECT_TRUE(dialogs->messageTexts().last().contains(QStringLiteral("他のユーザー")));
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(f->listView()->ListItemsText(0, 1), "gone");
    EXPECT_FALSE(dialogs->messageTexts().contains(QStringLiteral("修正登録完了")));
}

// NK has no key, so update and delete match on every column. A second identical row added after
// the editor read the first makes the statement hit 2 rows. The screen rolls back, warns with the
// count, and ends with the no-data-changed line for the mode, and both rows remain.
TEST_F(DataScreens, an_update_or_delete_that_matches_two_rows_is_rolled_back_and_says_so) {
    ScriptedDialogsGuard dialogs;
    const QString twins = QStringLiteral("SELECT COUNT(*) FROM dbo.NK WHERE A = 7 AND B = 'twin'");
    const QString twin = QStringLiteral("INSERT INTO dbo.NK VALUES (7, 'twin')");
    gcnDB->Execute(twin);
    frmMasterA* f = open(ObjectName{"dbo", "NK"});
    ASSERT_TRUE(f);
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("A = 7"));
    f->S_Search();
    ASSERT_EQ(listed(f), 1);
    frmMasterB* b = editor(f);
    struct Case {
        int mode;
        const char* statement;
        const char* none;
    } const cases[] = {
        {2, "UPDATE [dbo].[NK]\r\n   SET [B] = 'one'\r\n WHERE [A] = 7\r\n   AND [B] = 'twin'",
         "修正されたデータはありません。"},
        {3, "DELETE FROM [dbo].[NK]\r\n WHERE [A] = 7\r\n   AND [B] = 'twin'", "削除されたデータはありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f->listView()->LV_SetIndex(0);
        f->S_OpenEditor(c.mode);
        ASSERT_TRUE(b->isVisible());
        // The same row once more, added after the editor read it.
        gcnDB->Execute(twin);
        if (c.mode == 2) find<QLineEdit>(b, "txtField1")->setText(QStringLiteral("one"));
        b->S_Execute();
        EXPECT_EQ(b->F_LastStatement(), QString::fromUtf8(c.statement));
        const QString warning = dialogs->messageTexts().last();
        EXPECT_TRUE(warning.startsWith(QStringLiteral("条件に一致するデータが 2 件ありました。")))
            << warning.toStdString();
        EXPECT_TRUE(warning.contains(QStringLiteral("ロールバック")));
        EXPECT_TRUE(warning.endsWith(QString::fromUtf8(c.none)));
        EXPECT_EQ(scalar(twins), "2");
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(listed(f), 1);
        EXPECT_EQ(f->listView()->ListItemsText(0, 1), "twin");
        // Closes the editor and leaves exactly one twin again for the next mode.
        b->S_Return();
        gcnDB->Execute(QStringLiteral("DELETE FROM dbo.NK WHERE A = 7"));
        gcnDB->Execute(twin);
    }
    EXPECT_FALSE(dialogs->messageTexts().contains(QStringLiteral("修正登録完了")));
    EXPECT_FALSE(dialogs->messageTexts().contains(QStringLiteral("削除完了")));
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.NK WHERE A = 7"));
}

// Mode 1 copies the row into a new one. The identity field is disabled and left out of VALUES, so
// the server numbers the copy. Rows with SEQ above 1 are removed afterwards.
TEST_F(DataScreens, copy_leaves_out_the_identity_column) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("ID1")});
    ASSERT_TRUE(f);
    f->S_Search();
    f->S_OpenEditor(1);
    frmMasterB* b = editor(f);
    EXPECT_FALSE(find<QLineEdit>(b, "txtField0")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(b, "txtField1")->text(), "first");
    b->S_Execute();
    EXPECT_EQ(b->F_LastStatement(), "INSERT INTO [dbo].[ID1] VALUES('first')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.ID1 WHERE NAME = 'first'"), "2");
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.ID1 WHERE SEQ > 1"));
}

// Without a key the order check box is off and disabled, and the list query has no ORDER BY. Row 0
// is one of two identical rows, so opening it is refused and the editor stays hidden. Row 2, (2,
// NULL), is read with "Is Null" and deleted with "IS NULL".
TEST_F(DataScreens, a_table_without_key_compares_every_column_and_refuses_duplicates) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("NK")});
    ASSERT_TRUE(f);
    EXPECT_FALSE(find<QCheckBox>(f, "chkOrderBy")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(f, "chkOrderBy")->isEnabled());
    f->S_Search();
    EXPECT_EQ(f->F_ListQuery(), "SELECT *\r\n  FROM [dbo].[NK]");
    ASSERT_EQ(listed(f), 3);
    frmMasterB* b = editor(f);

    f->listView()->LV_SetIndex(0);
    f->S_OpenEditor(2);
    EXPECT_TRUE(dialogs->messageTexts().last().startsWith(QStringLiteral("この条件のデータが２件以上あります。")));
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(f->isVisible());

    f->listView()->LV_SetIndex(2);
    f->S_OpenEditor(3);
    EXPECT_EQ(b->F_RecordQuery(), "SELECT *\r\n  FROM [dbo].[NK]\r\n WHERE [A] = 2\r\n   AND [B] Is Null");
    b->S_Execute();
    EXPECT_EQ(b->F_LastStatement(), "DELETE FROM [dbo].[NK]\r\n WHERE [A] = 2\r\n   AND [B] IS NULL");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.NK"), "2");
    // Puts the deleted row back for later tests.
    gcnDB->Execute(QStringLiteral("INSERT INTO dbo.NK VALUES (2, NULL)"));
}

// The WHERE file is named folder/server-and-database/schema.table.WHERE. Loading adds a trailing
// newline to the text that was saved. Copying before any search is refused. After a search the
// selected row is copied tab-separated with a closing CRLF and the date in list form.
TEST_F(DataScreens, where_files_keep_the_condition_and_copy_takes_the_row) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->F_WherePath(), folder_.path() + "/127.0.0.1.msdb/dbo.T1.WHERE");
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 1\nAND NAME = 'one'"));
    f->S_SaveWhere();
    find<QPlainTextEdit>(f, "txtSQL")->clear();
    f->S_LoadWhere();
    EXPECT_EQ(find<QPlainTextEdit>(f, "txtSQL")->toPlainText(), "ID = 1\nAND NAME = 'one'\n");
    f->S_CopyRow();
    EXPECT_EQ(dialogs->messageTexts().last(), QStringLiteral("先に検索を実行して下さい！"));
    f->S_Search();
    f->S_CopyRow();
    EXPECT_EQ(dialogs->clipboard, "1\tone\t2009/11/04 09:05:00\t5\r\n");
}

// The slashes in the server name and table name become full-width slashes, so the file lands in
// one folder inside the temporary directory and nothing appears beside it.
TEST_F(DataScreens, where_files_of_names_like_paths_stay_in_the_connection_folder) {
    ScriptedDialogsGuard dialogs;
    gstrServerDB = QStringLiteral("127.0.0.1.../y");
    frmMasterA* f = open(ObjectName{"dbo", "../../x"});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->F_WherePath(), folder_.path() + QStringLiteral("/127.0.0.1...／y/dbo...／..／x.WHERE"));
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 1"));
    f->S_SaveWhere();
    EXPECT_TRUE(QFileInfo::exists(f->F_WherePath()));
    QStringList made = QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(made, QStringList{QStringLiteral("127.0.0.1...／y")});
    EXPECT_FALSE(QFileInfo::exists(folder_.path() + QStringLiteral("/../y")));
    EXPECT_FALSE(QFileInfo::exists(folder_.path() + QStringLiteral("/../x.WHERE")));
}

// Each encoding is written with CRLF and read back with \n. Code page 932 turns the Hangul
// character into "?", and UTF-8 with BOM starts with the three-byte mark.
TEST_F(DataScreens, where_files_are_saved_and_read_back_in_each_encoding) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    const QString condition = QStringLiteral("NAME = N'東京한'");  // 한 is not in code page 932
    struct Case {
        TextEncoding::Kind kind;
        QByteArray bytes;
        QString readBack;
    } const cases[] = {
        {TextEncoding::Kind::Cp932, toCp932(QStringLiteral("NAME = N'東京?'\r\n")),
         QStringLiteral("NAME = N'東京?'\n")},
        {TextEncoding::Kind::Utf8, (condition + QStringLiteral("\r\n")).toUtf8(), condition + u'\n'},
        {TextEncoding::Kind::Utf8Bom, QByteArray("\xEF\xBB\xBF") + (condition + QStringLiteral("\r\n")).toUtf8(),
         condition + u'\n'},
    };
    for (const Case& c : cases) {
        gFileEncoding = TextEncoding(c.kind);
        find<QPlainTextEdit>(f, "txtSQL")->setPlainText(condition);
        f->S_SaveWhere();
        QFile file(f->F_WherePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes) << int(c.kind);
        find<QPlainTextEdit>(f, "txtSQL")->clear();
        f->S_LoadWhere();
        EXPECT_EQ(find<QPlainTextEdit>(f, "txtSQL")->toPlainText(), c.readBack) << int(c.kind);
    }
    // Restores the default encoding for the tests after this one.
    gFileEncoding = TextEncoding();
}

// The driver returns money and decimal as strings with every digit, and bigint as a long long, so
// the comparisons are exact.
TEST_F(DataScreens, money_decimal_and_bigint_keep_every_digit_in_the_table) {
    ScriptedDialogsGuard dialogs;
    gcnDB->Execute(
        QStringLiteral("INSERT INTO dbo.M VALUES (1, 922337203685477.5807, 1234567890123456789012345678.0123456789, "
                       "9223372036854775807)"));
    auto rs = query(QStringLiteral("SELECT AMT, DEC, BIG FROM dbo.M WHERE ID = 1"));
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->Value(0).toString(), "922337203685477.5807");
    EXPECT_EQ(rs->Value(1).toString(), "1234567890123456789012345678.0123456789");
    EXPECT_EQ(rs->Value(2).toLongLong(), 9223372036854775807LL);
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.M"));
}

// The typed values reach the INSERT with every digit, and the largest bigint is stored unchanged.
TEST_F(DataScreens, money_decimal_and_bigint_keep_every_digit_in_the_statement) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("M")});
    ASSERT_TRUE(f);
    f->S_OpenEditor(0);
    frmMasterB* b = editor(f);
    ASSERT_TRUE(b);
    find<QLineEdit>(b, "txtField0")->setText("1");
    find<QLineEdit>(b, "txtField1")->setText("922337203685477.5807");
    find<QLineEdit>(b, "txtField2")->setText("1234567890123456789012345678.0123456789");
    find<QLineEdit>(b, "txtField3")->setText("9223372036854775807");
    b->S_Execute();
    EXPECT_EQ(b->F_LastStatement(),
              "INSERT INTO [dbo].[M] VALUES(1, 922337203685477.5807, 1234567890123456789012345678.0123456789, "
              "9223372036854775807)");
    EXPECT_EQ(scalar(QStringLiteral("SELECT BIG FROM dbo.M WHERE ID = 1")), "9223372036854775807");
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.M"));
}

// Runs once in plain display and once with thousands grouping, copying row 1 to ID 2 and then ID
// 3. With grouping the money 0.0001 shows as 0, yet the copy still stores 0.0001 because the
// editor keeps the values it read. The copy must match row 1 in every column. The same fields in
// the keyless XN are then updated, and that WHERE must match the float and the milliseconds
// exactly.
TEST_F(DataScreens, extreme_values_come_back_exactly_after_a_copy_and_an_update_in_either_display) {
    ScriptedDialogsGuard dialogs;
    const QString original = QStringLiteral("SELECT ") + kExtremeColumns + QStringLiteral(" FROM dbo.X WHERE ID = 1");
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma display" : "plain display");
        gblnComma = comma;
        const QString id = comma ? QStringLiteral("3") : QStringLiteral("2");
        frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("X")});
        ASSERT_TRUE(f);
        find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 1"));
        f->S_Search();
        ASSERT_EQ(listed(f), 1);
        EXPECT_EQ(f->listView()->ListItemsText(0, 1), "1.7976931348623157E+308");
        EXPECT_EQ(f->listView()->ListItemsText(0, 6), "0.1");
        EXPECT_EQ(f->listView()->ListItemsText(0, 7), "2024/01/05 09:30:00.997");

        f->S_OpenEditor(1);
        frmMasterB* b = editor(f);
        ASSERT_TRUE(b->isVisible()) << dialogs->messageTexts().join("|").toStdString();
        if (comma) {
            EXPECT_EQ(find<QLineEdit>(b, "txtField4")->text(), "0");  // the display rounds money 0.0001
        } else {
            EXPECT_EQ(find<QLineEdit>(b, "txtField1")->text(), "1.7976931348623157E+308");
            EXPECT_EQ(find<QLineEdit>(b, "txtField2")->text(), "-922337203685477.5808");
            EXPECT_EQ(find<QLineEdit>(b, "txtField3")->text(), "-9999999999999999999999999999.9999999999");
        }
        EXPECT_EQ(find<QLineEdit>(b, "txtField7")->text(), "2024/01/05 09:30:00.997");
        EXPECT_EQ(find<QLineEdit>(b, "txtField8")->text(), QString(101, QChar(0x3042)));
        find<QLineEdit>(b, "txtField0")->setText(id);
        b->S_Execute();
        EXPECT_TRUE(b->F_LastStatement().contains(QStringLiteral("N'한국어'"))) << b->F_LastStatement().toStdString();
        // The new row's id differs per pass, so both copies coexist until the cleanup after the
        // loop.
        expectSameValues(original, QStringLiteral("SELECT ") + kExtremeColumns + " FROM dbo.X WHERE ID = " + id);
        // The row the editor added opens again from the values the list keeps.
        ASSERT_EQ(listed(f), 2);
        f->listView()->LV_SetIndex(1);
        f->S_OpenEditor(4);
        EXPECT_TRUE(b->isVisible()) << dialogs->messageTexts().join("|").toStdString();
        b->S_Return();

        // Without a key every column identifies the row, the float and the milliseconds included.
        f = open({QStringLiteral("dbo"), QStringLiteral("XN")});
        ASSERT_TRUE(f);
        f->S_Search();
        ASSERT_EQ(listed(f), 1);
        f->S_OpenEditor(2);
        b = editor(f);
        ASSERT_TRUE(b->isVisible()) << dialogs->messageTexts().join("|").toStdString();
        find<QLineEdit>(b, "txtField8")->setText(QStringLiteral("한국어です"));
        b->S_Execute();
        const QString update = b->F_LastStatement();
        EXPECT_TRUE(update.contains(QStringLiteral("[KO] = N'한국어です'"))) << update.toStdString();
        EXPECT_TRUE(update.contains(QStringLiteral("[DT] = '2024/01/05 9:30:00.997'"))) << update.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT KO FROM dbo.XN")), QStringLiteral("한국어です"));
        expectSameValues(QStringLiteral("SELECT F, M, D, M2, D2, F2, DT, NV FROM dbo.X WHERE ID = 1"),
                         QStringLiteral("SELECT F, M, D, M2, D2, F2, DT, NV FROM dbo.XN"));
        // Restores KO so the next pass compares the same values.
        gcnDB->Execute(QStringLiteral("UPDATE dbo.XN SET KO = N'한국어'"));
    }
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.X WHERE ID <> 1"));
}

// keyClicks pass each key through the field's key filter, so an exponent and a digit-form date
// must survive typing unchanged. The count query then checks that the float and the datetime were
// stored exactly.
TEST_F(DataScreens, typed_exponents_milliseconds_and_the_hinted_digit_form_are_stored) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("X")});
    ASSERT_TRUE(f);
    frmMasterB* b = editor(f);
    ASSERT_TRUE(b);
    const struct {
        QString id, f2, dt, where;
    } cases[] = {
        {"4", "1.5E+300", "2024/01/05 09:30:00.997", "F2 = 1.5E+300 AND DT = '2024-01-05 09:30:00.997'"},
        {"5", "-2.5e-7", "20240105093000", "F2 = -2.5E-7 AND DT = '2024-01-05 09:30:00'"},
    };
    for (const auto& c : cases) {
        f->S_OpenEditor(0);
        ASSERT_TRUE(b->isVisible());
        // Only F2 (6) and DT (7) are typed; the other nullable fields are marked null.
        for (const int i : {1, 2, 3, 4, 5, 8, 9}) row<QPushButton>(b, "chkNull", int(i))->click();
        QTest::keyClicks(find<QLineEdit>(b, "txtField0"), c.id);
        QTest::keyClicks(find<QLineEdit>(b, "txtField6"), c.f2);
        QTest::keyClicks(find<QLineEdit>(b, "txtField7"), c.dt);
        EXPECT_EQ(find<QLineEdit>(b, "txtField6")->text(), c.f2);
        EXPECT_EQ(find<QLineEdit>(b, "txtField7")->text(), c.dt);
        b->S_Execute();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.X WHERE ID = " + c.id + " AND " + c.where), "1")
            << b->F_LastStatement().toStdString() << dialogs->messageTexts().join("|").toStdString();
    }
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.X WHERE ID <> 1"));
}

// A month of 13 is refused on leaving the field: no message box, and the status line names the
// digit form. Entering the field again keeps the hint. Executing then shows only the confirmation,
// nothing is inserted, and the hint stays.
TEST_F(DataScreens, a_refused_date_says_why_on_the_status_line_without_a_box) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("X")});
    ASSERT_TRUE(f);
    f->S_OpenEditor(0);
    frmMasterB* b = editor(f);
    ASSERT_TRUE(b->isVisible());
    find<QLineEdit>(b, "txtField7")->setText(QStringLiteral("2024/13/05"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(find<QLineEdit>(b, "txtField7"), &out);
    EXPECT_TRUE(dialogs->messageTexts().isEmpty()) << dialogs->messageTexts().join("|").toStdString();
    EXPECT_TRUE(statusText(b).contains(QStringLiteral("yyyymmddhhmmss"))) << statusText(b).toStdString();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(find<QLineEdit>(b, "txtField7"), &in);
    EXPECT_TRUE(statusText(b).contains(QStringLiteral("yyyymmddhhmmss"))) << statusText(b).toStdString();

    // Every nullable field except the date is marked null, so the date alone blocks the insert.
    for (const int i : {1, 2, 3, 4, 5, 6, 8, 9}) row<QPushButton>(b, "chkNull", int(i))->click();
    find<QLineEdit>(b, "txtField0")->setText(QStringLiteral("6"));
    b->S_Execute();
    EXPECT_EQ(dialogs->messageTexts(), QStringList{QStringLiteral("このデータを新規登録しても良いですか？")});
    EXPECT_TRUE(statusText(b).contains(QStringLiteral("yyyymmddhhmmss")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.X WHERE ID = 6")), "0");
    b->S_Return();
}

TEST_F(DataScreens, a_search_stopped_midway_keeps_the_list_while_the_window_repaints) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    f->S_Search();
    ASSERT_EQ(listed(f), 3);
    const QString before = find<QLabel>(f, "lblDisp")->text();

    // Far more counting than anybody waits for: 10^10 rows.
    find<QPlainTextEdit>(f, "txtSQL")
        ->setPlainText(QStringLiteral(
            "ID < (SELECT COUNT(*) FROM dbo.D a, dbo.D b, dbo.D c, dbo.D e, dbo.D g, dbo.D h, dbo.D i, dbo.D j,"
            " dbo.D k, dbo.D m)"));
    // Counts the label's paint events without consuming them.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    find<QLabel>(f, "lblDisp")->installEventFilter(&counter);
    int ticks = 0;
    QTimer ticker;
    // Every 20 ms the label is asked to repaint. More than 10 ticks and paints show the event loop
    // kept running during the search.
    QObject::connect(&ticker, &QTimer::timeout, f, [&] {
        ++ticks;
        find<QLabel>(f, "lblDisp")->update();
    });
    ticker.start(20);
    bool stopOffered = false;
    int paintsBeforeStop = 0;
    // Esc, like 中断, once the search has been running for a while.
    QTimer::singleShot(600, f, [&] {
        stopOffered = f->F_IsSearching() && find<QPushButton>(f, "cmdStop")->isVisible() &&
                      find<QPushButton>(f, "cmdStop")->isEnabled() &&
                      !find<QPushButton>(f, "cmdSearchA0")->isVisible() &&
                      !find<QPushButton>(f, "cmdMode2")->isEnabled();
        paintsBeforeStop = counter.paints;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &esc);
    });
    // A hang guard only: a server that never hears the cancel ends the search by going away.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, f, [&] {
        ADD_FAILURE() << "the search did not stop";
        server_->stop();
    });
    guard.start(120000);
    // Returns only when the search ends, and the timers above fire inside it. Afterwards the list,
    // its counter and the buttons are as before, and no dialog was shown.
    f->S_Search();
    guard.stop();
    ticker.stop();

    EXPECT_TRUE(stopOffered);
    EXPECT_GT(ticks, 10);
    EXPECT_GT(paintsBeforeStop, 10);
    EXPECT_FALSE(f->F_IsSearching());
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_EQ(listed(f), 3);
    EXPECT_EQ(f->listView()->ListItemsText(2, 1), "three");
    EXPECT_EQ(find<QLabel>(f, "lblDisp")->text(), before);
    EXPECT_TRUE(find<QPushButton>(f, "cmdSearchA0")->isVisible());
    EXPECT_FALSE(find<QPushButton>(f, "cmdStop")->isVisible());
    EXPECT_TRUE(find<QPushButton>(f, "cmdMode2")->isEnabled());
    EXPECT_FALSE(find<QPlainTextEdit>(f, "txtSQL")->isReadOnly());
    EXPECT_TRUE(find<QPlainTextEdit>(f, "txtSQL")->isEnabled());

    // The server is free again: the next search runs at once.
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 2"));
    f->S_Search();
    ASSERT_EQ(listed(f), 1);
    EXPECT_EQ(f->listView()->ListItemsText(0, 0), "2");
}

// With the server stopped, one execute gives the confirmation and then one failure after a failed
// reconnect. The editor and the typed name survive. After the restart the same execute completes
// on the existing session, and the list shows the new name.
TEST_F(DataScreens, the_editor_keeps_the_input_through_a_lost_server_and_runs_once_it_is_back) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
    ASSERT_TRUE(f);
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 3"));
    f->S_Search();
    ASSERT_EQ(listed(f), 1);
    f->S_OpenEditor(2);
    frmMasterB* b = editor(f);
    ASSERT_TRUE(b && b->isVisible());
    find<QLineEdit>(b, "txtField1")->setText("drei");

    server_->stop();
    b->S_Execute();
    ASSERT_EQ(dialogs->messageTexts().size(), 2);  // the question, then one failure
    EXPECT_TRUE(dialogs->messageTexts().last().contains(QStringLiteral("接続し直そうとしましたが、できませんでした")))
        << dialogs->messageTexts().last().toStdString();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(find<QLineEdit>(b, "txtField1")->text(), "drei");

    // The server comes back: the same press runs on the session, no new login.
    ASSERT_TRUE(server_->restart()) << server_->errorText().toStdString();
    b->S_Execute();
    EXPECT_EQ(dialogs->messageTexts().last(), QStringLiteral("修正登録完了"));
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.T1 WHERE ID = 3"), "drei");
    EXPECT_EQ(f->listView()->ListItemsText(0, 1), "drei");
    gcnDB->Execute(QStringLiteral("UPDATE dbo.T1 SET NAME = 'three' WHERE ID = 3"));
}

// A save the server refuses, or whose connection is dropped at each point of
// the save: it never says it completed, the editor stays open with the input,
// and the row is as it was. Once the server answers again the same press saves.
TEST_F(DataScreens, a_save_that_fails_half_way_keeps_the_editor_open_with_the_input) {
    // Each fault either refuses or drops the connection after a given number of statements or
    // rows. When the fault misses the save, the save must be whole. Otherwise the editor keeps the
    // input, the row is unchanged, and a second execute saves it. At least 3 of the 6 faults must
    // hit the save.
    const char* const faults[] = {"refuse-after-statements=0", "refuse-after-statements=1", "drop-after-statements=1",
                                  "drop-after-statements=2",   "drop-after-statements=3",   "drop-after-rows=0"};
    int failed = 0;
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        ScriptedDialogsGuard dialogs;
        frmMasterA* f = open({QStringLiteral("dbo"), QStringLiteral("T1")});
        ASSERT_TRUE(f);
        find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("ID = 3"));
        f->S_Search();
        ASSERT_EQ(listed(f), 1);
        f->S_OpenEditor(2);
        frmMasterB* b = editor(f);
        ASSERT_TRUE(b && b->isVisible());
        find<QLineEdit>(b, "txtField1")->setText("drei");

        // Arming returns an empty text on success. The fault is disarmed right after the save, so
        // the check queries and the retry run normally.
        ASSERT_EQ(armStandinFault(*server_, QString::fromLatin1(fault)), QString());
        b->S_Execute();
        armStandinFault(*server_, QStringLiteral("none"));
        const QStringList texts = dialogs->messageTexts();
        if (texts.contains(QStringLiteral("修正登録完了"))) {
            // The fault fell on a link the save did not need: the save is whole.
            EXPECT_EQ(scalar("SELECT NAME FROM dbo.T1 WHERE ID = 3"), "drei");
        } else {
            ++failed;
            ASSERT_GE(texts.size(), 2) << texts.join(u'|').toStdString();  // the question, then the failure
            EXPECT_TRUE(b->isVisible());
            EXPECT_EQ(find<QLineEdit>(b, "txtField1")->text(), "drei");
            EXPECT_EQ(scalar("SELECT NAME FROM dbo.T1 WHERE ID = 3"), "three");
            b->S_Execute();
            EXPECT_EQ(dialogs->messageTexts().last(), QStringLiteral("修正登録完了"));
            EXPECT_EQ(scalar("SELECT NAME FROM dbo.T1 WHERE ID = 3"), "drei");
        }
        EXPECT_EQ(f->listView()->ListItemsText(0, 1), "drei");
        gcnDB->Execute(QStringLiteral("UPDATE dbo.T1 SET NAME = 'three' WHERE ID = 3"));
        // Deletes the screen so the next fault starts from a freshly opened one.
        delete f;
    }
    EXPECT_GE(failed, 3);  // the refusals and at least one drop fell on the save itself
}
