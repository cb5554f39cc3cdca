// The import dialog driven headless through the dialog seam, storing into the stand-in.
#include "output/screens/frmImport.h"
#include "connection/AdoRecordset.h"
#include "output/OutputStandin.h"
#include "services/modSession.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Created once for the suite; the NOT NULL key is what the empty-key case relies on, and the
// datetime column gives a value that can fail to parse.
const QStringList kSchema = {
    QStringLiteral(
        "CREATE TABLE dbo.取込見本 (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(20) NULL, 日時 datetime NULL)"),
};

// The three-byte UTF-8 byte order mark, put in front of file contents that must be read as UTF-8.
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

}  // namespace

class ImportScreen : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(kSchema); }
    void SetUp() override {
        OutputSuite::SetUp();
        // The server and table last for the whole suite, so rows are cleared before each test and
        // stored() sees only this test's imports.
        gcnDB->Execute(QStringLiteral("DELETE FROM dbo.取込見本"));
        // The seam is handed to setDialogs, but a raw pointer is kept so tests can queue answers
        // and read the messages shown.
        auto seam = std::make_unique<ScriptedDialogs>();
        dialogs_ = seam.get();
        setDialogs(std::move(seam));
        readModel(ObjectName{"dbo", "取込見本"});
        form_ = std::make_unique<frmImport>();
        form_->S_Load({QStringLiteral("dbo"), QStringLiteral("取込見本")});
    }
    void TearDown() override {
        // The form is destroyed first, so it never outlives the dialogs installed for it.
        form_.reset();
        setDialogs(nullptr);
        OutputSuite::TearDown();
    }
    // Imports a file holding bytes; the messages it gave.
    QStringList importBytes(const QByteArray& bytes) {
        // Each call writes a new numbered file, so a second import in one test never reuses the
        // first file.
        const QString file = path(QStringLiteral("in%1.csv").arg(++files_));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Messages already recorded are counted, so only the ones raised by this import are
        // returned.
        const qsizetype before = dialogs_->messageTexts().size();
        // The queued name answers the file question that the import button asks.
        dialogs_->answerFile(file);
        find<QPushButton>(form_.get(), "cmdImport")->click();
        return dialogs_->messageTexts().mid(before);
    }
    static QStringList stored() {
        AdoRecordset rs;
        // Style 121 makes the date comparable as fixed text, ordering by key keeps rows stable,
        // and a NULL date gives an empty part after the bar.
        rs.Open(QStringLiteral("SELECT 名前, CONVERT(varchar(23), 日時, 121) FROM dbo.取込見本 ORDER BY 番号"),
                gstrConnect);
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) rows << rs.Value(0).toString() + u'|' + rs.Value(1).toString();
        return rows;
    }
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<frmImport> form_;
    int files_ = 0;
};

TEST_F(ImportScreen, shows_the_table_it_writes_to) {
    EXPECT_TRUE(find<QLabel>(form_.get(), "lblTable")->text().contains(QStringLiteral("dbo.取込見本")));
}

TEST_F(ImportScreen, a_utf8_file_with_a_byte_order_mark_is_read_as_utf8) {
    // Checked because this file's first line is a heading row.
    find<QCheckBox>(form_.get(), "chkNoOneRead")->setChecked(true);
    const QStringList messages = importBytes(
        kUtf8Mark + QStringLiteral("番号,名前,日時\r\n1,한국어①,令和6年1月5日 9時5分\r\n2,東京,\r\n").toUtf8());
    EXPECT_EQ(messages, QStringList{QStringLiteral("インポートが完了しました。")});
    // The text outside code page 932 is stored intact, and the second row's empty date field is
    // stored as NULL.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("한국어①|2024-01-05 09:05:00.000"), QStringLiteral("東京|")}));
}

TEST_F(ImportScreen, a_file_not_valid_in_code_page_932_is_refused_by_its_line_and_nothing_is_stored) {
    // With no mark and the heading option left as it is, the third line holds the text that code
    // page 932 cannot take; the message names that line, and even the valid first two rows are not
    // kept.
    const QStringList messages = importBytes(QStringLiteral("1,a,\r\n2,b,\r\n3,한국어,\r\n").toUtf8());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("3行目に"))) << messages[0].toStdString();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ImportScreen, a_file_without_data_lines_has_no_content) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool skipHeader;
    } const cases[] = {
        {"heading_only", toCp932(QStringLiteral("番号,名前,日時\r\n")), true},
        {"heading_and_empty_lines", toCp932(QStringLiteral("番号,名前,日時\r\n\r\n\r\n")), true},
        {"empty_lines_only", QByteArray("\r\n\r\n"), false},
        {"byte_order_mark_only", kUtf8Mark, false},
    };
    for (const Case& c : cases) {
        find<QCheckBox>(form_.get(), "chkNoOneRead")->setChecked(c.skipHeader);
        EXPECT_EQ(importBytes(c.bytes), QStringList{QStringLiteral("ファイルの中身がありません。")}) << c.name;
    }
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ImportScreen, a_stop_at_a_failing_row_names_line_column_value_and_the_rows_stored) {
    find<QCheckBox>(form_.get(), "chkNoOneRead")->setChecked(true);
    const QStringList messages =
        importBytes(toCp932(QStringLiteral("番号,名前,日時\r\n1,a,2024/1/5\r\n2,b,2024/1/32\r\n3,c,\r\n")));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("3行目でエラー\r\n\r\n3列目[日時]の値「2024/1/32」をdatetime型の値として"
                                         "読み取れません。\r\n\r\nこの行より前の1件はインポートされています。")});
    EXPECT_EQ(stored(), QStringList{QStringLiteral("a|2024-01-05 00:00:00.000")});
}

TEST_F(ImportScreen, a_file_with_an_unclosed_quote_is_refused_by_its_line_and_nothing_is_stored) {
    find<QCheckBox>(form_.get(), "chkNoOneRead")->setChecked(true);
    const QStringList messages =
        importBytes(toCp932(QStringLiteral("番号,名前,日時\r\n1,a,\r\n2,\"b,\r\n3,c,\r\n4,d,\r\n")));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("3行目で始まる項目の引用符(\")が閉じていません。インポートは行いません。")});
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ImportScreen, an_empty_key_is_refused_by_the_server_with_its_line_never_stored_as_zero) {
    const QStringList messages = importBytes(toCp932(QStringLiteral("1,a,\r\n,b,\r\n")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("2行目でエラー\r\n\r\n"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Cannot insert the value NULL into column '番号'")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("この行より前の1件はインポートされています。")));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("a|")});
}
