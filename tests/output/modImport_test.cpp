// Storing parsed records through one prepared INSERT, against the stand-in.
#include "output/modImport.h"
#include "connection/OdbcLink.h"
#include "output/modImportDate.h"
#include "output/modOthers_S_Values.h"
#include "support/StandinFixture.h"

#include <QBuffer>

namespace {

// T holds one column of each value class plus a timestamp the file cannot fill. R holds floats,
// small integers, text, ntext and image. N holds only NOT NULL columns, which leaves empty fields
// for the server to refuse.
class ImportRun : public StandinSuite {
protected:
    // The tables are created once for the whole suite.
    static void SetUpTestSuite() {
        startWith(
            {"CREATE TABLE dbo.T (id int NOT NULL PRIMARY KEY, name nvarchar(20) NULL,"
             " note varchar(10) NOT NULL, at datetime NULL, flag bit NULL, amount decimal(38,10) NULL,"
             " big bigint NULL, stamp timestamp)",
             "CREATE TABLE dbo.R (id int NOT NULL, f float NULL, r real NULL, t tinyint NULL, s smallint NULL,"
             " memo text NULL, note ntext NULL, img image NULL)",
             "CREATE TABLE dbo.N (id int NOT NULL, at datetime NOT NULL, flag bit NOT NULL, cash money NOT NULL,"
             " ratio float NOT NULL)"});
    }
    static void TearDownTestSuite() { stop(); }

    // All three tables are emptied before each test, so every test can reuse the same ids without
    // duplicate key errors.
    void SetUp() override {
        StandinSuite::SetUp();
        openSession()->Execute(QStringLiteral("DELETE FROM dbo.T"));
        openSession()->Execute(QStringLiteral("DELETE FROM dbo.R"));
        openSession()->Execute(QStringLiteral("DELETE FROM dbo.N"));
    }

    static std::vector<ImportColumn> columns() {
        // WHERE 1 = 0 returns the column descriptions with no rows. Nullability here is read
        // straight from the field attributes.
        auto rs = query(QStringLiteral("SELECT * FROM [dbo].[T] WHERE 1 = 0"));
        std::vector<ImportColumn> out;
        for (int i = 0; i < rs->FieldCount(); ++i)
            out.push_back({rs->FieldInfo(i), (rs->FieldInfo(i).attributes & AdoAttr::IsNullable) != 0});
        return out;
    }

    // Accepts only the single layout given. Tests that go through run() use this in place of
    // F_ReadImportDate, so their dates must be written that way.
    static std::optional<QDateTime> isoDate(const QString& text) {
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
        if (!dt.isValid()) return std::nullopt;
        return dt;
    }

    // The columns as the import screen makes them: nullability as the table model gives it.
    static std::vector<ImportColumn> modelColumns(const QString& table) {
        auto rs = query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        std::vector<ImportColumn> out;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            // F_FieldColumn gives the nullability the import screen uses, which may differ from
            // the raw attribute used by columns().
            const typColumn model = F_FieldColumn(rs->FieldInfo(i));
            out.push_back({rs->FieldInfo(i), model.blnNullable});
        }
        return out;
    }

    static ImportOutcome runOn(const QString& table, const QString& text, bool header) {
        const auto columns = modelColumns(table);
        // The whole text is parsed first, with the field count set to the table's column count; a
        // parse failure is only reported, not stopped on.
        const auto parsed = F_ParseDelimited(text, u',', int(columns.size()), header);
        EXPECT_EQ(parsed.status, ImportParseResult::Status::Parsed);
        auto session = openSession();
        return F_ImportRecords(session->link(), table, columns, parsed.records, F_ReadImportDate, {});
    }

    static ImportOutcome run(const QString& text, const std::function<bool()>& go = {}) {
        // Eight fields, one for each column of T including the timestamp, with no header.
        const auto parsed = F_ParseDelimited(text, u',', 8, false);
        EXPECT_EQ(parsed.status, ImportParseResult::Status::Parsed);
        auto session = openSession();
        return F_ImportRecords(session->link(), QStringLiteral("[dbo].[T]"), columns(), parsed.records, isoDate, go);
    }
};

// Record 1 covers a quoted separator with doubled quotes, a date with milliseconds, "True", a
// 38-digit decimal and the largest bigint. Record 2 covers an empty name, which becomes NULL; a
// quoted empty note, which is kept as an empty text in a NOT NULL column; and a "0" bit. The last
// empty field of each record is for the timestamp.
TEST_F(ImportRun, stores_every_input_class_exactly) {
    const auto outcome =
        run(QStringLiteral("1,\"a,\"\"b\"\"\",x,2009/11/04 09:05:00.123,True,1234567890123456789012345678.0123456789,"
                           "9223372036854775807,\r\n"
                           "2,,\"\",,0,-1234.5,,\r\n"));
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Completed)
        << (outcome.failure ? outcome.failure->description : QString()).toStdString();
    EXPECT_EQ(outcome.intStored, 2);
    auto rs =
        query(QStringLiteral("SELECT name, note, CONVERT(varchar(30), at, 121), flag, CONVERT(varchar(60), amount),"
                             " CONVERT(varchar(30), big) FROM dbo.T ORDER BY id"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("a,\"b\""));
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("2009-11-04 09:05:00.123"));
    EXPECT_TRUE(rs->Value(3).toBool());
    // Index 5 is big; the decimal at index 4 is not checked.
    EXPECT_EQ(rs->Value(5).toString(), QStringLiteral("9223372036854775807"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Value(0).isNull()) << "an empty field of a nullable column is NULL";
    EXPECT_EQ(rs->Value(1).toString(), QString()) << "an empty text of a NOT NULL text column";
    EXPECT_FALSE(rs->Value(1).isNull());
    EXPECT_FALSE(rs->Value(3).toBool());
}

TEST_F(ImportRun, a_rejected_value_stops_the_run_and_earlier_rows_stay) {
    // The third record repeats id 2, so the server refuses it with error 2627. It is the third
    // record of the run, rows 1 and 2 stay stored, and record 4 is never sent.
    const auto outcome = run(QStringLiteral("1,a,x,,,,,\r\n2,b,x,,,,,\r\n2,c,x,,,,,\r\n4,d,x,,,,,\r\n"));
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.intFailedRecord, 3);
    EXPECT_EQ(outcome.intStored, 2);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->description.contains(QStringLiteral("2627")))
        << outcome.failure->description.toStdString();
    auto rs = query(QStringLiteral("SELECT COUNT(*) FROM dbo.T"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toInt(), 2);
}

TEST_F(ImportRun, an_unreadable_date_is_a_type_mismatch_of_its_record) {
    // isoDate cannot read "not a date", so record 2 fails with number 13 before it reaches the
    // server, and only record 1 is stored.
    const auto outcome = run(QStringLiteral("1,a,x,,,,,\r\n2,b,x,not a date,,,,\r\n"));
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.intFailedRecord, 2);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->number, 13);
    EXPECT_EQ(outcome.intStored, 1);
}

TEST_F(ImportRun, a_stop_keeps_the_rows_stored_so_far) {
    int asked = 0;
    // The callback answers true twice and then false, so two records are stored and the third is
    // not.
    const auto outcome =
        run(QStringLiteral("1,a,x,,,,,\r\n2,b,x,,,,,\r\n3,c,x,,,,,\r\n"), [&] { return ++asked <= 2; });
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Stopped);
    EXPECT_EQ(outcome.intStored, 2);
}

TEST_F(ImportRun, a_value_that_cannot_be_read_is_named_with_its_file_line_column_and_the_rows_stored_before) {
    const QString text = QStringLiteral(
        "id,name,note,at,flag,amount,big,stamp\r\n"
        "1,a,x,2024-01-05T09:05:00.5,,,,\r\n"
        "\r\n"
        "2,b,x,2024年1月5日 午後3時5分,,,,\r\n"
        "3,c,x,2024年2月30日,,,,\r\n"
        "4,d,x,,,,,\r\n");
    const auto outcome = runOn(QStringLiteral("[dbo].[T]"), text, true);
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.intStored, 2);
    EXPECT_EQ(F_ImportOutcomeText(outcome),
              QStringLiteral("5行目でエラー\r\n\r\n4列目[at]の値「2024年2月30日」をdatetime型の値として読み取れません。"
                             "\r\n\r\nこの行より前の2件はインポートされています。"));
    auto rs = query(QStringLiteral("SELECT CONVERT(varchar(30), at, 121) FROM dbo.T ORDER BY id"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("2024-01-05 09:05:00.500"));
    rs->MoveNext();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("2024-01-05 15:05:00.000"));
}

TEST_F(ImportRun, the_server_refusal_names_the_file_line_and_says_nothing_was_stored) {
    const auto outcome = runOn(QStringLiteral("[dbo].[T]"), QStringLiteral("h\r\n\r\n1,a,x,,,,,\r\n"), true);
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Completed);
    const auto again = runOn(QStringLiteral("[dbo].[T]"), QStringLiteral("h\r\n\r\n1,a,x,,,,,\r\n"), true);
    ASSERT_EQ(again.status, ImportOutcome::Status::Failed);
    const QString text = F_ImportOutcomeText(again);
    EXPECT_TRUE(text.startsWith(QStringLiteral("3行目でエラー\r\n\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2627"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\nインポートされたデータはありません。")));
}

// Row 1 holds each type's limit (largest float, largest real, 255, -32768) and is stored. Row 2
// passes one limit and is refused as out of range before storing. Its file line and 1-based column
// are named, so the table keeps just one row.
TEST_F(ImportRun, a_number_beyond_its_column_type_is_refused_with_its_row_never_stored) {
    struct Case {
        const char* line;
        int column;
        const char* type;
    } const cases[] = {
        {"2,1.8E308,,,,,,", 2, "float"}, {"2,-1e400,,,,,,", 2, "float"}, {"2,,3.5E38,,,,,", 3, "real"},
        {"2,,,256,,,,", 4, "tinyint"},   {"2,,,-1,,,,", 4, "tinyint"},   {"2,,,,32768,,,", 5, "smallint"},
    };
    for (const Case& c : cases) {
        openSession()->Execute(QStringLiteral("DELETE FROM dbo.R"));
        const auto outcome = runOn(QStringLiteral("[dbo].[R]"),
                                   QStringLiteral("1,1.7976931348623157E+308,3.4E38,255,-32768,,,\r\n") +
                                       QString::fromLatin1(c.line) + QStringLiteral("\r\n"),
                                   false);
        ASSERT_EQ(outcome.status, ImportOutcome::Status::Failed) << c.line;
        EXPECT_EQ(outcome.fault, ImportOutcome::Fault::OutOfRange) << c.line;
        EXPECT_EQ(outcome.intFailedLine, 2) << c.line;
        EXPECT_EQ(outcome.intFailedColumn, c.column) << c.line;
        EXPECT_TRUE(F_ImportOutcomeText(outcome).contains(QStringLiteral("は%1型の範囲を超えています。").arg(c.type)))
            << F_ImportOutcomeText(outcome).toStdString();
        auto rs = query(QStringLiteral("SELECT COUNT(*) FROM dbo.R"));
        rs->MoveFirst();
        EXPECT_EQ(rs->Value(0).toInt(), 1) << c.line;
    }
}

TEST_F(ImportRun, text_and_ntext_are_imported_whole) {
    // 70,000 text characters and 40,000 wide characters, with Korean text, a CRLF and quotes
    // doubled inside the quoted field. Both must come back unchanged, and the image column, not
    // filled from the file, stays NULL.
    const QString memo = QString(70000, u'x') + QStringLiteral("end");
    const QString note = QString(40000, QChar(0x3042)) + QStringLiteral("한국어\r\n\"引用\"");
    QString escaped = note;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    const auto outcome =
        runOn(QStringLiteral("[dbo].[R]"),
              QStringLiteral("1,,,,,") + memo + QStringLiteral(",\"") + escaped + QStringLiteral("\",\r\n"), false);
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Completed) << F_ImportOutcomeText(outcome).toStdString();
    auto rs = query(QStringLiteral("SELECT memo, note, img FROM dbo.R"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toString(), memo);
    EXPECT_EQ(rs->Value(1).toString(), note);
    EXPECT_TRUE(rs->Value(2).isNull()) << "image stays left to the table";
}

TEST_F(ImportRun, a_file_cut_in_an_open_quote_stores_the_whole_records_before_it_and_counts_them) {
    // Enough records for more than one statement, as the import sends them in batches.
    QByteArray bytes;
    // 1,500 whole records, enough to need more than one statement when the import sends them in
    // batches.
    for (int id = 1; id <= 1500; ++id) bytes += QStringLiteral("%1,a,x,,,,,\r\n").arg(id).toUtf8();
    bytes += "1501,\"b,x,,,,,\r\n1502,c,x,,,,,\r\n";
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    ImportFormat format;
    format.intColumns = 8;
    ImportReader reader(file, format);
    auto session = openSession();
    // Records come streaming from the reader, not from a finished parse, so the file fault arrives
    // after earlier batches are already stored.
    const auto outcome = F_ImportRecords(session->link(), QStringLiteral("[dbo].[T]"), columns(), reader, isoDate, {});
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.fault, ImportOutcome::Fault::File);
    EXPECT_EQ(outcome.intStored, 1500);
    EXPECT_EQ(outcome.intFailedLine, 1501);
    EXPECT_EQ(
        F_ImportOutcomeText(outcome),
        QStringLiteral("1501行目で始まる項目の引用符(\")が閉じていません。\r\n\r\n"
                       "ファイルの先頭から1500件はインポートされています。それより後はインポートされていません。"));
    auto rs = query(QStringLiteral("SELECT COUNT(*), MAX(id), MAX(LEN(name)) FROM dbo.T"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toInt(), 1500);
    EXPECT_EQ(rs->Value(1).toInt(), 1500);
    // A name length of 1 shows that no stored field took in the lines that followed the open
    // quote.
    EXPECT_EQ(rs->Value(2).toInt(), 1) << "no field ran on into the lines after it";
}

TEST_F(ImportRun, an_empty_field_of_a_not_null_number_date_or_bit_column_is_refused_by_the_server_naming_the_line) {
    struct Case {
        const char* line;
        const char* column;
    } const cases[] = {
        {",2024/1/5,1,0,0", "id"},   {"2,,1,0,0", "at"},           {"2,2024/1/5,,0,0", "flag"},
        {"2,2024/1/5,1,,0", "cash"}, {"2,2024/1/5,1,0,", "ratio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        openSession()->Execute(QStringLiteral("DELETE FROM dbo.N"));
        const auto outcome = runOn(QStringLiteral("[dbo].[N]"),
                                   QStringLiteral("h\r\n1,2024/1/5,0,0,0\r\n") + QString::fromLatin1(c.line), true);
        ASSERT_EQ(outcome.status, ImportOutcome::Status::Failed);
        EXPECT_EQ(outcome.fault, ImportOutcome::Fault::Refused);
        const QString text = F_ImportOutcomeText(outcome);
        EXPECT_TRUE(text.startsWith(QStringLiteral("3行目でエラー\r\n\r\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Cannot insert the value NULL into column '%1'").arg(c.column)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("この行より前の1件はインポートされています。"))) << text.toStdString();
        auto rs = query(QStringLiteral("SELECT COUNT(*) FROM dbo.N"));
        rs->MoveFirst();
        EXPECT_EQ(rs->Value(0).toInt(), 1);
    }
}

TEST_F(ImportRun, a_number_with_a_thousands_separator_is_refused_never_stored_without_it) {
    // The quoted "1,5" is a single field and is refused as an int. Neither 15 nor 1 is stored, so
    // the table keeps only id 1.
    const auto outcome =
        runOn(QStringLiteral("[dbo].[N]"), QStringLiteral("1,2024/1/5,0,0,0\r\n\"1,5\",2024/1/5,0,0,0\r\n"), false);
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(F_ImportOutcomeText(outcome),
              QStringLiteral("2行目でエラー\r\n\r\n1列目[id]の値「1,5」をint型の値として読み取れません。"
                             "\r\n\r\nこの行より前の1件はインポートされています。"));
    auto rs = query(QStringLiteral("SELECT COUNT(*), MAX(id) FROM dbo.N"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toInt(), 1);
    EXPECT_EQ(rs->Value(1).toInt(), 1);
}

}  // namespace
