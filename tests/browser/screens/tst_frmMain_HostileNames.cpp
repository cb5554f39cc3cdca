// Emptying and dropping from the main screen, headless, a table whose name
// holds a closing bracket, a dot or brackets around it, beside the table its
// name would have become with the brackets stripped or split at the dot.
#include "basics/modCommon.h"
#include "browser/screens/frmMain.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "controls/clsListViewEX.h"
#include "support/FindWidget.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QtTest>

namespace {

// Pairs a table whose name needs bracket quoting with the table that a name stripped of brackets
// or split at its dot would reach instead.
struct Pair {
    const char* name;   // its own table's name
    // Already bracket-quoted with ']' doubled, so the setup SQL reaches the right table.
    const char* table;  // written out by hand in SQL
    const char* decoy;  // the table the stripped or split name would reach
    const char* decoyName;
};

// The decoy gets two rows and the real table one. A count of 0 on the real table and 2 on the
// decoy therefore proves that the statement hit only the selected table.
const Pair kPairs[] = {
    {"x]y z", "dbo.[x]]y z]", "dbo.[xy z]", "xy z"},
    {"[a]", "dbo.[[a]]]", "dbo.a", "a"},
    {"dbo.x", "dbo.[dbo.x]", "dbo.x", "x"},
};

// Matches the list's first column, which shows owner.name with no quoting.
QString shownName(const char* name) { return QStringLiteral("dbo.") + QString::fromUtf8(name); }

}  // namespace

class tst_frmMain_HostileNames : public QObject {
    Q_OBJECT

    QtStandinSession session;

    int countOf(const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, gstrConnect);
        return rs.Value(0).toInt();
    }
    // table must already be quoted, as the table and decoy fields are.
    int rows(const char* table) { return countOf(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)); }
    // Compares the bare name against sysobjects; exactly one match means the object exists.
    bool exists(const char* name) {
        return countOf(
                   QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE name = N'%1'").arg(QString::fromUtf8(name))) ==
               1;
    }
    static QStringList shown(const frmMain& screen) {
        QStringList out;
        for (int r = 0; r < screen.listView()->ListItemsCount(); ++r) out << screen.listView()->ListItemsText(r, 0);
        return out;
    }
    // Fails the test if the text is not listed, then selects that row.
    static void select(frmMain& screen, const QString& text) {
        const int row = int(shown(screen).indexOf(text));
        QVERIFY2(row >= 0, qPrintable(text));
        screen.listView()->LV_SetIndex(row);
    }
    // Checks that the action is enabled before triggering it, so a disabled menu fails the test
    // instead of silently doing nothing.
    static void trigger(const frmMain& screen, const char* name) {
        auto* action = find<QAction>(screen, QString::fromLatin1(name));
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
    }

private slots:
    void initTestCase() {
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        // The real table takes one row and the decoy two.
        for (const Pair& p : kPairs) {
            session.run({QStringLiteral("CREATE TABLE %1 (K int NOT NULL)").arg(QString::fromUtf8(p.table)),
                         QStringLiteral("INSERT INTO %1 VALUES (1)").arg(QString::fromUtf8(p.table)),
                         QStringLiteral("CREATE TABLE %1 (K int NOT NULL)").arg(QString::fromUtf8(p.decoy)),
                         QStringLiteral("INSERT INTO %1 VALUES (1) INSERT INTO %1 VALUES (2)")
                             .arg(QString::fromUtf8(p.decoy))});
        }
        gblnTrace = false;
        gblnSavePos = false;
        // Keeps the completion notices on, since the emptying test compares the last one.
        gblnNoMsg = false;
    }
    void cleanupTestCase() { session.end(); }

    // The scripted dialog answers Yes to each confirmation; the notice must name the table as
    // listed, with brackets and dot untouched.
    void emptying_reaches_the_selected_table_and_says_so_by_its_own_name() {
        ScriptedDialogsGuard dialogs;
        frmMain screen;
        find<QComboBox>(screen, "cboUser")->setCurrentText(QStringLiteral("dbo"));
        find<QComboBox>(screen, "cboKind")->setCurrentIndex(0);
        for (const Pair& p : kPairs) {
            const QString name = shownName(p.name);
            select(screen, name);
            dialogs->answerMessage(MsgResult::Yes);
            trigger(screen, "mnuTableExe1");
            QCOMPARE(rows(p.table), 0);
            QCOMPARE(rows(p.decoy), 2);
            QCOMPARE(dialogs->messageTexts().last(), name + QStringLiteral(" のデータを全件削除しました"));
        }
    }

    // After each drop the decoy must still exist, still hold both rows and still be listed, while
    // only the selected row leaves the list.
    void dropping_removes_the_selected_table_and_its_row_only() {
        ScriptedDialogsGuard dialogs;
        frmMain screen;
        find<QComboBox>(screen, "cboUser")->setCurrentText(QStringLiteral("dbo"));
        find<QComboBox>(screen, "cboKind")->setCurrentIndex(0);
        for (const Pair& p : kPairs) {
            const QString name = shownName(p.name);
            select(screen, name);
            dialogs->answerMessage(MsgResult::Yes);
            trigger(screen, "mnuTableExe2");
            QVERIFY2(!exists(p.name), p.name);
            QVERIFY2(exists(p.decoyName), p.decoyName);
            QCOMPARE(rows(p.decoy), 2);
            QVERIFY(!shown(screen).contains(name));
            QVERIFY(shown(screen).contains(shownName(p.decoyName)));
        }
    }
};

VELVANE_QTEST(tst_frmMain_HostileNames)
#include "tst_frmMain_HostileNames.moc"
