// List-box operations on a multi-selection list, and their failure values.
#include "controls/clsListBoxEX.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QListWidget>
#include <QtTest>

class tst_clsListBoxEX : public QObject {
    Q_OBJECT

private slots:
    // Matching ignores case but is whole-entry: "ab" does not match "ABC". An empty list reports
    // false.
    void finds_an_entry_ignoring_case() {
        QListWidget list;
        list.addItems({"ABC", "def"});
        clsListBoxEX box;
        QCOMPARE(box.F_LB_TextExists(&list, "abc", false), true);
        QCOMPARE(box.F_LB_TextExists(&list, "DEF", false), true);
        QCOMPARE(box.F_LB_TextExists(&list, "ab", false), false);
        list.clear();
        QCOMPARE(box.F_LB_TextExists(&list, "abc", false), false);
    }

    void selects_and_clears_every_entry_and_counts_the_selection() {
        QListWidget list;
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        list.addItems({"a", "b", "c"});
        clsListBoxEX box;
        QCOMPARE(box.F_LB_GetSelectedNum(&list, false), 0);
        // A second argument of -1 selects every entry and 0 clears them all. The return value is
        // nonzero on success.
        QVERIFY(box.F_LB_AllSelect(&list, -1, false) != 0);
        QCOMPARE(box.F_LB_GetSelectedNum(&list, false), 3);
        QVERIFY(box.F_LB_AllSelect(&list, 0, false) != 0);
        QCOMPARE(box.F_LB_GetSelectedNum(&list, false), 0);
    }

    // A single-selection list cannot hold every entry, so F_LB_AllSelect returns 0 and leaves the
    // list unselected.
    void cannot_select_every_entry_of_a_single_selection_list() {
        QListWidget list;
        list.addItems({"a", "b"});
        clsListBoxEX box;
        QCOMPARE(box.F_LB_AllSelect(&list, -1, false), 0);
        QCOMPARE(box.F_LB_GetSelectedNum(&list, false), 0);
    }

    // A null list gives -1 from F_LB_GetSelectedNum, 0 from F_LB_AllSelect and false from
    // F_LB_TextExists. With the last argument false no dialog is shown; with true each call shows
    // one message with an exclamation icon whose text starts "91\r\n".
    void without_a_list_fails_and_shows_the_error_box_only_when_asked() {
        ScriptedDialogsGuard dialogs;
        clsListBoxEX box;
        QCOMPARE(box.F_LB_GetSelectedNum(nullptr, false), -1);
        QCOMPARE(box.F_LB_AllSelect(nullptr, -1, false), 0);
        QCOMPARE(box.F_LB_TextExists(nullptr, "a", false), false);
        QCOMPARE(dialogs->calls().size(), size_t(0));
        QCOMPARE(box.F_LB_GetSelectedNum(nullptr, true), -1);
        QCOMPARE(box.F_LB_TextExists(nullptr, "a", true), false);
        QCOMPARE(dialogs->messageTexts().size(), 2);
        QVERIFY(dialogs->messageTexts().at(0).startsWith("91\r\n"));
        QCOMPARE(dialogs->calls().at(0).icon, MsgIcon::Exclamation);
    }
};

VELVANE_QTEST(tst_clsListBoxEX)
#include "tst_clsListBoxEX.moc"
