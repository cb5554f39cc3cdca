// The single-table output's row count and the import into a table, called as
// their screens call them but without a window, against the stand-in.
#include "output/OutputStandin.h"
#include "output/modImportDate.h"
#include "output/modImportTable.h"
#include "output/modOthers_S_Count.h"

namespace {

// The key on 番号 refuses a repeated value, which the refused-record case needs, and the datetime
// and decimal columns give the stored values to read back.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE dbo.取込先 (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(10) NULL,"
                   " 日時 datetime NULL, 金額 decimal(10,2) NULL)"),
};

// Each test starts from an empty 取込先 and with the column model read from it, so the import helpers
// see the same columns the import screen would.
class TableDatabase : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(kSchema); }
    void SetUp() override {
        OutputSuite::SetUp();
        // Rows go before the model is read, so every count in a test starts from zero whatever an
        // earlier test stored.
        gcnDB->Execute(QStringLiteral("DELETE FROM dbo.取込先"));
        readModel(ObjectName{"dbo", "取込先"});
    }

    // The span holds gintColumnMax + 1 entries, so gintColumnMax is the last index and not a
    // count: 取込先's four columns make it 3.
    static std::span<const typColumn> model() { return {gColumns.data(), size_t(gintColumnMax + 1)}; }

    static std::vector<ImportRecord> records(const QString& text) {
        // Each record is split into as many fields as the model has columns. A text that does not
        // parse fails the test here, but whatever records came back are still returned.
        const ImportParseResult parsed = F_ParseDelimited(text, u',', gintColumnMax + 1, false);
        EXPECT_EQ(parsed.status, ImportParseResult::Status::Parsed);
        return parsed.records;
    }

    static Outcome<ImportOutcome> import(const AdoConnection* connection, const ObjectName& table, const QString& text,
                                         const std::function<bool()>& go = {}) {
        // The model and the parsed records go in with F_ReadImportDate as the date reader; with go
        // left empty the first run below stores every record.
        return F_ImportIntoTable(connection, table, model(), records(text), F_ReadImportDate, go);
    }

    static QString scalar(const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, gstrConnect);
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Value(0).toString();
    }
};

}  // namespace

TEST_F(TableDatabase, records_are_stored_by_the_models_classes_and_a_stop_keeps_what_was_stored) {
    const auto run =
        import(gcnDB.get(), ObjectName{"dbo", "取込先"}, QStringLiteral("1,一,2024/1/5 9:30,\"1234.50\"\r\n2,,,\r\n"));
    ASSERT_TRUE(run) << run.failure().text().toStdString();
    EXPECT_EQ(run.value().status, ImportOutcome::Status::Completed);
    EXPECT_EQ(run.value().intStored, 2);
    // CONVERT style 121 is yyyy-mm-dd hh:mi:ss.mmm, so the text 2024/1/5 9:30 must come back as
    // 2024-01-05 09:30:00.000.
    EXPECT_EQ(scalar("SELECT CONVERT(varchar(30), 日時, 121) FROM dbo.取込先 WHERE 番号 = 1"),
              "2024-01-05 09:30:00.000");
    EXPECT_EQ(scalar("SELECT CONVERT(varchar(20), 金額) FROM dbo.取込先 WHERE 番号 = 1"), "1234.50");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.取込先 WHERE 番号 = 2 AND 名前 IS NULL AND 日時 IS NULL"), "1");

    // Asked before each record: the second answer stops the run after one row.
    int asked = 0;
    const auto stopped = import(gcnDB.get(), ObjectName{"dbo", "取込先"},
                                QStringLiteral("3,三,,\r\n4,四,,\r\n5,五,,\r\n"), [&] { return ++asked < 2; });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped.value().status, ImportOutcome::Status::Stopped);
    EXPECT_EQ(stopped.value().intStored, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.取込先"), "3");
}

TEST_F(TableDatabase,
       a_table_or_session_that_cannot_be_reached_fails_before_any_record_but_a_refused_record_ends_the_run) {
    // A table the server does not have gives a failure rather than an ImportOutcome.
    const auto missing = import(gcnDB.get(), ObjectName{"dbo", "無い表"}, QStringLiteral("1,一,,\r\n"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().number, AdoErrorNumber::ObjectNotFound);

    const auto noSession = import(nullptr, ObjectName{"dbo", "取込先"}, QStringLiteral("1,一,,\r\n"));
    ASSERT_FALSE(noSession);
    EXPECT_EQ(noSession.failure().number, AdoErrorNumber::NotAllowed);
    // A count of zero shows that neither failed call stored a record.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.取込先"), "0");

    // The server refuses the second record's key: that is the run's outcome, not a failure to reach the table.
    const auto refused = import(gcnDB.get(), ObjectName{"dbo", "取込先"}, QStringLiteral("1,一,,\r\n1,二,,\r\n"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused.value().status, ImportOutcome::Status::Failed);
    EXPECT_EQ(refused.value().fault, ImportOutcome::Fault::Refused);
    EXPECT_EQ(refused.value().intStored, 1);
}

TEST_F(TableDatabase, the_output_row_count_follows_the_where_text_and_a_refused_count_is_a_failure) {
    gcnDB->Execute(
        QStringLiteral("INSERT INTO dbo.取込先 VALUES (1, N'一', NULL, 1), (2, N'二', NULL, 2),"
                       " (3, N'三', NULL, 3)"));
    // An empty where text counts the whole table, which is 3 here.
    const Outcome<qint64> all = F_CountOutputRows(gstrConnect, ObjectName{"dbo", "取込先"}, QString());
    ASSERT_TRUE(all) << all.failure().text().toStdString();
    EXPECT_EQ(all.value(), 3);
    // The WHERE box's own ORDER BY has no place in a count.
    const Outcome<qint64> some =
        F_CountOutputRows(gstrConnect, ObjectName{"dbo", "取込先"}, QStringLiteral("金額 >= 2\r\nORDER BY 名前"));
    ASSERT_TRUE(some) << some.failure().text().toStdString();
    EXPECT_EQ(some.value(), 2);

    const Outcome<qint64> refused =
        F_CountOutputRows(gstrConnect, ObjectName{"dbo", "取込先"}, QStringLiteral("無い列 = 1"));
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.failure().description.isEmpty());
}
