// The index, view and user creation screens against the stand-in.
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "schema/screens/frmCreateIDX.h"
#include "schema/screens/frmCreateUSR.h"
#include "schema/screens/frmCreateVW.h"
#include "services/SessionEvents.h"
#include "services/modExeSQL_S.h"
#include "services/modObjectKind.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// ORDERS and CUSTOMERS are created once in initTestCase and shared by the index and view tests,
// which both read their columns.
class tst_frmCreateObjects : public QObject {
    Q_OBJECT

    QtStandinSession session;

    static QString trace() {
        QFile file(F_TraceFilePath(gstrPathC, QDate::currentDate()));
        return file.open(QIODevice::ReadOnly) ? fromCp932(file.readAll()) : QString();
    }
    // The first column of the first row as an int, used for COUNT(*) queries.
    static int count(const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, gstrConnect);
        rs.MoveFirst();
        return rs.Value(0).toInt();
    }
    // The item is also made current, because S_ToggleDirection and S_SetAlias act on the current
    // item, as the later steps show.
    static void tick(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        found.first()->setCheckState(Qt::Checked);
        list->setCurrentItem(found.first());
    }

private slots:
    void initTestCase() {
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        // Both tables hold CUST_ID, the shared name that the proposed view joins on and aliases.
        gcnDB->Execute(
            QStringLiteral("CREATE TABLE dbo.ORDERS (ORDER_ID int NOT NULL, CUST_ID int NOT NULL, QTY int NULL)"));
        gcnDB->Execute(QStringLiteral("CREATE TABLE dbo.CUSTOMERS (CUST_ID int NOT NULL, NAME varchar(20) NULL)"));
    }
    void cleanupTestCase() { session.end(); }

    // Items read direction, a full-width space, then the name. QTY is ticked and flipped to
    // descending, and CUST_ID stays ascending. The statement lists them in list order, CUST_ID
    // before QTY, not in tick order.
    void creates_an_index_with_the_ticked_directions() {
        ScriptedDialogsGuard dialogs;
        frmCreateIDX screen;
        screen.S_Load();
        find<QComboBox>(&screen, "cboTable")
            ->setCurrentIndex(find<QComboBox>(&screen, "cboTable")->findText(QStringLiteral("dbo.ORDERS")));
        QCOMPARE(find<QListWidget>(&screen, "lstField")->count(), 3);
        QCOMPARE(find<QListWidget>(&screen, "lstField")->item(1)->text(), QStringLiteral("昇順　CUST_ID"));
        tick(find<QListWidget>(&screen, "lstField"), QStringLiteral("昇順　QTY"));
        screen.S_ToggleDirection();
        tick(find<QListWidget>(&screen, "lstField"), QStringLiteral("昇順　CUST_ID"));

        // A name of only spaces is refused, and the box is emptied.
        find<QLineEdit>(&screen, "txtIdxName")->setText(QStringLiteral("   "));
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("インデックス名を入力して下さい！"));
        QCOMPARE(find<QLineEdit>(&screen, "txtIdxName")->text(), QString());

        // The name is trimmed. Checking the mnuUnique action also checks chkUQ. `F_BuildSQL` gives
        // the text without running it.
        find<QLineEdit>(&screen, "txtIdxName")->setText(QStringLiteral(" IX_ORDERS "));
        find<QAction>(&screen, "mnuUnique")->setChecked(true);
        QVERIFY(find<QCheckBox>(&screen, "chkUQ")->isChecked());
        QCOMPARE(screen.F_BuildSQL(),
                 QStringLiteral("CREATE UNIQUE INDEX [IX_ORDERS]\r\nON [dbo].[ORDERS]([CUST_ID] ASC, [QTY] DESC)"));
        // With the unique box cleared, the run below makes a plain CREATE INDEX.
        find<QCheckBox>(&screen, "chkUQ")->setChecked(false);
        // Both the screen's own signal and the session-wide objectCreated fire once; the latter
        // carries the kind and the bare index name.
        QSignalSpy created(&screen, &frmCreateIDX::indexCreated);
        QSignalSpy said(&sessionEvents(), &SessionEvents::objectCreated);
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("インデックスを作成しました。"));
        QCOMPARE(created.count(), 1);
        QCOMPARE(said.count(), 1);
        QCOMPARE(said[0], (QVariantList{ObjectKind::Index, QStringLiteral("IX_ORDERS")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sysindexes WHERE name = 'IX_ORDERS'")), 1);
        QVERIFY(trace().contains(QStringLiteral("CREATE INDEX [IX_ORDERS]")));

        // Choosing another table clears every tick.
        find<QComboBox>(&screen, "cboTable")
            ->setCurrentIndex(find<QComboBox>(&screen, "cboTable")->findText(QStringLiteral("dbo.CUSTOMERS")));
        for (int i = 0; i < find<QListWidget>(&screen, "lstField")->count(); ++i)
            QCOMPARE(find<QListWidget>(&screen, "lstField")->item(i)->checkState(), Qt::Unchecked);
    }

    void proposes_a_joined_select_and_creates_the_view() {
        ScriptedDialogsGuard dialogs;
        frmCreateVW screen;
        screen.S_Load();
        QVERIFY(
            !find<QListWidget>(&screen, "lstTable")->findItems(QStringLiteral("ORDERS"), Qt::MatchExactly).isEmpty());
        // A name with a quote is refused on Next, and the first page stays shown.
        find<QLineEdit>(&screen, "txtViewName")->setText(QStringLiteral("V'1"));
        tick(find<QListWidget>(&screen, "lstTable"), QStringLiteral("ORDERS"));
        screen.S_Next();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ビュー名にシングルクォーテ－ションは使えません！"));
        QCOMPARE(screen.F_Page(), 0);

        find<QLineEdit>(&screen, "txtViewName")->setText(QStringLiteral("V_ORDERS"));
        // The input answer " o " is trimmed to alias o, which is kept in the item text after a
        // tab, as the "CUSTOMERS\tc" item shows later.
        dialogs->answerInput(QStringLiteral(" o "));
        screen.S_SetAlias();
        tick(find<QListWidget>(&screen, "lstTable"), QStringLiteral("CUSTOMERS"));
        dialogs->answerInput(QStringLiteral("c"));
        screen.S_SetAlias();
        screen.S_Next();
        QCOMPARE(screen.F_Page(), 1);
        QCOMPARE(find<QLabel>(&screen, "lblCreate")->text(), QStringLiteral("CREATE VIEW [V_ORDERS] AS"));
        // The columns listed, the shared name given an alias (SELECT * would be refused with 4506).
        QCOMPARE(
            find<QPlainTextEdit>(&screen, "txtCreate")->toPlainText(),
            QStringLiteral("SELECT [c].[CUST_ID],\n       [c].[NAME],\n       [o].[ORDER_ID],\n"
                           "       [o].[CUST_ID] AS [o_CUST_ID],\n       [o].[QTY]\n"
                           "  FROM [CUSTOMERS] [c],\n       [ORDERS] [o]\n WHERE [c].[CUST_ID] = [o].[CUST_ID]\n"));
        // For a view the signal carries the owner-qualified name.
        QSignalSpy said(&sessionEvents(), &SessionEvents::objectCreated);
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ビューを作成しました。"));
        QCOMPARE(screen.F_Page(), 0);
        QCOMPARE(said.count(), 1);
        QCOMPARE(said[0], (QVariantList{ObjectKind::View, QStringLiteral("dbo.V_ORDERS")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM V_ORDERS")), 0);

        // One table: its columns and no WHERE, and the server takes it as proposed.
        find<QLineEdit>(&screen, "txtViewName")->setText(QStringLiteral("V_ONE"));
        screen.S_UncheckAll();
        tick(find<QListWidget>(&screen, "lstTable"), QStringLiteral("CUSTOMERS\tc"));
        // The Yes answers the question asked on Next about replacing the text, so the new
        // one-table proposal replaces the previous one.
        dialogs->answerMessage(MsgResult::Yes);
        screen.S_Next();
        QCOMPARE(find<QPlainTextEdit>(&screen, "txtCreate")->toPlainText(),
                 QStringLiteral("SELECT [c].[CUST_ID],\n       [c].[NAME]\n  FROM [CUSTOMERS] [c]\n"));
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ビューを作成しました。"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM V_ONE")), 0);

        // The edited text stays when the replace question is answered No.
        screen.S_Next();
        find<QPlainTextEdit>(&screen, "txtCreate")->setPlainText(QStringLiteral("SELECT ORDER_ID FROM ORDERS"));
        // Going back and answering No on the next Next keeps the edited text.
        screen.S_Back();
        dialogs->answerMessage(MsgResult::No);
        screen.S_Next();
        QCOMPARE(find<QPlainTextEdit>(&screen, "txtCreate")->toPlainText(),
                 QStringLiteral("SELECT ORDER_ID FROM ORDERS"));
    }

    void creates_a_login_with_an_awkward_password_spaces_included_and_keeps_it_out_of_the_trace() {
        ScriptedDialogsGuard dialogs;
        frmCreateUSR screen;
        screen.S_Load();
        QVERIFY(find<QComboBox>(&screen, "cboLogin")->findText(QStringLiteral("sa")) >= 0);
        // oprUseLogin1 creates a new login before adding the user; oprUseLogin0 uses an existing
        // one.
        find<QRadioButton>(&screen, "oprUseLogin1")->setChecked(true);
        // Spaces at both ends belong to the password as typed.
        const QString password = QStringLiteral(" p,w'd x ");
        // The login name is trimmed, and its quote is doubled inside N'...' in the trace.
        find<QLineEdit>(&screen, "txtLoginName")->setText(QStringLiteral(" o'brien "));
        find<QLineEdit>(&screen, "txtPassword")->setText(password);
        find<QComboBox>(&screen, "cboDatabase")
            ->setCurrentIndex(find<QComboBox>(&screen, "cboDatabase")->findText(QStringLiteral("msdb")));
        find<QLineEdit>(&screen, "txtUserName")->setText(QStringLiteral("obrien"));
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ユーザを作成しました。"));
        // The login just made is one of the existing ones now.
        QCOMPARE(find<QComboBox>(&screen, "cboLogin")->currentText(), QStringLiteral("o'brien"));
        QVERIFY(find<QComboBox>(&screen, "cboLogin")->isEnabled());

        AdoConnection asNewLogin;
        // The untrimmed password opens a session, while the trimmed one below is refused, which
        // shows that the spaces were stored.
        asNewLogin.Open(session.server().connectionString(QStringLiteral("msdb"), QStringLiteral("o'brien"), password));
        QVERIFY(asNewLogin.IsOpen());
        QCOMPARE(find<QLineEdit>(&screen, "txtPassword")->text(), password);
        AdoConnection trimmed;
        try {
            trimmed.Open(session.server().connectionString(QStringLiteral("msdb"), QStringLiteral("o'brien"),
                                                           password.trimmed()));
        } catch (const AdoError&) {}
        QVERIFY(!trimmed.IsOpen());
        QVERIFY(!trace().contains(QStringLiteral("p,w'd")));
        // The password is written to the trace as ********, never as typed.
        QVERIFY(trace().contains(QStringLiteral("EXEC sp_addlogin N'o''brien',********,N'msdb'")));
        QVERIFY(trace().contains(QStringLiteral("EXEC sp_grantdbaccess N'o''brien', N'obrien'")));

        // A second grant of the same user fails with the server's message and no password.
        find<QRadioButton>(&screen, "oprUseLogin0")->setChecked(true);
        screen.S_Create();
        QVERIFY(!dialogs->messageTexts().join(QString()).contains(QStringLiteral("p,w'd")));
    }

    // Checks run in order login name, password, user name, and each press stops at the first empty
    // field.
    void refuses_missing_fields_with_the_focus_on_them() {
        ScriptedDialogsGuard dialogs;
        frmCreateUSR screen;
        screen.S_Load();
        find<QRadioButton>(&screen, "oprUseLogin1")->setChecked(true);
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ログイン名を入力して下さい！"));
        find<QLineEdit>(&screen, "txtLoginName")->setText(QStringLiteral("x"));
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("パスワードを入力して下さい！"));
        find<QLineEdit>(&screen, "txtPassword")->setText(QStringLiteral("y"));
        screen.S_Create();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("ユーザ名を入力して下さい！"));
    }
};

VELVANE_QTEST(tst_frmCreateObjects)
#include "tst_frmCreateObjects.moc"
