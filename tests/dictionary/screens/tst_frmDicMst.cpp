/*
 * Drives the dictionary editing screen and the picker screen in a Qt test against a temporary
 * dictionary file named by gstrDicPath. initTestCase sets the globals once and registers a column
 * screen handler that records each line it is handed and answers with columnDialogAnswer. init
 * rewrites the file before every test, so edits and deletions do not carry over from one test to
 * the next. Each test wraps its screens in ScriptedDialogsGuard, which records the messages shown
 * and gives the answers set with answerMessage. The tests then check the list view, the saved file
 * and the messages.
 */
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "controls/clsListViewEX.h"
#include "dictionary/screens/frmDicList.h"
#include "dictionary/screens/frmDicMst.h"
#include "services/modScreens.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_frmDicMst : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Holds one entry per opening of the column screen: the line it was handed. init does not
    // reset columnDialogAnswer, so each test that edits sets it first.
    QStringList columnDialogCalls;
    QString columnDialogAnswer;

    void write(const QString& text) {
        QFile file(gstrDicPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toCp932(text));
    }
    QString read() const {
        QFile file(gstrDicPath);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
        return fromCp932(file.readAll());
    }
    // The six visible columns of list row r, so a whole row can be compared at once.
    static QStringList row(const clsListViewEX& lv, int r) {
        QStringList out;
        for (int c = 0; c < 6; ++c) out << lv.ListItemsText(r, c);
        return out;
    }

private slots:
    void initTestCase() {
        gstrTitle = kProductTitle;
        gstrDicPath = dir.filePath(QStringLiteral("VLVN_S.dic"));
        // Calls the answer callback only when the request has one, and returns true.
        S_RegisterScreen(kScreenColumn, [this](const ColumnRequest& request) {
            columnDialogCalls << request.attr;
            if (request.answer) request.answer(columnDialogAnswer);
            return true;
        });
    }
    void init() {
        columnDialogCalls.clear();
        // The comment line has no tabs and is skipped on load, which leaves three rows: ID, NAME
        // and QTY.
        write(
            QStringLiteral("ID\tint\t4\tNOT NULL\t\r\n"
                           "comment line\r\n"
                           "NAME\tvarchar\t40\t\t''\tUNIQUE\r\n"
                           "QTY\tint\t10\t\t0\t\r\n"));
    }

    void shows_the_readable_lines_with_normalised_marks() {
        // A separate screen is built only to read its title, before any dialogs guard exists.
        QCOMPARE(frmDicMst().windowTitle(), QStringLiteral("カラム辞書編集画面"));
        ScriptedDialogsGuard dialogs;
        frmDicMst screen;
        screen.S_Load();
        clsListViewEX& lv = *screen.listView();
        QCOMPARE(lv.ListItemsCount(), 3);
        QCOMPARE(row(lv, 0), (QStringList{"ID", "int", "4", "×", "", ""}));
        QCOMPARE(row(lv, 1), (QStringList{"NAME", "varchar", "40", "", "''", "○"}));
        // Loading selects the first row, and S_EditRow and S_DeleteRow in later tests rely on
        // that.
        QCOMPARE(lv.ListItemsSelectIndex(), 0);
        QVERIFY(dialogs->calls().empty());
    }

    void a_missing_file_shows_an_empty_list_without_a_word() {
        ScriptedDialogsGuard dialogs;
        // Removing the file after init shows that a missing dictionary is not reported to the
        // user.
        QFile::remove(gstrDicPath);
        frmDicMst screen;
        screen.S_Load();
        QCOMPARE(screen.listView()->ListItemsCount(), 0);
        QVERIFY(dialogs->calls().empty());
        // Nothing was changed, so closing asks no question and succeeds.
        QVERIFY(screen.close());
    }

    void change_takes_the_column_dialogs_line_and_save_rewrites_the_file() {
        ScriptedDialogsGuard dialogs;
        frmDicMst screen;
        screen.S_Load();
        screen.listView()->LV_SetIndex(1);
        columnDialogAnswer = QStringLiteral("NAME\tnvarchar\t20\t×\t'x'\t");
        screen.S_EditRow();
        // The column screen receives the selected row as six tab-joined fields, with the
        // normalised ○ mark.
        QCOMPARE(columnDialogCalls, QStringList{"NAME\tvarchar\t40\t\t''\t○"});
        // The answer replaces all six cells of the selected row.
        QCOMPARE(row(*screen.listView(), 1), (QStringList{"NAME", "nvarchar", "20", "×", "'x'", ""}));
        QVERIFY(screen.F_IsChanged());
        QVERIFY(screen.F_Save());
        // The file is rewritten in list order with normalised marks and a closing blank line; the
        // comment line is gone.
        QCOMPARE(read(),
                 QStringLiteral("ID\tint\t4\t×\t\t\r\nNAME\tnvarchar\t20\t×\t'x'\t\r\nQTY\tint\t10\t\t0\t\r\n\r\n"));
        // Once the edits are saved, closing needs no question, as the empty dialog log confirms.
        QVERIFY(screen.close());
        QVERIFY(dialogs->calls().empty());
    }

    void an_unchanged_or_malformed_answer_changes_nothing() {
        ScriptedDialogsGuard dialogs;
        frmDicMst screen;
        screen.S_Load();
        // Row 0 is selected after load, and an answer identical to that row's line does not count
        // as a change.
        columnDialogAnswer = QStringLiteral("ID\tint\t4\t×\t\t");  // what it was given
        screen.S_EditRow();
        // An answer with only two fields is ignored.
        columnDialogAnswer = QStringLiteral("ID\tint");
        screen.S_EditRow();
        QVERIFY(!screen.F_IsChanged());
        QCOMPARE(row(*screen.listView(), 0), (QStringList{"ID", "int", "4", "×", "", ""}));
    }

    void deleting_selects_the_row_now_there_or_the_last() {
        ScriptedDialogsGuard dialogs;
        frmDicMst screen;
        screen.S_Load();
        clsListViewEX& lv = *screen.listView();
        // Deleting the last row moves the selection to the new last row, index 1.
        lv.LV_SetIndex(2);
        screen.S_DeleteRow();
        QCOMPARE(lv.ListItemsSelectIndex(), 1);
        lv.LV_SetIndex(0);
        // Deleting row 0 keeps index 0, which now holds NAME.
        screen.S_DeleteRow();
        QCOMPARE(lv.ListItemsSelectIndex(), 0);
        QCOMPARE(lv.ListItemsText(0, 0), QStringLiteral("NAME"));
        // Deleting the one remaining row leaves an empty list, which saves as a lone line end.
        screen.S_DeleteRow();
        QCOMPARE(lv.ListItemsCount(), 0);
        QVERIFY(screen.F_Save());
        QCOMPARE(read(), QStringLiteral("\r\n"));
    }

    void closing_with_unsaved_edits_asks_yes_no_or_cancel() {
        const QString before = read();
        {
            ScriptedDialogsGuard dialogs;
            frmDicMst screen;
            screen.S_Load();
            // Deletes ID, the row that load selected, so the screen now has unsaved edits.
            screen.S_DeleteRow();
            dialogs->answerMessage(MsgResult::Cancel);
            // Cancel keeps the screen open.
            QVERIFY(!screen.close());
            QCOMPARE(dialogs->calls().at(0).buttons, MsgButtons::YesNoCancel);
            QCOMPARE(dialogs->messageTexts(), QStringList{"変更内容を保存しますか？"});
            dialogs->answerMessage(MsgResult::No);
            // No closes the screen without saving, so the file still matches its text from before
            // the test.
            QVERIFY(screen.close());
            QCOMPARE(read(), before);
        }
        ScriptedDialogsGuard dialogs;
        frmDicMst screen;
        screen.S_Load();
        screen.S_DeleteRow();
        // Yes saves the file before closing.
        dialogs->answerMessage(MsgResult::Yes);
        QVERIFY(screen.close());
        QCOMPARE(read(), QStringLiteral("NAME\tvarchar\t40\t\t''\t○\r\nQTY\tint\t10\t\t0\t\r\n\r\n"));
    }

    void a_failed_save_keeps_the_screen_open_and_the_edits() {
        ScriptedDialogsGuard dialogs;
        const QString saved = gstrDicPath;
        frmDicMst screen;
        screen.S_Load();
        screen.S_DeleteRow();
        // Pointing the global path at a missing folder after load makes the save on close fail.
        gstrDicPath = dir.filePath(QStringLiteral("missing/VLVN_S.dic"));
        dialogs->answerMessage(MsgResult::Yes);
        QVERIFY(!screen.close());
        // The message ends with a blank line followed by the save-failed notice.
        QVERIFY(dialogs->messageTexts().last().endsWith(QStringLiteral("\r\n\r\n辞書の保存失敗！")));
        // The screen stays open, with the two remaining rows intact.
        QCOMPARE(screen.listView()->ListItemsCount(), 2);
        // The global is restored, so that this save and later tests use the real file.
        gstrDicPath = saved;
        QVERIFY(screen.F_Save());
        QVERIFY(screen.close());
    }

    void header_clicks_sort_the_size_as_numbers_alternating() {
        ScriptedDialogsGuard dialogs;
        frmDicMst screen;
        screen.S_Load();
        clsListViewEX& lv = *screen.listView();
        // Sizes sort as numbers, giving 4, 10, 40; a text sort would put 10 before 4.
        emit lv.ColumnClick(2);
        QCOMPARE((QStringList{lv.ListItemsText(0, 2), lv.ListItemsText(1, 2), lv.ListItemsText(2, 2)}),
                 (QStringList{"4", "10", "40"}));
        // A second click on the same column reverses the order.
        emit lv.ColumnClick(2);
        QCOMPARE(lv.ListItemsText(0, 2), QStringLiteral("40"));
    }

    void the_picker_answers_the_chosen_row_or_nothing() {
        write(QStringLiteral("ID\tint\t4\tNOT NULL\t\r\nID\tbigint\t8\t\t\t\r\n"));
        ScriptedDialogsGuard dialogs;
        frmDicList picker;
        picker.S_Load();
        QCOMPARE(picker.listView()->ListItemsCount(), 2);  // same names coexist
        // Unlike the editor, the picker starts with no row selected, even though two rows share
        // the name ID.
        QCOMPARE(picker.listView()->ListItemsSelectIndex(), -1);
        picker.S_Choose();
        // Choosing with nothing selected leaves the answer empty.
        QCOMPARE(picker.answer(), QString());
        picker.listView()->LV_SetIndex(1);
        picker.S_Choose();
        // The answer is the chosen row as six tab-joined fields.
        QCOMPARE(picker.answer(), QStringLiteral("ID\tbigint\t8\t\t\t"));
    }
};

VELVANE_QTEST(tst_frmDicMst)
#include "tst_frmDicMst.moc"
