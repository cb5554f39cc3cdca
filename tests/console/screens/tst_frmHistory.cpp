/*
 * Checks the SQL history picker against a history held in globals. Each test seeds gstrHistory and
 * gintHistoryMax, builds a frmHistory and calls S_Fill with the text the caller typed. It then
 * drives the list and buttons by object name. The list shows each entry on one line, and the
 * read-only text box shows the selected entry in full. Choosing answers that entry, cancelling
 * answers the passed-in text, and deleting shrinks the global history itself, which is why init
 * rebuilds it before every test.
 */
#include "console/modHistory.h"
#include "console/screens/frmHistory.h"
#include "support/FindWidget.h"
#include "support/QtTestRegistry.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class tst_frmHistory : public QObject {
    Q_OBJECT

private slots:
    // Clears every slot and sets the count marker to -1 so nothing from an earlier test survives,
    // then adds three entries. The list shows the last one added first: row 0 is the multi-line
    // "select 1" and row 2 is "select 3".
    void init() {
        for (QString& s : gstrHistory) s.clear();
        gintHistoryMax = -1;
        S_AddHistory(QStringLiteral("select 3"));
        S_AddHistory(QStringLiteral("select 2"));
        S_AddHistory(QStringLiteral("select\r\n  1\r\n"));
    }

    void lists_the_entries_on_one_line_each_and_shows_the_first() {
        frmHistory picker;
        picker.S_Fill(QStringLiteral("typed"));
        auto* list = find<QListWidget>(picker, QStringLiteral("lstData"));
        QCOMPARE(list->count(), 3);
        // In the list each CR LF pair turns into a single space, so "select\r\n  1\r\n" reads
        // "select" + 3 spaces + "1" + 1 space. The text box below keeps the line breaks as plain
        // newlines.
        QCOMPARE(list->item(0)->text(), QStringLiteral("select   1 "));
        QCOMPARE(list->currentRow(), 0);
        auto* text = find<QPlainTextEdit>(picker, QStringLiteral("txtSQL"));
        QCOMPARE(text->toPlainText(), QStringLiteral("select\n  1\n"));
        QVERIFY(!text->isEnabled());
        // Changing the current row is enough to refresh the text box; no click is needed.
        list->setCurrentRow(2);
        QCOMPARE(text->toPlainText(), QStringLiteral("select 3"));
        QCOMPARE(picker.windowTitle(), QStringLiteral("SQL文実行履歴"));
    }

    void choosing_answers_the_entry_and_cancelling_the_text_passed_in() {
        frmHistory picker;
        picker.S_Fill(QStringLiteral("typed"));
        // Row 1 holds "select 2" because the list is newest first.
        find<QListWidget>(picker, QStringLiteral("lstData"))->setCurrentRow(1);
        find<QPushButton>(picker, QStringLiteral("cmdExe0"))->click();
        QCOMPARE(picker.answer(), QStringLiteral("select 2"));
        QCOMPARE(picker.result(), int(QDialog::Accepted));

        frmHistory other;
        other.S_Fill(QStringLiteral("typed"));
        // cmdExe2 cancels, and the answer falls back to the text given to S_Fill rather than to
        // any listed entry.
        find<QPushButton>(other, QStringLiteral("cmdExe2"))->click();
        QCOMPARE(other.answer(), QStringLiteral("typed"));
    }

    void deleting_removes_the_entry_and_leaves_nothing_selected() {
        frmHistory picker;
        picker.S_Fill(QString());
        auto* list = find<QListWidget>(picker, QStringLiteral("lstData"));
        auto* text = find<QPlainTextEdit>(picker, QStringLiteral("txtSQL"));
        // After "select 2" in row 1 is deleted, "select 3" is expected in slot 1 and the count
        // marker drops from 2 to 1, leaving no gap in the global array.
        list->setCurrentRow(1);
        find<QPushButton>(picker, QStringLiteral("cmdExe1"))->click();
        QCOMPARE(list->count(), 2);
        QCOMPARE(gintHistoryMax, 1);
        QCOMPARE(gstrHistory[1], QStringLiteral("select 3"));
        QCOMPARE(list->selectedItems().size(), 0);
        // Only the selection is cleared; the text box still shows the deleted entry's text.
        QCOMPARE(text->toPlainText(), QStringLiteral("select 2"));
        // Without a selected line neither button does anything.
        find<QPushButton>(picker, QStringLiteral("cmdExe1"))->click();
        find<QPushButton>(picker, QStringLiteral("cmdExe0"))->click();
        QCOMPARE(gintHistoryMax, 1);
        QVERIFY(picker.result() != int(QDialog::Accepted));
    }

    void an_empty_history_shows_an_empty_picker() {
        // Empties the history that init just filled, so S_Fill sees a count marker of -1. Both the
        // list and the text box stay empty; the typed text is not shown.
        for (QString& s : gstrHistory) s.clear();
        gintHistoryMax = -1;
        frmHistory picker;
        picker.S_Fill(QStringLiteral("typed"));
        QCOMPARE(find<QListWidget>(picker, QStringLiteral("lstData"))->count(), 0);
        QVERIFY(find<QPlainTextEdit>(picker, QStringLiteral("txtSQL"))->toPlainText().isEmpty());
    }
};

VELVANE_QTEST(tst_frmHistory)
#include "tst_frmHistory.moc"
