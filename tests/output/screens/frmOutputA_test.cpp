// The single-table output screen driven headless through the dialog seam.
#include "output/screens/frmOutputA.h"
#include "output/OutputStandin.h"
#include "output/screens/modOthers_S_ReportShown.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// One table with three known rows, so each data output below has exact expected text.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE dbo.画面見本 (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(20) NULL)"),
    QStringLiteral("INSERT INTO dbo.画面見本 VALUES (1, N'一'), (2, N'二'), (3, N'三')"),
};

// One of a row of options, by its object name: the group's name and its number.
QRadioButton* option(const QWidget* form, const char* group, int number) {
    // Object names are the group name followed by the index, so option(form, "optKind", 2) finds
    // optKind2.
    return form->findChild<QRadioButton*>(QString::fromLatin1(group) + QString::number(number));
}

}  // namespace

class OutputScreenA : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(kSchema); }
    void SetUp() override {
        OutputSuite::SetUp();
        auto seam = std::make_unique<ScriptedDialogs>();
        dialogs_ = seam.get();
        setDialogs(std::move(seam));
        readModel(ObjectName{"dbo", "画面見本"});
        // The output folder is set to the test's temporary directory before the form is made, so
        // the default path the form fills in lands there.
        gstrPathA = dir_.path();
        form_ = std::make_unique<frmOutputA>();
        form_->S_Load({QStringLiteral("dbo"), QStringLiteral("画面見本")}, QString());
    }
    void TearDown() override {
        form_.reset();
        setDialogs(nullptr);
        OutputSuite::TearDown();
    }
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<frmOutputA> form_;
};

TEST_F(OutputScreenA, contents_choose_their_file_types_and_the_path_follows_the_type) {
    // The default path is schema.table with the extension of the default csv type.
    EXPECT_EQ(find<QLineEdit>(form_.get(), "txtPath")->text(), path(QStringLiteral("dbo.画面見本.csv")));
    // Type 4 is off for the first content; choosing kind 2 later checks it and disables types 0 to
    // 3.
    EXPECT_FALSE(find<QRadioButton>(form_.get(), "optFileType4")->isEnabled());
    find<QRadioButton>(form_.get(), "optFileType2")->click();
    // Changing the type swaps the path's extension to match.
    EXPECT_TRUE(find<QLineEdit>(form_.get(), "txtPath")->text().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(find<QRadioButton>(form_.get(), "optLine0")->isEnabled());
    find<QRadioButton>(form_.get(), "optKind2")->click();
    EXPECT_TRUE(find<QRadioButton>(form_.get(), "optFileType4")->isChecked());
    // For kind 2, types 0 to 3, the heading choice and the progress box are all disabled, and the
    // path takes the .sql extension.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(option(form_.get(), "optFileType", i)->isEnabled());
    EXPECT_FALSE(find<QRadioButton>(form_.get(), "optHeader0")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(form_.get(), "chkPrg")->isEnabled());
    EXPECT_TRUE(find<QLineEdit>(form_.get(), "txtPath")->text().endsWith(QStringLiteral(".sql")));
    // Going back to kind 0 returns the type to 0.
    find<QRadioButton>(form_.get(), "optKind0")->click();
    EXPECT_TRUE(find<QRadioButton>(form_.get(), "optFileType0")->isChecked());
    find<QRadioButton>(form_.get(), "optFileType3")->click();
    // Type 3 forces heading option 1 and locks the other choice.
    EXPECT_TRUE(find<QRadioButton>(form_.get(), "optHeader1")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(form_.get(), "optHeader0")->isEnabled());
    // Once the path is typed by hand, changing the type leaves it exactly as typed.
    find<QLineEdit>(form_.get(), "txtPath")->setText(QStringLiteral("/tmp/page.html"));
    find<QRadioButton>(form_.get(), "optFileType1")->click();
    EXPECT_EQ(find<QLineEdit>(form_.get(), "txtPath")->text(), QStringLiteral("/tmp/page.html"));
}

TEST_F(OutputScreenA, the_fast_excel_type_leaves_the_heading_and_border_choices_for_the_other_types) {
    // Run for both heading values, so a restored choice cannot match by chance.
    for (const int header : {0, 1}) {
        find<QRadioButton>(form_.get(), "optFileType2")->click();
        option(form_.get(), "optHeader", header)->click();
        find<QRadioButton>(form_.get(), "optLine1")->click();
        // Type 3 always shows heading option 1, and the border choice made under type 2 is still
        // checked there.
        find<QRadioButton>(form_.get(), "optFileType3")->click();
        EXPECT_TRUE(find<QRadioButton>(form_.get(), "optHeader1")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(form_.get(), "optLine1")->isChecked());
        find<QRadioButton>(form_.get(), "optFileType0")->click();
        // Leaving type 3 brings back the heading chosen before it, and type 2 keeps its border
        // choice too.
        EXPECT_TRUE(option(form_.get(), "optHeader", header)->isChecked()) << header;
        find<QRadioButton>(form_.get(), "optFileType2")->click();
        EXPECT_TRUE(find<QRadioButton>(form_.get(), "optLine1")->isChecked());
        EXPECT_TRUE(option(form_.get(), "optHeader", header)->isChecked()) << header;
    }
}

TEST_F(OutputScreenA, a_blank_path_is_refused_with_a_warning) {
    // A path of spaces counts as blank, and the warning is the only message shown.
    find<QLineEdit>(form_.get(), "txtPath")->setText(QStringLiteral("  "));
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_EQ(dialogs_->messageTexts(), QStringList{QStringLiteral("パスを入力して下さい。")});
}

TEST_F(OutputScreenA, data_with_an_ordering_in_the_where_box_is_written_and_a_rerun_replaces_it) {
    // The where box carries its own ordering, so F_OutputSQL uses it in place of a default and
    // joins the two lines with a space.
    find<QPlainTextEdit>(form_.get(), "txtWhere")->setPlainText(QStringLiteral("番号 >= 2\r\norder by 番号 desc"));
    EXPECT_EQ(form_->F_OutputSQL(),
              QStringLiteral("SELECT * FROM [dbo].[画面見本] WHERE 番号 >= 2 order by 番号 desc"));
    const QString file = find<QLineEdit>(form_.get(), "txtPath")->text();
    // The first run creates the file; the second finds it, asks to replace it, and gets the queued
    // Yes.
    find<QPushButton>(form_.get(), "cmdExe")->click();
    dialogs_->answerMessage(MsgResult::Yes);  // the file exists now: replace it
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // Rows 3 then 2 show both the filter and the descending order, and the file holds only the
    // second run's quoted, CRLF-ended rows.
    EXPECT_EQ(textOf(file), QStringLiteral("\"番号\",\"名前\"\r\n\"3\",\"三\"\r\n\"2\",\"二\"\r\n"));
    EXPECT_EQ(dialogs_->messageTexts(),
              (QStringList{QStringLiteral("出力しました。"), kOutputReplace, QStringLiteral("出力しました。")}));
    // After the run the start button is shown again, unless the form was never shown, and it has
    // its start caption back.
    EXPECT_TRUE(find<QPushButton>(form_.get(), "cmdExe")->isVisible() || !form_->isVisible());
    EXPECT_EQ(find<QPushButton>(form_.get(), "cmdExe")->text(), QStringLiteral("出力開始(&O)"));
}

TEST_F(OutputScreenA, design_documents_inserts_and_create_statements_reach_their_files) {
    struct Case {
        int kind;
        int type;
        const char* name;
        const char* contains;
    };
    // Kind 1 writes design rows as csv or tab text, kind 2 create statements and kind 3 insert
    // statements, each checked by a piece of text it must contain.
    const Case cases[] = {{1, 0, "d.csv", "\"2\",\"名前\",\"nvarchar\""},
                          {1, 1, "d.txt", "\"1\"\t\"番号\"\t\"int\""},
                          {2, 4, "c.sql", "CREATE TABLE"},
                          {3, 4, "i.sql", "INSERT INTO [dbo].[画面見本] VALUES(3, N'三');"}};
    for (const Case& c : cases) {
        option(form_.get(), "optKind", c.kind)->click();
        option(form_.get(), "optFileType", c.type)->click();
        find<QLineEdit>(form_.get(), "txtPath")->setText(path(QString::fromLatin1(c.name)));
        find<QPushButton>(form_.get(), "cmdExe")->click();
        EXPECT_TRUE(textOf(path(QString::fromLatin1(c.name))).contains(QString::fromUtf8(c.contains))) << c.name;
    }
    // The workbook is binary, so only its existence is checked.
    find<QRadioButton>(form_.get(), "optKind1")->click();
    find<QRadioButton>(form_.get(), "optFileType2")->click();
    find<QLineEdit>(form_.get(), "txtPath")->setText(path(QStringLiteral("d.xlsx")));
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("d.xlsx"))));
}

TEST_F(OutputScreenA, a_read_only_target_is_reported_and_kept) {
    const QString file = path(QStringLiteral("ro.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Owner read only, so the write fails after the replace question is answered Yes.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    find<QLineEdit>(form_.get(), "txtPath")->setText(file);
    dialogs_->answerMessage(MsgResult::Yes);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_EQ(dialogs_->messageTexts(), (QStringList{kOutputReplace, QStringLiteral("読取専用ファイルです。")}));
    // The empty file is still empty, so nothing was written to it.
    EXPECT_EQ(bytesOf(file), QByteArray());
}

TEST_F(OutputScreenA, the_stop_button_or_esc_pressed_mid_run_keeps_the_rows_written_so_far) {
    // The progress box turns on the bar, whose valueChanged signal drives the presses below.
    find<QCheckBox>(form_.get(), "chkPrg")->setChecked(true);
    const QString file = find<QLineEdit>(form_.get(), "txtPath")->text();
    const auto pressEsc = [this] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &esc);
    };
    for (const bool useEsc : {false, true}) {
        // Pressed once the bar has moved, when the run next lets events through.
        const auto pressed = QObject::connect(
            find<QProgressBar>(form_.get(), "prgBar"), &QProgressBar::valueChanged, form_.get(), [&](int value) {
                if (value > 0)
                    QTimer::singleShot(0, form_.get(), [&] {
                        // The stop button must be shown and enabled mid-run, or the press would
                        // prove nothing.
                        ASSERT_TRUE(find<QPushButton>(form_.get(), "cmdStop")->isVisibleTo(form_.get()) &&
                                    find<QPushButton>(form_.get(), "cmdStop")->isEnabled());
                        if (useEsc)
                            pressEsc();
                        else
                            find<QPushButton>(form_.get(), "cmdStop")->click();
                    });
            });
        // The first pass left the file behind, so this pass must answer the replace question,
        // which puts its stop message at index 2.
        if (useEsc) dialogs_->answerMessage(MsgResult::Yes);  // replace the first run's file
        find<QPushButton>(form_.get(), "cmdExe")->click();
        // Disconnected each pass, so the second run does not get two handlers.
        QObject::disconnect(pressed);
        EXPECT_EQ(dialogs_->messageTexts().value(useEsc ? 2 : 0), kOutputStopped) << useEsc;
        // Both passes stop after two of the three rows, and those two rows stay in the file.
        EXPECT_EQ(textOf(file), QStringLiteral("\"番号\",\"名前\"\r\n\"1\",\"一\"\r\n\"2\",\"二\"\r\n")) << useEsc;
        // After a stop the stop button is hidden again.
        EXPECT_FALSE(find<QPushButton>(form_.get(), "cmdStop")->isVisibleTo(form_.get()));
    }
    // Idle, the cancel button is hidden: Esc leaves the screen as it is.
    form_->show();
    pressEsc();
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(OutputScreenA, an_existing_file_is_replaced_only_when_the_person_says_yes) {
    const QString file = path(QStringLiteral("dbo.画面見本.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    find<QPushButton>(form_.get(), "cmdExe")->click();  // Enter presses No, the default
    // Only the question was shown, with Yes and No and No as the default; No writes nothing and
    // adds no further message.
    ASSERT_EQ(dialogs_->calls().size(), 1u);
    EXPECT_EQ(dialogs_->calls()[0].text, QStringLiteral("ファイルが存在します。上書きしますか？"));
    EXPECT_EQ(dialogs_->calls()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs_->calls()[0].defaultButton, MsgResult::No);
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
    find<QRadioButton>(form_.get(), "optKind2")->click();  // every content asks
    find<QLineEdit>(form_.get(), "txtPath")->setText(file);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // The kind 2 run asks as well, and its default No keeps the old bytes.
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
    dialogs_->answerMessage(MsgResult::Yes);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_TRUE(textOf(file).startsWith(QStringLiteral("CREATE TABLE")));
    // Three questions, the first two answered by the default No, then the done message of the run
    // answered Yes.
    EXPECT_EQ(dialogs_->messageTexts(), (QStringList{kOutputReplace, kOutputReplace, kOutputReplace, kOutputDone}));
}

TEST_F(OutputScreenA, a_file_chosen_in_the_save_dialog_is_not_asked_about_again) {
    const QString file = path(QStringLiteral("chosen.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dialogs_->answerFile(file);
    // A path chosen in the save dialog counts as already agreed to replace, so the run asks
    // nothing.
    find<QPushButton>(form_.get(), "cmdGetPath")->click();
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_EQ(dialogs_->messageTexts(), QStringList{kOutputDone});
    EXPECT_TRUE(textOf(file).startsWith(QStringLiteral("\"番号\"")));
}

TEST_F(OutputScreenA, a_definition_that_cannot_be_read_again_writes_nothing) {
    // The model was read when the screen opened; then the table went, or the connection.
    struct Case {
        const char* name;
        bool dropped;
    } const cases[] = {{"table_dropped", true}, {"connection_lost", false}};
    // Each case makes a fresh table, reads its model and reloads the form for it, and only then
    // breaks it.
    for (const Case& c : cases) {
        gcnDB->Execute(QStringLiteral("CREATE TABLE dbo.消える表 (番号 int NOT NULL PRIMARY KEY)"));
        readModel(ObjectName{"dbo", "消える表"});
        form_->S_Load({QStringLiteral("dbo"), QStringLiteral("消える表")}, QString());
        if (c.dropped)
            gcnDB->Execute(QStringLiteral("DROP TABLE dbo.消える表"));
        else
            gstrConnect.replace(QRegularExpression(QStringLiteral("Port=\\d+")), QStringLiteral("Port=1"));
        // Both design kinds must read the definition again, so each one has to fail.
        for (const int kind : {1, 2}) {
            const QString file = path(QStringLiteral("%1_%2.txt").arg(QString::fromLatin1(c.name)).arg(kind));
            option(form_.get(), "optKind", kind)->click();
            find<QLineEdit>(form_.get(), "txtPath")->setText(file);
            const qsizetype before = dialogs_->messageTexts().size();
            find<QPushButton>(form_.get(), "cmdExe")->click();
            const QStringList shown = dialogs_->messageTexts().mid(before);
            // No file is left, exactly one message is shown, and it is not the done message.
            EXPECT_FALSE(QFile::exists(file)) << c.name << kind;
            EXPECT_EQ(shown.size(), 1) << c.name << kind << shown.join(u'|').toStdString();
            EXPECT_FALSE(shown.contains(kOutputDone)) << c.name << kind;
        }
        // connect() gives back a working connect string for the next case.
        gstrConnect = connect();
        // Only the lost-connection case still has its table to drop.
        if (!c.dropped) gcnDB->Execute(QStringLiteral("DROP TABLE dbo.消える表"));
    }
}
