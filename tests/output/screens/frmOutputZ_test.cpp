// The batch output screen driven headless through the dialog seam.
#include "output/screens/frmOutputZ.h"
#include "output/OutputStandin.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Report.h"
#include "output/screens/modOthers_S_ReportShown.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Two tables in different schemas share a name, which the no-schema check needs.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE dbo.一括A (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(20) NULL)"),
    QStringLiteral("CREATE TABLE dbo.一括B (鍵 char(4) NOT NULL)"),
    QStringLiteral("CREATE TABLE sales.一括A (番号 int NOT NULL)"),
    // Names that look like paths or hide their file, and two that share a file name.
    QStringLiteral("CREATE TABLE sales.[../x] (A int NULL)"),
    QStringLiteral("CREATE TABLE sales.[.h] (A int NULL)"),
    QStringLiteral("CREATE TABLE sales.[受注/明細] (A int NULL)"),
    QStringLiteral("CREATE TABLE sales.[a/b] (A int NULL)"),
    QStringLiteral("CREATE TABLE sales.[x\ty] (A int NULL)"),
    QStringLiteral("CREATE TABLE sales.[x_y] (A int NULL)"),
};

}  // namespace

class OutputScreenZ : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(kSchema); }
    void SetUp() override {
        OutputSuite::SetUp();
        auto seam = std::make_unique<ScriptedDialogs>();
        dialogs_ = seam.get();
        setDialogs(std::move(seam));
        // The batch folder is the test's temporary directory, so per-object files land there.
        gstrPathB = dir_.path();
        form_ = std::make_unique<frmOutputZ>();
        form_->S_Load();
    }
    void TearDown() override {
        form_.reset();
        setDialogs(nullptr);
        OutputSuite::TearDown();
    }
    // Selects exactly the listed items by their text, schema.name, and clears every other one.
    void select(const QStringList& names) {
        for (int i = 0; i < find<QListWidget>(form_.get(), "lstObject")->count(); ++i)
            find<QListWidget>(form_.get(), "lstObject")
                ->item(i)
                ->setSelected(names.contains(find<QListWidget>(form_.get(), "lstObject")->item(i)->text()));
    }
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<frmOutputZ> form_;
};

TEST_F(OutputScreenZ, the_checks_refuse_before_anything_is_written) {
    // Nothing is selected yet, so the first click gives the no-target message.
    find<QPushButton>(form_.get(), "cmdExe")->click();
    find<QComboBox>(form_.get(), "cboUser")->setCurrentIndex(0);  // 全ユーザ
    select({QStringLiteral("dbo.一括A"), QStringLiteral("sales.一括A")});
    // Without schemas both selections would write the same name, so the run is refused.
    find<QCheckBox>(form_.get(), "chkNoSchema")->setChecked(true);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    find<QCheckBox>(form_.get(), "chkNoSchema")->setChecked(false);
    // A folder that does not exist is refused, and the box gains a trailing slash while it is
    // checked.
    find<QLineEdit>(form_.get(), "txtPath")->setText(path(QStringLiteral("missing")));
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_EQ(find<QLineEdit>(form_.get(), "txtPath")->text(), path(QStringLiteral("missing/")));
    // In single-file mode a folder path is refused.
    find<QCheckBox>(form_.get(), "chkSepFile")->setChecked(false);
    find<QLineEdit>(form_.get(), "txtPath")->setText(dir_.path());
    find<QPushButton>(form_.get(), "cmdExe")->click();
    const QStringList texts = dialogs_->messageTexts();
    // Four clicks give four refusals and nothing else.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("出力対象が選択されていません！"));
    EXPECT_EQ(texts[1], QStringLiteral("スキーマ名を省略すると[一括A]という名前が重複します！"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("フォルダ[") + path(QStringLiteral("missing/"))));
    EXPECT_EQ(texts[3], dir_.path() + QStringLiteral("はフォルダです。ファイルを指定して下さい！"));
}

TEST_F(OutputScreenZ, design_documents_of_two_tables_go_to_one_csv_file) {
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B")});
    // Unchecked, every object goes into the one file named in txtPath.
    find<QCheckBox>(form_.get(), "chkSepFile")->setChecked(false);
    const QString file = path(QStringLiteral("all.csv"));
    find<QLineEdit>(form_.get(), "txtPath")->setText(file);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    const QString text = textOf(file);
    // Each object's block starts with its name line, then the design heading row.
    EXPECT_TRUE(text.startsWith(QStringLiteral("dbo.一括A\r\n\"No\",")));
    // The previous block's last CRLF plus two blank lines separate the blocks.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n\r\ndbo.一括B\r\n\"No\",")));
    // The file ends with the char(4) key column's row and its CRLF.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"鍵\",\"char\",\"4\",,,\"×\",\"\",\"\",\"\"\r\n")));
    EXPECT_EQ(dialogs_->messageTexts(), QStringList{QStringLiteral("出力が完了しました")});
}

TEST_F(OutputScreenZ, one_file_per_object_writes_create_statements_and_workbooks) {
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B")});
    // CreateSql and DesignExcel are used as indices into the file-kind combo.
    find<QComboBox>(form_.get(), "cboFile")->setCurrentIndex(CreateSql);
    // The separate-file box is left checked, so each object gets its own schema.name file in the
    // folder.
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_TRUE(textOf(path(QStringLiteral("dbo.一括A.sql"))).contains(QStringLiteral("CREATE TABLE")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dbo.一括B.sql"))));
    find<QComboBox>(form_.get(), "cboFile")->setCurrentIndex(DesignExcel);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dbo.一括B.xlsx"))));
    // One done message for each of the two runs.
    EXPECT_EQ(dialogs_->messageTexts(),
              (QStringList{QStringLiteral("出力が完了しました"), QStringLiteral("出力が完了しました")}));
}

TEST_F(OutputScreenZ, a_failed_object_stops_the_run_and_says_so) {
    const QString ro = path(QStringLiteral("dbo.一括B.csv"));
    {
        QFile f(ro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A read-only file for the second object; the Yes below lets the run try to replace it.
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B")});
    dialogs_->answerMessage(MsgResult::Yes);  // replace the existing file
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // One failure, one box: the reason follows the closing words.
    const QStringList texts = dialogs_->messageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QStringLiteral("\n--\n")).toStdString();
    // The question begins with the count of existing files, so only its ending is compared.
    EXPECT_TRUE(texts[0].endsWith(kOutputReplace));
    // The stop names the failing object and notes that one object was written before it, then
    // gives the writer's reason after a blank line.
    EXPECT_EQ(
        texts[1],
        QStringLiteral(
            "[dbo.一括B]の出力で処理を中止しました。(それまでの1件は出力されています)\r\n\r\n読取専用ファイルです。"));
}

TEST_F(OutputScreenZ, with_the_server_gone_a_run_says_so_in_one_box) {
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B")});
    // With the server stopped, the first object fails before any file is made.
    server_->stop();
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // Restarted before the checks, so a failing check still brings the server back for later
    // tests.
    const bool back = server_->restart();
    const QStringList texts = dialogs_->messageTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral("\n--\n")).toStdString();
    // A connection failure shows its error number on its own line before the text.
    EXPECT_TRUE(texts[0].startsWith(
        QStringLiteral("[dbo.一括A]の出力で処理を中止しました。(ファイルは出力されていません)\r\n\r\n") +
        QString::number(AdoErrorNumber::ConnectionFailed) + QStringLiteral("\r\n")))
        << texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dbo.一括A.csv"))));
    // Checked last, so a failed restart is reported without hiding the checks above.
    ASSERT_TRUE(back) << server_->errorText().toStdString();
}

TEST(BatchText, index_statements_and_stop_messages) {
    BatchRequest r;
    BatchResult stopped;
    // A stop with nothing done gives the short message; once intDone is 1 it also says output was
    // partly made.
    stopped.blnStopped = true;
    EXPECT_EQ(F_BatchClosingText(r, stopped, false), QStringLiteral("出力を中断しました"));
    stopped.intDone = 1;
    EXPECT_EQ(F_BatchClosingText(r, stopped, false), QStringLiteral("出力を中断しました(途中までは出力されています)"));
    // An index entry with its table and a PK/-- mark; true gives the bare name, false keeps the
    // schema.
    const ListObject index{{"dbo", "IX_A"}, {"dbo", "T"}, "PK/--"};
    EXPECT_EQ(F_BatchItemName(index, true), QStringLiteral("IX_A"));
    EXPECT_EQ(F_BatchItemName(index, false), QStringLiteral("dbo.IX_A"));
}

TEST(BatchText, a_catalogue_failure_shows_its_number_even_zero_and_a_writer_text_stands_alone) {
    BatchRequest r;
    const QString head = QStringLiteral("[dbo.T]の出力で処理を中止しました。(ファイルは出力されていません)");
    BatchResult failed;
    failed.strFailed = QStringLiteral("dbo.T");
    // With no reason set, only the heading line is shown.
    EXPECT_EQ(F_BatchClosingText(r, failed, false), head);
    failed.reason = Failure{0, QStringLiteral("読取専用ファイルです。")};
    // A reason numbered 0 shows just its text after a blank line.
    EXPECT_EQ(F_BatchClosingText(r, failed, false), head + QStringLiteral("\r\n\r\n読取専用ファイルです。"));
    failed.blnReasonNumbered = true;
    // blnReasonNumbered puts the number on its own line even when it is 0.
    EXPECT_EQ(F_BatchClosingText(r, failed, false), head + QStringLiteral("\r\n\r\n0\r\n読取専用ファイルです。"));
    // A writer's file error keeps its number, as the text file writer shows it.
    failed.blnReasonNumbered = false;
    // A non-zero number is shown even without the flag.
    failed.reason = Failure{5, QStringLiteral("Permission denied")};
    EXPECT_EQ(F_BatchClosingText(r, failed, false), head + QStringLiteral("\r\n\r\n5\r\nPermission denied"));
}

TEST_F(OutputScreenZ, the_stop_button_pressed_after_the_first_object_ends_the_run_there) {
    find<QComboBox>(form_.get(), "cboUser")->setCurrentIndex(0);  // 全ユーザ
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B"), QStringLiteral("sales.一括A")});
    // At the first progress step the stop is pressed, deferred so the run sees it after the first
    // object.
    QObject::connect(find<QProgressBar>(form_.get(), "prgBar"), &QProgressBar::valueChanged, form_.get(),
                     [this](int value) {
                         if (value > 0)
                             QTimer::singleShot(0, form_.get(), [this] {
                                 ASSERT_TRUE(find<QPushButton>(form_.get(), "cmdStop")->isVisibleTo(form_.get()) &&
                                             find<QPushButton>(form_.get(), "cmdStop")->isEnabled());
                                 find<QPushButton>(form_.get(), "cmdStop")->click();
                             });
                     });
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // Only the first object's file exists; the two after it are not written.
    EXPECT_EQ(dialogs_->messageTexts(), QStringList{QStringLiteral("出力を中断しました(途中までは出力されています)")});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dbo.一括A.csv"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dbo.一括B.csv"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sales.一括A.csv"))));
}

TEST_F(OutputScreenZ, all_data_of_empty_tables_writes_their_headings_and_names_them) {
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B")});
    // Both tables are empty, so each workbook gets only its headings and the done message lists
    // both objects.
    find<QComboBox>(form_.get(), "cboFile")->setCurrentIndex(DataExcel);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dbo.一括A.xlsx"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dbo.一括B.xlsx"))));
    EXPECT_EQ(
        dialogs_->messageTexts(),
        QStringList{QStringLiteral("出力が完了しました\r\n\r\n次のオブジェクトにはデータがありません(見出しのみ出力"
                                   "しました)：\r\ndbo.一括A\r\ndbo.一括B")});
}

TEST_F(OutputScreenZ, existing_files_are_replaced_only_when_the_person_says_yes) {
    const QString kept = path(QStringLiteral("dbo.一括B.csv"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    select({QStringLiteral("dbo.一括A"), QStringLiteral("dbo.一括B")});
    find<QPushButton>(form_.get(), "cmdExe")->click();  // Enter presses No, the default
    ASSERT_EQ(dialogs_->calls().size(), 1u);
    EXPECT_EQ(dialogs_->calls()[0].text, QStringLiteral("1件の") + kOutputReplace);
    // The question lists the existing file with native separators.
    EXPECT_EQ(dialogs_->calls()[0].items, QStringList{QDir::toNativeSeparators(kept)});
    EXPECT_EQ(dialogs_->calls()[0].defaultButton, MsgResult::No);
    EXPECT_EQ(bytesOf(kept), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dbo.一括A.csv")))) << "nothing is written after No";

    // In single-file mode the same file is asked about again, now without the count prefix.
    find<QCheckBox>(form_.get(), "chkSepFile")->setChecked(false);
    find<QLineEdit>(form_.get(), "txtPath")->setText(kept);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_EQ(dialogs_->messageTexts().value(1), kOutputReplace);
    EXPECT_EQ(bytesOf(kept), QByteArray("old"));
    dialogs_->answerMessage(MsgResult::Yes);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // The single file now starts with the first object's name line.
    EXPECT_TRUE(textOf(kept).startsWith(QStringLiteral("dbo.一括A\r\n")));
}

TEST_F(OutputScreenZ, the_replace_question_lists_every_existing_file) {
    // Names with slashes, a leading dot and a dotted parent test how each one maps to a file name.
    const QStringList objects = {QStringLiteral("dbo.一括A"),   QStringLiteral("dbo.一括B"),
                                 QStringLiteral("sales.一括A"), QStringLiteral("sales.../x"),
                                 QStringLiteral("sales..h"),    QStringLiteral("sales.受注/明細"),
                                 QStringLiteral("sales.a/b")};
    // Each slash in a name becomes a full-width slash, so every file lands directly in the folder
    // under a name that keeps its schema prefix.
    const QStringList files = {QStringLiteral("dbo.一括A.csv"),   QStringLiteral("dbo.一括B.csv"),
                               QStringLiteral("sales.一括A.csv"), QStringLiteral("sales...／x.csv"),
                               QStringLiteral("sales..h.csv"),    QStringLiteral("sales.受注／明細.csv"),
                               QStringLiteral("sales.a／b.csv")};
    QStringList expected;
    for (const QString& name : files) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        expected << QDir::toNativeSeparators(path(name));
    }
    find<QComboBox>(form_.get(), "cboUser")->setCurrentIndex(0);  // 全ユーザ
    select(objects);
    find<QPushButton>(form_.get(), "cmdExe")->click();  // No, the default
    ASSERT_EQ(dialogs_->calls().size(), 1u);
    // All seven existing files are counted and listed, in any order, hence the sorts.
    EXPECT_EQ(dialogs_->calls()[0].text, QStringLiteral("7件の") + kOutputReplace);
    QStringList listed = dialogs_->calls()[0].items;
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    // The default No is in effect, so every file keeps its old bytes.
    for (const QString& name : files) EXPECT_EQ(bytesOf(path(name)), QByteArray("old")) << name.toStdString();

    dialogs_->answerMessage(MsgResult::Yes);
    find<QPushButton>(form_.get(), "cmdExe")->click();
    // Hidden is included so a file starting with a dot would still be seen; the folder must hold
    // exactly the seven expected files.
    QStringList written = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    written.sort();
    QStringList sorted = files;
    sorted.sort();
    EXPECT_EQ(written, sorted);
    for (const QString& name : files)
        EXPECT_TRUE(textOf(path(name)).startsWith(QStringLiteral("\"No\",\"カラム名\""))) << name.toStdString();
}

TEST_F(OutputScreenZ, two_objects_sharing_a_file_name_are_refused_before_the_question) {
    find<QComboBox>(form_.get(), "cboUser")->setCurrentIndex(0);  // 全ユーザ
    // A control character becomes "_", so these two would write one file.
    select({QStringLiteral("sales.x\ty"), QStringLiteral("sales.x_y")});
    // The clash is found before the replace question, the message gives the shared file name, and
    // no file is written.
    find<QPushButton>(form_.get(), "cmdExe")->click();
    EXPECT_EQ(dialogs_->messageTexts(),
              QStringList{
                  QStringLiteral("[sales.x\ty]と[sales.x_y]は同じファイル名[sales.x_y.csv]になるため出力しません。\r\n"
                                 "どちらかを対象から外すか、1つのファイルに出力して下さい。")});
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
