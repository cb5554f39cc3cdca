// The data screens on the demo database: every column type of 型見本 in the
// record editor, the order lines in the search list, and the date-time helper.
// With VELVANE_SHOTS set to a folder, each screen is also saved there as PNG.
#include "basics/modCommon.h"
#include "controls/clsListViewEX.h"
#include "data/screens/frmDateTime.h"
#include "data/screens/frmMasterA.h"
#include "data/screens/frmMasterB.h"
#include "data/screens/modDataScreens.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include "controls/clsDTPicker.h"

namespace {

// The control of one column's row in the record editor, by its object name.
template <class T>
T* row(const QWidget* editor, const char* kind, int column) {
    // Returns null when no child has that name; for example, row<QLineEdit>(b, "txtField", 5)
    // looks up the child named txtField5.
    return editor->findChild<T*>(QString::fromLatin1(kind) + QString::number(column));
}

void shoot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("VELVANE_SHOTS");
    if (dir.isEmpty()) return;
    // Pending events are handled first, so the grab shows the latest layout and text rather than a
    // half-painted widget.
    QApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class DemoScreens : public StandinSessionFixture {
protected:
    // Runs once for the whole suite: the session is started first, then the data screens are
    // registered so that F_OpenScreen can find kScreenMasterA.
    static void SetUpTestSuite() {
        StandinOptions options;
        options.seedDemo = true;
        // The "demo" given here matches the end of the gstrServerDB value that SetUp assigns.
        startWith({}, options, QStringLiteral("demo"));
        S_RegisterDataScreens();
    }

    void SetUp() override {
        StandinSessionFixture::SetUp();
        // If the base SetUp failed fatally, the globals are left untouched and the test stops
        // there.
        if (HasFatalFailure()) return;
        gstrServerDB = QStringLiteral("127.0.0.1.demo");
        // The trailing slash is kept, so gstrPathD names this test's own temporary folder as a
        // directory prefix.
        gstrPathD = folder_.path() + QLatin1Char('/');
        // These four global switches are reset for each test, so a value set by one test does not
        // carry into the next.
        gblnNoMsg = gblnComma = gblnSavePos = gblnTrace = false;
    }
    void TearDown() override {
        // The screens are collected as QPointers before any is deleted. If deleting one screen
        // also destroys another, that pointer becomes null, and deleting null does nothing.
        QList<QPointer<frmMasterA>> screens;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMasterA*>(w)) screens << f;
        for (const auto& f : screens) delete f.data();
        StandinSessionFixture::TearDown();
    }

    // Returns the first visible frmMasterA among the top-level widgets, or null if opening showed
    // none. This relies on TearDown having removed the screens left by earlier tests.
    static frmMasterA* open(const ObjectName& table) {
        F_OpenScreen(kScreenMasterA, {.object = table, .isTable = true});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMasterA*>(w); f && f->isVisible()) return f;
        return nullptr;
    }

    // Each test instance gets a new folder, and QTemporaryDir removes it when the fixture is
    // destroyed.
    QTemporaryDir folder_;
};

}  // namespace

TEST_F(DemoScreens, order_lines_are_listed_in_key_order) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open(ObjectName{"dbo", "受注明細"});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("dbo.受注明細 テーブル ： データ編集前画面（検索 ・ 一覧）"));
    // The filter text is placed verbatim after WHERE in the list query, as the expected SQL below
    // shows.
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("受注番号 <= 20"));
    f->S_Search();
    // This is an ASSERT rather than an EXPECT, so the row and label checks never run against a
    // list of the wrong size.
    ASSERT_EQ(f->listView()->ListItemsCount(), 100);
    EXPECT_EQ(f->F_ListQuery(),
              QStringLiteral(
                  "SELECT *\r\n  FROM [dbo].[受注明細]\r\n WHERE 受注番号 <= 20\r\n ORDER BY [受注番号], [行番号]"));
    EXPECT_EQ(f->listView()->ListItemsText(1, 1), "2");
    // The label shows the current row's position over the row count, here 1 of 100.
    EXPECT_EQ(find<QLabel>(f, "lblDisp")->text(), "1 / 100");
    shoot(f, QStringLiteral("frmMasterA_受注明細"));
}

TEST_F(DemoScreens, every_type_of_the_sample_table_gets_its_input_row) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open(ObjectName{"dbo", "型見本"});
    ASSERT_TRUE(f);
    // Mode 0 opens the editor with no list row selected; the screenshot name calls this mode0.
    f->S_OpenEditor(0);
    frmMasterB* b = f->findChild<frmMasterB*>();
    ASSERT_TRUE(b);
    // On failure, the texts captured by the scripted dialogs are printed to show why the editor
    // stayed hidden.
    ASSERT_TRUE(b->isVisible()) << dialogs->messageTexts().join("|").toStdString();
    EXPECT_TRUE(find<QLabel>(b, "lblHint0")->isVisibleTo(b));
    EXPECT_TRUE(find<QLabel>(b, "lblHint1")->isVisibleTo(b));
    EXPECT_FALSE(find<QPushButton>(b, "cmdExe")->isEnabled());
    EXPECT_EQ(find<QScrollBar>(b, "VScroll1")->maximum(), 11);
    EXPECT_EQ(find<QScrollBar>(b, "VScroll1")->pageStep(), 2);
    EXPECT_TRUE(find<QLineEdit>(b, "txtField5")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(b, "txtField5")->maxLength(), 25);
    // Column 18 is the first of the columns that the row test expects to show empty with the NULL
    // mark.
    EXPECT_FALSE(find<QLineEdit>(b, "txtField18")->isEnabled());
    shoot(b, QStringLiteral("frmMasterB_型見本_mode0"));
    // At the scrollbar's maximum of 11, the last row (25) is in view and the first row (0) has
    // scrolled out.
    find<QScrollBar>(b, "VScroll1")->setValue(11);
    EXPECT_TRUE(find<QLineEdit>(b, "txtField25")->isVisibleTo(b));
    EXPECT_FALSE(find<QLineEdit>(b, "txtField0")->isVisibleTo(b));
    shoot(b, QStringLiteral("frmMasterB_型見本_scrolled"));
    // The editor is closed here, before TearDown deletes its parent screen.
    b->S_Return();
}

TEST_F(DemoScreens, the_sample_row_shows_exactly_in_the_editor) {
    ScriptedDialogsGuard dialogs;
    frmMasterA* f = open(ObjectName{"dbo", "型見本"});
    ASSERT_TRUE(f);
    find<QPlainTextEdit>(f, "txtSQL")->setPlainText(QStringLiteral("番号 = 1"));
    f->S_Search();
    ASSERT_EQ(f->listView()->ListItemsCount(), 1) << dialogs->messageTexts().join("|").toStdString();
    f->listView()->LV_SetIndex(0);
    // Mode 4 opens the editor on the list row selected just above.
    f->S_OpenEditor(4);
    frmMasterB* b = f->findChild<frmMasterB*>();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isVisible()) << dialogs->messageTexts().join("|").toStdString();
    // Empty text with the NULL mark: the value is NULL or the type cannot be edited
    // (text, ntext, binary, varbinary, image, sql_variant, timestamp).
    const QString shown[] = {QStringLiteral("1"),
                             QStringLiteral("1"),
                             QStringLiteral("255"),
                             QStringLiteral("-32768"),
                             QStringLiteral("2147483647"),
                             QStringLiteral("9223372036854775807"),
                             QStringLiteral("12345678.9"),
                             QStringLiteral("3.1416"),
                             QStringLiteral("214748.3647"),
                             QStringLiteral("922337203685477.5807"),
                             QStringLiteral("3.5"),
                             QStringLiteral("0.3333333333333333"),
                             QStringLiteral("2009/11/04 09:05:00"),
                             QStringLiteral("2009/11/04 14:05:09.123"),
                             QStringLiteral("ABC       "),
                             QStringLiteral("可変長の文字列"),
                             QStringLiteral("全角ＡＢＣ     "),
                             QStringLiteral("Unicode 文字列 ①"),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"),
                             QString(),
                             QString()};
    // The count must equal the 26 expected values, so that the loop covers every input row and no
    // row goes unchecked.
    ASSERT_EQ(size_t(b->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtField\\d+$"))).size()),
              std::size(shown));
    for (size_t i = 0; i < std::size(shown); ++i) {
        EXPECT_EQ(row<QLineEdit>(b, "txtField", int(i))->text(), shown[i]) << i;
        // The NULL toggle is a push button, and it is checked exactly when the expected text is
        // empty.
        EXPECT_EQ(row<QPushButton>(b, "chkNull", int(i))->isChecked(), shown[i].isEmpty()) << i;
    }
    // Loading the row must not have raised any message.
    EXPECT_TRUE(dialogs->messageTexts().isEmpty()) << dialogs->messageTexts().join("|").toStdString();
    shoot(b, QStringLiteral("frmMasterB_型見本_row1"));
    b->S_Return();
}

TEST_F(DemoScreens, f6_puts_the_helpers_answer_into_a_date_field) {
    ScriptedDialogsGuard dialogs;
    QString asked;
    // Replaces the date-time screen with a handler that records the text it was asked about and
    // always answers a fixed value. The handler holds a reference to a local, so the real
    // registration is restored at the end of the test.
    S_RegisterScreen(kScreenDateTime, [&asked](const DateTimeRequest& r) {
        asked = r.text;
        r.answer(QStringLiteral("2009/01/09 00:00:00"));
        return true;
    });
    frmMasterA* f = open(ObjectName{"dbo", "社員"});
    ASSERT_TRUE(f);
    f->S_OpenEditor(0);
    frmMasterB* b = f->findChild<frmMasterB*>();
    ASSERT_TRUE(b);
    find<QLineEdit>(b, "txtField4")->setText(QStringLiteral("2009/1/9"));
    // F6 in the date field sends the field's text to the helper and writes the helper's answer
    // back into the field.
    QTest::keyClick(find<QLineEdit>(b, "txtField4"), Qt::Key_F6);
    EXPECT_EQ(asked, "2009/1/9");
    EXPECT_EQ(find<QLineEdit>(b, "txtField4")->text(), "2009/01/09 00:00:00");
    // The letter is rejected as it is typed, so "1a2" leaves "12" in this numeric field.
    QTest::keyClicks(find<QLineEdit>(b, "txtField0"), QStringLiteral("1a2"));
    EXPECT_EQ(find<QLineEdit>(b, "txtField0")->text(), "12");
    b->S_Return();
    // Re-registering the data screens restores the real date-time helper for later tests.
    S_RegisterDataScreens();
}

TEST(DateTimeHelper, returns_the_chosen_parts_or_the_trimmed_argument) {
    // This test uses no fixture, so it needs its own application object before it creates any
    // widget.
    ensureStandinApplication();
    frmDateTime dialog;
    // Before any button is pressed, the result is the argument with its surrounding spaces
    // trimmed.
    dialog.S_Prepare(QStringLiteral(" 2009/1/9 "));
    EXPECT_EQ(dialog.F_Result(), "2009/1/9");
    // With both parts in use, cmdExe0 gives the full date-time, zero-padded: 2009/1/9 becomes
    // 2009/01/09 00:00:00.
    find<QPushButton>(&dialog, "cmdExe0")->click();
    EXPECT_EQ(dialog.F_Result(), "2009/01/09 00:00:00");
    shoot(&dialog, QStringLiteral("frmDateTime"));

    dialog.S_Prepare(QString());
    // With only the date part in use and an empty argument, the result is today's date.
    find<QCheckBox>(&dialog, "chkUse1")->setChecked(false);
    find<QPushButton>(&dialog, "cmdExe0")->click();
    EXPECT_EQ(dialog.F_Result(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));

    dialog.S_Prepare(QStringLiteral("12:34:56"));
    // With only the time part in use, the result is the time alone.
    find<QCheckBox>(&dialog, "chkUse0")->setChecked(false);
    find<QPushButton>(&dialog, "cmdExe0")->click();
    EXPECT_EQ(dialog.F_Result(), "12:34:56");

    dialog.S_Prepare(QStringLiteral("2009/11/04 9:05"));
    // With neither part in use, cmdExe0 yields an empty result.
    find<QCheckBox>(&dialog, "chkUse0")->setChecked(false);
    find<QCheckBox>(&dialog, "chkUse1")->setChecked(false);
    find<QPushButton>(&dialog, "cmdExe0")->click();
    EXPECT_EQ(dialog.F_Result(), "");

    dialog.S_Prepare(QStringLiteral(" not a date "));
    // cmdExe1 returns the trimmed argument, even when it is not a date.
    find<QPushButton>(&dialog, "cmdExe1")->click();
    EXPECT_EQ(dialog.F_Result(), "not a date");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("日時入力補助画面"));
}
