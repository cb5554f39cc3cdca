#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "schema/screens/frmCreateTBL.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/modObjectKind.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_frmCreateTBL : public QObject {
    Q_OBJECT

    QtStandinSession session;
    // Queued answers for the column screen, consumed front first; once empty, the handler returns
    // without answering.
    QStringList columnAnswers;
    // Every attribute line the column screen was opened with, cleared before each test by init().
    QStringList columnGiven;
    // The line the dictionary-list handler answers with, set by a test just before
    // S_ColumnFromDic.
    QString dicAnswer;
    // SQL texts passed to the display screen; init() never clears it, so its size counts displays
    // across the whole run.
    QStringList shown;

    template <class T>
    static T* find(const QObject& screen, const char* name) {
        // A missing child ends the whole test run through qFatal rather than failing one test,
        // since every caller dereferences the result at once.
        T* child = screen.findChild<T*>(QString::fromLatin1(name));
        if (!child) qFatal("no child %s", name);
        return child;
    }
    static QStringList names(const clsListViewEX& lv) {
        QStringList out;
        // Reads column 0 of each row, i.e. the column names in list order.
        for (int r = 0; r < lv.ListItemsCount(); ++r) out << lv.ListItemsText(r, 0);
        return out;
    }
    static QStringList rowOf(const clsListViewEX& lv, int r) {
        QStringList out;
        // Six cells per row, matching the six tab-separated fields of a column line.
        for (int c = 0; c < 6; ++c) out << lv.ListItemsText(r, c);
        return out;
    }
    void addColumns(frmCreateTBL& screen, const QStringList& lines) {
        columnAnswers = lines;
        // One S_NewColumn per line; each call opens the column screen, whose handler takes the
        // next queued answer, so lines are added in order.
        for (int i = 0; i < lines.size(); ++i) screen.S_NewColumn();
    }
    static void setKey(frmCreateTBL& screen, const QString& name, const QStringList& columns) {
        // The key name field and key column combo are driven only after the checkbox is ticked.
        find<QCheckBox>(screen, "chkPK")->setChecked(true);
        find<QLineEdit>(screen, "txtPK")->setText(name);
        auto* combo = find<QComboBox>(screen, "cboPK");
        for (const QString& column : columns) {
            combo->setCurrentText(column);
            // Each S_AddKey adds the combo's current text, so the key's columns follow the order
            // of the list given.
            screen.S_AddKey();
        }
    }
    static QString trace() {
        // Today's trace file under gstrPathC, decoded from Cp932; an unopenable file yields an
        // empty string, which makes the contains checks fail.
        QFile file(F_TraceFilePath(gstrPathC, QDate::currentDate()));
        return file.open(QIODevice::ReadOnly) ? fromCp932(file.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        gstrDicPath = gstrAppPath + QStringLiteral("VLVN_S.dic");
        // The handler records each request's attribute line and answers only while columnAnswers
        // has entries; returning true is what the registry receives for every request.
        S_RegisterScreen(kScreenColumn, [this](const ColumnRequest& request) {
            columnGiven << request.attr;
            if (!columnAnswers.isEmpty()) request.answer(columnAnswers.takeFirst());
            return true;
        });
        S_RegisterScreen(kScreenDicList, [this](const DicListRequest& request) {
            request.answer(dicAnswer);
            return true;
        });
        S_RegisterScreen(kScreenDisplay, [this](const DisplayRequest& request) {
            shown << request.text;
            return true;
        });
    }
    void cleanupTestCase() { session.end(); }
    void init() { columnGiven.clear(); }

    void opens_on_page_one_with_creation_disabled() {
        frmCreateTBL screen;
        // A fresh screen is on page 0 with both create buttons and the key name field disabled.
        QCOMPARE(screen.page(), 0);
        QVERIFY(!find<QPushButton>(screen, "cmdCreate0")->isEnabled());
        QVERIFY(!find<QPushButton>(screen, "cmdCreate1")->isEnabled());
        QVERIFY(!find<QLineEdit>(screen, "txtPK")->isEnabled());
    }

    void next_checks_the_table_name_and_the_columns() {
        ScriptedDialogsGuard dialogs;
        frmCreateTBL screen;
        auto* name = find<QLineEdit>(screen, "txtTableName");
        // Four attempts, each refused with its own message in order: empty name, 129 characters, a
        // leading '@', and finally 128 characters, which passes the length check but fails because
        // no column is set.
        screen.S_Next();
        name->setText(QString(129, 'T'));
        screen.S_Next();
        name->setText(QStringLiteral("@T"));
        screen.S_Next();
        name->setText(QString(128, 'T'));
        screen.S_Next();
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{"テーブル名を入力して下さい！", "テーブル名が長すぎます！(最大128バイト)",
                              "テーブル名の１文字目は記号以外にして下さい！", "カラムを設定して下さい！"}));
        // No refusal advances the page.
        QCOMPARE(screen.page(), 0);
    }

    void refuses_a_second_column_of_the_same_name_in_any_case() {
        ScriptedDialogsGuard dialogs;
        frmCreateTBL screen;
        // The second line differs only in case, so it is refused; the dictionary's "Name" below is
        // refused the same way, and only "ID" is added.
        addColumns(screen, {"NAME\tvarchar\t20\t\t\t", "name\tint\t0\t\t\t"});
        dicAnswer = QStringLiteral("Name\tchar\t2\t\t\t");
        screen.S_ColumnFromDic();
        dicAnswer = QStringLiteral("ID\tint\t0\tNOT NULL\t\tUNIQUE");
        screen.S_ColumnFromDic();
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{"既に同名のカラムが設定されています！", "既に同名のカラムが設定されています！"}));
        QCOMPARE(names(*screen.listView()), (QStringList{"NAME", "ID"}));
        // The dictionary's "NOT NULL" shows as "×" in the null column, and "UNIQUE" as "○".
        QCOMPARE(rowOf(*screen.listView(), 1), (QStringList{"ID", "int", "0", "×", "", "○"}));
    }

    void change_move_and_delete_columns() {
        ScriptedDialogsGuard dialogs;
        frmCreateTBL screen;
        clsListViewEX& lv = *screen.listView();
        addColumns(screen, {"A\tint\t0\t\t\t", "B\tint\t0\t\t\t", "C\tint\t0\t\t\t"});
        // Selecting row 0 makes S_ChangeColumn open the column screen with that row's line and
        // replace the row with the answer.
        lv.LV_SetIndex(0);
        columnAnswers = {"A2\tbigint\t0\t×\t\t"};
        screen.S_ChangeColumn();
        QCOMPARE(columnGiven.last(), QStringLiteral("A\tint\t0\t\t\t"));
        // With A2 at row 0, moving by +1 swaps it below B, and the selection follows it to row 1.
        screen.S_MoveColumn(1);
        QCOMPARE(names(lv), (QStringList{"B", "A2", "C"}));
        QCOMPARE(lv.ListItemsSelectIndex(), 1);
        lv.LV_SetIndex(2);
        screen.S_MoveColumn(1);  // already at the bottom
        // Deleting the last row C leaves the selection on the new last row, index 1.
        screen.S_DeleteColumn();
        QCOMPARE(names(lv), (QStringList{"B", "A2"}));
        QCOMPARE(lv.ListItemsSelectIndex(), 1);
        // None of the edits above raised a dialog.
        QVERIFY(dialogs->calls().empty());
    }

    void creates_a_table_of_every_type_with_key_and_extra_sql_and_reads_it_back() {
        ScriptedDialogsGuard dialogs;
        frmCreateTBL screen;
        // Twenty-six columns, one per type, with two NOT NULL marks (C_INT, C_CHAR), defaults on
        // C_DEC, C_DT and C_VCHAR, and a unique mark on C_VCHAR.
        addColumns(screen, {
                               "C_BIT\tbit\t0\t\t\t",
                               "C_TINY\ttinyint\t0\t\t\t",
                               "C_SMALL\tsmallint\t0\t\t\t",
                               "C_INT\tint\t0\t×\t\t",
                               "C_BIG\tbigint\t0\t\t\t",
                               "C_DEC\tdecimal\t10,2\t\t0\t",
                               "C_NUM\tnumeric\t8,0\t\t\t",
                               "C_SMONEY\tsmallmoney\t0\t\t\t",
                               "C_MONEY\tmoney\t0\t\t\t",
                               "C_REAL\treal\t0\t\t\t",
                               "C_FLOAT\tfloat\t53\t\t\t",
                               "C_SDT\tsmalldatetime\t0\t\t\t",
                               "C_DT\tdatetime\t0\t\t'2001-02-03'\t",
                               "C_CHAR\tchar\t6\t×\t\t",
                               "C_VCHAR\tvarchar\t20\t\t'It''s'\t○",
                               "C_TEXT\ttext\t0\t\t\t",
                               "C_NCHAR\tnchar\t4\t\t\t",
                               "C_NVCHAR\tnvarchar\t40\t\t\t",
                               "C_NTEXT\tntext\t0\t\t\t",
                               "C_BIN\tbinary\t8\t\t\t",
                               "C_VBIN\tvarbinary\t16\t\t\t",
                               "C_IMAGE\timage\t0\t\t\t",
                               "C_VARIANT\tsql_variant\t0\t\t\t",
                               "C_SYSNAME\tsysname\t0\t\t\t",
                               "C_TS\ttimestamp\t0\t\t\t",
                               "C_GUID\tuniqueidentifier\t0\t\t\t",
                           });
        find<QLineEdit>(screen, "txtTableName")->setText(QStringLiteral(" 全型 "));
        // S_Next trims the surrounding spaces of the table name before moving to page 1.
        screen.S_Next();
        QCOMPARE(screen.page(), 1);
        QCOMPARE(find<QLineEdit>(screen, "txtTableName")->text(), QStringLiteral("全型"));
        // The key is given as C_CHAR then C_INT; the read-back below reports gstrPKColumns in the
        // other order.
        setKey(screen, QStringLiteral("PK_全型"), {"C_CHAR", "C_INT"});
        auto* extra = find<QPlainTextEdit>(screen, "txtAddWhere");
        // S_Paste(1) appends a template unique constraint line, which is then overwritten with a
        // real one on C_BIG.
        screen.S_Paste(1);
        QCOMPARE(extra->toPlainText(), QStringLiteral("CONSTRAINT UQ_制約名称 UNIQUE (カラム名)\n"));
        extra->setPlainText(QStringLiteral("CONSTRAINT UQ_全型_BIG UNIQUE (C_BIG)"));
        screen.S_ShowSQL();
        QCOMPARE(shown.size(), 1);
        // The statement ends with the primary key clause followed by the extra SQL and a closing
        // parenthesis, lines joined with CRLF.
        QVERIFY(
            shown[0].endsWith(QStringLiteral(",\r\n CONSTRAINT [PK_全型] PRIMARY KEY ([C_CHAR], [C_INT]),\r\n"
                                             "CONSTRAINT UQ_全型_BIG UNIQUE (C_BIG)\r\n)")));
        QSignalSpy said(&sessionEvents(), &SessionEvents::objectCreated);
        screen.S_Create();
        // A successful create shows one message, emits objectCreated once with the table kind and
        // owner-qualified name, and returns the screen to page 0.
        QCOMPARE(dialogs->messageTexts(), QStringList{"テーブルを作成しました。"});
        QCOMPARE(said.count(), 1);
        QCOMPARE(said[0], (QVariantList{ObjectKind::Table, QStringLiteral("dbo.全型")}));
        QCOMPARE(screen.page(), 0);
        // The statement and the screen's title both appear in today's trace file.
        QVERIFY(trace().contains(QStringLiteral("CREATE TABLE [全型]")));
        QVERIFY(trace().contains(QStringLiteral("テーブル作成画面")));

        // The global flag is set before each S_ReadTableInfo in this file.
        gblnIsTable = true;
        S_ReadTableInfo(ObjectName{"dbo", "全型"});
        // gintColumnMax is the last column index: 26 columns give 25, hence the loop's <=.
        QCOMPARE(gintColumnMax, short(25));
        QCOMPARE(gstrPKColumns, QStringLiteral("[C_INT], [C_CHAR]"));
        QCOMPARE(gstrPKList, QStringLiteral("...C_CHAR...C_INT..."));
        QStringList types;
        for (int i = 0; i <= gintColumnMax; ++i) types << F_GetTypeName(gColumns[i].intAdoType);
        QCOMPARE(types.mid(0, 6), (QStringList{"bit", "tinyint", "smallint", "int", "bigint", "decimal"}));
        // decimal 10,2 reads back as size 10 and scale 2.
        QCOMPARE(gColumns[5].lngSize, 10L);
        QCOMPARE(gColumns[5].intScale, short(2));
        // C_VCHAR's unique mark is numbered 1 and the extra constraint on C_BIG is numbered 2.
        QCOMPARE(gColumns[14].strUniqueNo, QStringLiteral("1"));
        QCOMPARE(gColumns[4].strUniqueNo, QStringLiteral("2"));
        // The doubled quote of the default survives the round trip.
        QVERIFY(gColumns[14].strDefault.contains(QStringLiteral("It''s")));
        QVERIFY(!gColumns[13].blnNullable);
    }

    void a_key_column_deleted_on_page_one_leaves_the_key_list() {
        ScriptedDialogsGuard dialogs;
        frmCreateTBL screen;
        addColumns(screen, {"A\tint\t0\t×\t\t", "B\tint\t0\t×\t\t"});
        find<QLineEdit>(screen, "txtTableName")->setText(QStringLiteral("KEYED"));
        screen.S_Next();
        setKey(screen, QStringLiteral("PK_KEYED"), {"A", "B"});
        // Back on page 0, deleting key column A must also drop it from the key list seen on page
        // 1.
        screen.S_Back();
        screen.listView()->LV_SetIndex(0);
        screen.S_DeleteColumn();
        screen.S_Next();
        auto* keys = find<QListWidget>(screen, "lstPK");
        QCOMPARE(keys->count(), 1);
        QCOMPARE(keys->item(0)->text(), QStringLiteral("B"));
        keys->clearSelection();
        find<QLineEdit>(screen, "txtPK")->clear();
        // With the key box still ticked but no name, creation is refused with one message.
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts(), QStringList{"プライマリーキー名を入力して下さい！"});
    }

    void a_failing_statement_keeps_every_input_and_shows_the_server_message() {
        ScriptedDialogsGuard dialogs;
        frmCreateTBL screen;
        addColumns(screen, {"A\tint\t0\t\t\t"});
        find<QLineEdit>(screen, "txtTableName")->setText(QStringLiteral("BROKEN"));
        screen.S_Next();
        find<QPlainTextEdit>(screen, "txtAddWhere")->setPlainText(QStringLiteral("CONSTRAINT X NONSENSE"));
        // The invalid extra clause makes the server reject the statement.
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().size(), 1);
        // The single error message contains the failing statement, and the screen stays on page 1
        // with the extra SQL text unchanged.
        QVERIFY(dialogs->messageTexts().at(0).contains(QStringLiteral("CREATE TABLE [BROKEN]")));
        QCOMPARE(screen.page(), 1);
        QCOMPARE(find<QPlainTextEdit>(screen, "txtAddWhere")->toPlainText(), QStringLiteral("CONSTRAINT X NONSENSE"));
    }

    void clones_the_columns_of_a_table_and_creates_the_copy() {
        ScriptedDialogsGuard dialogs;
        // Created through the session's own connection, so S_ReadTableInfo below sees it at once.
        gcnDB->Execute(
            QStringLiteral("CREATE TABLE dbo.SRC (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,"
                           " PRICE decimal(9,3) NOT NULL DEFAULT (0), NAME nvarchar(30) NULL, D datetime NULL)"));
        gblnIsTable = true;
        S_ReadTableInfo(ObjectName{"dbo", "SRC"});
        frmCreateTBL screen;
        // Cloning fills the list from the globals read above, leaving the table name empty.
        screen.S_TableClone();
        const clsListViewEX& lv = *screen.listView();
        QCOMPARE(lv.ListItemsCount(), 4);
        QCOMPARE(rowOf(lv, 0), (QStringList{"ID", "int", "0", "×", "", ""}));
        // The default cell is compared with whatever text the read-back produced for PRICE, so its
        // exact form isn't fixed here.
        QCOMPARE(rowOf(lv, 1), (QStringList{"PRICE", "decimal", "9,3", "×", gColumns[1].strDefault, ""}));
        QCOMPARE(rowOf(lv, 2), (QStringList{"NAME", "nvarchar", "30", "", "", ""}));
        QCOMPARE(rowOf(lv, 3), (QStringList{"D", "datetime", "0", "", "", ""}));
        QCOMPARE(find<QLineEdit>(screen, "txtTableName")->text(), QString());
        find<QLineEdit>(screen, "txtTableName")->setText(QStringLiteral("SRC_COPY"));
        screen.S_Next();
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts(), QStringList{"テーブルを作成しました。"});
        S_ReadTableInfo(ObjectName{"dbo", "SRC_COPY"});
        QCOMPARE(gintColumnMax, short(3));
        // The copy carries neither the source's primary key nor its identity property.
        QCOMPARE(gstrPKList, QStringLiteral("......"));  // no key is cloned
        QVERIFY(!gColumns[0].blnIdentity);
    }

    void esc_or_closing_with_columns_not_yet_created_asks_first() {
        ScriptedDialogsGuard dialogs;
        {
            frmCreateTBL screen;
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            // Nothing entered: nothing to lose, nothing asked.
            QTest::keyClick(&screen, Qt::Key_Escape);
            QVERIFY(!screen.isVisible());
            QVERIFY(dialogs->calls().empty());
        }
        frmCreateTBL screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        addColumns(screen, {"CODE\tchar\t6\t×\t\t"});
        // With one column entered, Esc asks a Yes/No question defaulting to No; answering No keeps
        // the screen open with its column intact.
        dialogs->answerMessage(MsgResult::No);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QCOMPARE(dialogs->calls().size(), size_t(1));
        QCOMPARE(dialogs->calls()[0].buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs->calls()[0].defaultButton, MsgResult::No);
        QCOMPARE(screen.listView()->ListItemsCount(), 1);
        dialogs->answerMessage(MsgResult::Yes);
        // Answering Yes lets close() succeed.
        QVERIFY(screen.close());
    }

    void a_cloned_or_created_table_closes_without_asking() {
        ScriptedDialogsGuard dialogs;
        gcnDB->Execute(QStringLiteral("CREATE TABLE dbo.SRC2 (ID int NOT NULL, NAME nvarchar(30) NULL)"));
        gblnIsTable = true;
        S_ReadTableInfo(ObjectName{"dbo", "SRC2"});
        {
            frmCreateTBL screen;
            // A screen filled only by cloning closes without prompting, as does one whose table
            // was just created.
            screen.S_TableClone();
            QVERIFY(screen.close());
        }
        frmCreateTBL screen;
        screen.S_TableClone();
        find<QLineEdit>(screen, "txtTableName")->setText(QStringLiteral("SRC2_COPY"));
        screen.S_Next();
        screen.S_Create();
        QVERIFY(screen.close());
        // The only message across both screens is the creation notice.
        QCOMPARE(dialogs->messageTexts(), QStringList{"テーブルを作成しました。"});
    }

    void sends_a_column_to_an_existing_dictionary_once() {
        ScriptedDialogsGuard dialogs;
        // With no dictionary file, S_ColumnToDic creates none.
        QFile::remove(gstrDicPath);
        frmCreateTBL screen;
        addColumns(screen, {"CODE\tchar\t6\t×\t\t"});
        screen.S_ColumnToDic();
        QVERIFY(!QFile::exists(gstrDicPath));
        {
            QFile file(gstrDicPath);
            // An empty file is enough for the first send to register the column and the second to
            // report it as already present.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        screen.S_ColumnToDic();
        screen.S_ColumnToDic();
        QCOMPARE(dialogs->messageTexts(), (QStringList{"辞書へ登録しました。", "既に登録済みです！"}));
        QFile file(gstrDicPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds exactly one Cp932 line ending in CRLF.
        QCOMPARE(fromCp932(file.readAll()), QStringLiteral("CODE\tchar\t6\t×\t\t\r\n"));
    }
};

VELVANE_QTEST(tst_frmCreateTBL)
#include "tst_frmCreateTBL.moc"
