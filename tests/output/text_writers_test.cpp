/*
 * Runs the text writers against a seeded server and compares the exact bytes they write:
 * F_WriteDataFile for comma- and tab-separated data, F_WriteInsertFile for INSERT scripts, and
 * F_DesignDocument with F_FinishTextFile for the column design. Expected texts are built as
 * Unicode and passed through toCp932 before the comparison, so the file encoding is checked along
 * with the content. The tests share one server and its rows. Only the long-text test adds rows, to
 * a table no other test reads. Stopping, progress and appending are driven through OutputRun's
 * callback and flags, and the outcome of each run is read from OutputResult's end, row count and
 * optional failure.
 */
#include "basics/clsText.h"
#include "output/OutputStandin.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Report.h"
#include "output/modOthers_S_Text.h"
#include "services/modSession.h"

#include <QFile>

namespace {

// 出力見本's four rows cover a double quote, an apostrophe, NULLs, empty texts, milliseconds, full-
// and half-width characters and a bigint past double precision; 既定値見本 has a default that holds a
// double quote, 空表 has no rows, and 長文 and 長行 are filled later.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE dbo.出力見本 (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(40) NULL, "
                   "記号 varchar(20) NULL, 日時 datetime NULL, 可否 bit NULL, 金額 decimal(12,2) NULL, "
                   "長整数 bigint NULL, 備考 text NULL)"),
    QStringLiteral("INSERT INTO dbo.出力見本 VALUES (1, N'引用符\"入り', 'it''s', '2024-01-02 03:04:05.120', 1, "
                   "1234567890.12, 9007199254740993, 'long')"),
    QStringLiteral("INSERT INTO dbo.出力見本 VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
    QStringLiteral("INSERT INTO dbo.出力見本 VALUES (3, N'', '', '2024-01-02', 0, -0.5, -1, '')"),
    QStringLiteral("INSERT INTO dbo.出力見本 VALUES (4, N'全角ＡＢＣ①ｶﾅ', 'abc', '2024-01-02 13:00:00', 1, 0, 0, 'x')"),
    QStringLiteral("CREATE TABLE dbo.既定値見本 (鍵 int NOT NULL, 文字 varchar(10) NULL DEFAULT ('a\"b'), "
                   "率 decimal(5,2) NOT NULL, CONSTRAINT PK_既定値見本 PRIMARY KEY (鍵))"),
    QStringLiteral("CREATE TABLE dbo.空表 (番号 int NOT NULL)"),
    QStringLiteral("CREATE TABLE dbo.長文 (番号 int NOT NULL, 本文 text NULL, 訳 ntext NULL, 画像 image NULL)"),
    QStringLiteral("CREATE TABLE dbo.長行 (番号 int NOT NULL, 値 varchar(100) NULL)"),
};

// The ORDER BY fixes the row order the expected texts are written in.
const QString kSelect = QStringLiteral("SELECT * FROM [dbo].[出力見本] ORDER BY [番号]");

}  // namespace

class TextWriters : public OutputSuite {
protected:
    static void SetUpTestSuite() {
        QStringList schema = kSchema;
        // 2,000 lines of 37 bytes: pieces cross the 64 K buffer mid-line.
        for (int block = 0; block < 20; ++block) {
            QString sql = QStringLiteral("INSERT INTO dbo.長行 VALUES ");
            for (int i = 0; i < 100; ++i) {
                // n runs from 0 to 1999 and picks its letter by n % 26, so neighbouring lines
                // differ and a piece that is lost or moved changes the text.
                const int n = block * 100 + i;
                // The comma goes only between values, so each block stays one INSERT of 100 rows.
                if (i) sql += u',';
                sql += QStringLiteral("(%1, '%2')").arg(n).arg(QString(25, QChar(u'a' + n % 26)));
            }
            schema << sql;
        }
        // The 20 generated inserts follow the schema, so 長行 exists before they run.
        startOutputServer(schema);
    }
};

TEST_F(TextWriters, writes_quotes_nulls_empty_texts_long_texts_japanese_and_milliseconds_as_csv_and_txt) {
    struct Case {
        QChar sep;
        bool header;
        QString expected;
    };
    // Row 2's NULLs become empty fields with no quotes, while row 3's empty texts become "". Bits
    // are written as True or False, and the datetime keeps 120 ms but writes the hour as 3 without
    // a leading zero.
    const QString rows = QStringLiteral(
        "\"1\",\"引用符\"\"入り\",\"it's\",\"2024/01/02 3:04:05.120\",\"True\",\"1234567890.12\","
        "\"9007199254740993\",\"long\"\r\n"
        "\"2\",,,,,,,\r\n"
        "\"3\",\"\",\"\",\"2024/01/02\",\"False\",\"-0.5\",\"-1\",\"\"\r\n"
        "\"4\",\"全角ＡＢＣ①ｶﾅ\",\"abc\",\"2024/01/02 13:00:00\",\"True\",\"0\",\"0\",\"x\"\r\n");
    // The heading quotes column names the same way as values.
    const QString heading =
        QStringLiteral("\"番号\",\"名前\",\"記号\",\"日時\",\"可否\",\"金額\",\"長整数\",\"備考\"\r\n");
    QString tabbed = rows;
    // The tab case is the comma text with each comma turned into a tab, which works only because
    // no expected value holds a comma.
    tabbed.replace(u',', u'\t');
    const Case cases[] = {{u',', false, rows}, {u',', true, heading + rows}, {u'\t', false, tabbed}};
    for (const Case& c : cases) {
        // Every case writes the same file, so each run must replace what the previous one left or
        // the byte comparison fails.
        const QString file = path(QStringLiteral("out.csv"));
        const OutputResult r = F_WriteDataFile(kSelect, file, c.header, c.sep, {});
        EXPECT_EQ(r.end, OutputEnd::Written);
        EXPECT_EQ(r.lngRows, 4);
        EXPECT_EQ(bytesOf(file), toCp932(c.expected)) << textOf(file).toStdString();
    }
}

TEST_F(TextWriters, text_and_ntext_values_are_written_whole) {
    // The text value is over 70,000 characters and ends in quotes that must be doubled; the ntext
    // value has 40,000 hiragana and a line break inside it.
    const QString body = QString(70000, u'y') + QStringLiteral("\"end\"");
    const QString translation = QString(40000, QChar(0x3042)) + QStringLiteral("\r\n東京");
    // The row goes in here because no other test reads 長文.
    gcnDB->Execute(QStringLiteral("INSERT INTO dbo.長文 VALUES (1, '") + body + QStringLiteral("', N'") + translation +
                   QStringLiteral("', 0x01)"));
    const QString file = path(QStringLiteral("long.csv"));
    // The expected text ends with ",\r\n", so the image value is written as an empty, unquoted
    // last field.
    const OutputResult r = F_WriteDataFile(QStringLiteral("SELECT * FROM [dbo].[長文]"), file, false, u',', {});
    ASSERT_EQ(r.end, OutputEnd::Written);
    QString quotedBody = body;
    quotedBody.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    EXPECT_EQ(textOf(file), QStringLiteral("\"1\",\"") + quotedBody + QStringLiteral("\",\"") + translation +
                                QStringLiteral("\",\r\n"));
}

TEST_F(TextWriters, a_second_run_replaces_the_file_and_an_append_run_adds_to_it) {
    const QString file = path(QStringLiteral("twice.csv"));
    const QString sql = QStringLiteral("SELECT * FROM [dbo].[出力見本] WHERE [番号] = 2");
    // With the heading on, once holds the heading line followed by row 2's line.
    F_WriteDataFile(sql, file, true, u',', {});
    const QByteArray once = bytesOf(file);
    // The same bytes after a second run show the file was replaced, not added to.
    F_WriteDataFile(sql, file, true, u',', {});
    EXPECT_EQ(bytesOf(file), once);
    OutputRun append;
    append.blnAppend = true;
    // Appending writes the heading again, so the file becomes the first run's bytes twice.
    F_WriteDataFile(sql, file, true, u',', append);
    EXPECT_EQ(bytesOf(file), once + once);
}

TEST_F(TextWriters, lines_crossing_the_buffer_arrive_whole_and_in_order) {
    const QString file = path(QStringLiteral("long.txt"));
    const OutputResult r =
        F_WriteDataFile(QStringLiteral("SELECT * FROM [dbo].[長行] ORDER BY [番号]"), file, false, u'\t', {});
    ASSERT_EQ(r.end, OutputEnd::Written);
    QString expected;
    for (int n = 0; n < 2000; ++n)
        expected += QStringLiteral("\"%1\"\t\"%2\"\r\n").arg(n).arg(QString(25, QChar(u'a' + n % 26)));
    // The expected text is over 65,536 characters, so the file cannot be written in a single
    // buffer.
    EXPECT_GT(expected.size(), 65536);
    EXPECT_EQ(textOf(file), expected);
}

TEST_F(TextWriters, no_row_touches_nothing_and_a_bad_query_reports_the_server_error) {
    const QString file = path(QStringLiteral("none.csv"));
    // An empty result ends as NoData, and the checks that follow show no file is created.
    EXPECT_EQ(F_WriteDataFile(QStringLiteral("SELECT * FROM [dbo].[空表]"), file, true, u',', {}).end,
              OutputEnd::NoData);
    EXPECT_FALSE(QFile::exists(file));
    // The missing table makes the query fail, and the failure carries the server's non-zero number
    // and its text.
    const OutputResult bad =
        F_WriteInsertFile(QStringLiteral("SELECT * FROM [dbo].[無い表]"), file, ObjectName{"dbo", "無い表"}, {});
    EXPECT_EQ(bad.end, OutputEnd::QueryFailed);
    ASSERT_TRUE(bad.failure.has_value());
    EXPECT_NE(bad.failure->number, 0);
    EXPECT_FALSE(bad.failure->description.isEmpty());
}

TEST_F(TextWriters, a_stop_keeps_the_rows_written_and_progress_runs_to_the_end) {
    const QString file = path(QStringLiteral("stop.csv"));
    OutputRun run;
    int asked = 0;
    // The callback returns true for the first two asks and false for the third, so two rows are
    // written before the stop and the file keeps them.
    run.F_Continue = [&] { return ++asked <= 2; };
    EXPECT_EQ(F_WriteDataFile(kSelect, file, false, u',', run).end, OutputEnd::Stopped);
    EXPECT_EQ(textOf(file).count(QStringLiteral("\r\n")), 2);

    std::vector<int> seen;
    OutputRun progress;
    // With lngTotal 4 the callback gets one value per row, and the last row reaches 100.
    progress.lngTotal = 4;
    progress.S_Progress = [&](int p) { seen.push_back(p); };
    F_WriteDataFile(kSelect, file, false, u',', progress);
    EXPECT_EQ(seen, (std::vector<int>{0, 33, 66, 100}));
    // F_RowPercent gives 0 for row 0 of 1, the same start as the four-row run.
    EXPECT_EQ(F_RowPercent(0, 1), 0);
}

TEST_F(TextWriters, a_read_only_file_is_refused_and_kept) {
    const QString file = path(QStringLiteral("ro.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The file is left readable by its owner only, so any writer has to open it and fail.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    const OutputResult r = F_WriteDataFile(kSelect, file, false, u',', {});
    EXPECT_EQ(r.end, OutputEnd::WriteFailed);
    ASSERT_TRUE(r.failure.has_value());
    // Number 0 with the writer's own message means the failure came from the file and not from the
    // server; F_OutputResultText shows that message unchanged.
    EXPECT_EQ(r.failure->number, 0);
    EXPECT_EQ(r.failure->description, QStringLiteral("読取専用ファイルです。"));
    EXPECT_EQ(F_OutputResultText(r), QStringLiteral("読取専用ファイルです。"));
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
    // F_FinishTextFile refuses the same file with the same message and also leaves "old" in place.
    const MaybeFailure finished = F_FinishTextFile(file, QStringLiteral("x"), TextEncoding());
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(clsText::F_FailureText(*finished), QStringLiteral("読取専用ファイルです。"));
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
}

TEST_F(TextWriters, insert_statements_write_every_value_so_that_it_reads_back_exactly) {
    const QString file = path(QStringLiteral("ins.sql"));
    ASSERT_EQ(F_WriteInsertFile(kSelect, file, ObjectName{"dbo", "出力見本"}, {}).end, OutputEnd::Written);
    const QStringList lines = textOf(file).split(QStringLiteral("\r\n"));
    // Four INSERT lines and the empty text after the last line break make five.
    ASSERT_EQ(lines.size(), 5);
    // 備考 is a text column but is written N-quoted, and the apostrophe in 記号 is doubled. The bit is
    // 1, and 9007199254740993 keeps its last digit even though a double would round it to ...992.
    EXPECT_EQ(
        lines[0],
        QStringLiteral("INSERT INTO [dbo].[出力見本] VALUES(1, N'引用符\"入り', 'it''s', '2024/01/02 3:04:05.120', 1, "
                       "1234567890.12, 9007199254740993, N'long');"));
    EXPECT_EQ(lines[1],
              QStringLiteral("INSERT INTO [dbo].[出力見本] VALUES(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
    EXPECT_EQ(lines[2],
              QStringLiteral("INSERT INTO [dbo].[出力見本] VALUES(3, N'', '', '2024/01/02', 0, -0.5, -1, N'');"));
    EXPECT_EQ(lines[4], QString());
}

TEST_F(TextWriters, the_design_document_quotes_every_text_and_doubles_quotes_inside) {
    readModel(ObjectName{"dbo", "既定値見本"});
    // gintColumnMax is the last index, so 2 means the three columns 鍵, 文字 and 率.
    ASSERT_EQ(gintColumnMax, 2);
    const QString csv = F_DesignDocument(true, u',');
    // NOT NULL columns show ×, nullable ones leave NULL empty, and 小数 stays empty except for the
    // decimal. The default ('a"b') has its quote doubled, and the document ends with an empty
    // line.
    EXPECT_EQ(csv, QStringLiteral(
                       "\"No\",\"カラム名\",\"データ型\",\"桁数\",\"小数\",\"主キー\",\"NULL\",\"初期値\",\"一意\","
                       "\"外部参照\"\r\n"
                       "\"1\",\"鍵\",\"int\",\"10\",,\"○\",\"×\",\"\",\"\",\"\"\r\n"
                       "\"2\",\"文字\",\"varchar\",\"10\",,,,\"('a\"\"b')\",\"\",\"\"\r\n"
                       "\"3\",\"率\",\"decimal\",\"5\",\"2\",,\"×\",\"\",\"\",\"\"\r\n"
                       "\r\n"));
    const QString file = path(QStringLiteral("design.txt"));
    // No failure comes back on success. The two extra line breaks do not survive, so the file ends
    // with one line break after the last field.
    EXPECT_FALSE(F_FinishTextFile(file, F_DesignDocument(false, u'\t') + QStringLiteral("\r\n\r\n"), TextEncoding())
                     .has_value());
    EXPECT_TRUE(textOf(file).endsWith(QStringLiteral("\"\"\r\n")));
    EXPECT_FALSE(textOf(file).endsWith(QStringLiteral("\r\n\r\n")));
}
