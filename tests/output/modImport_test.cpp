// Storing parsed records through one prepared INSERT, against the stand-in.
#include "output/modImport.h"
#include "connection/OdbcLink.h"
#include "support/StandinFixture.h"

namespace {

class ImportRun : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        startWith(
            {"CREATE TABLE dbo.T (id int NOT NULL PRIMARY KEY, name nvarchar(20) NULL,"
             " note varchar(10) NOT NULL, at datetime NULL, flag bit NULL, amount decimal(38,10) NULL,"
             " big bigint NULL, stamp timestamp)"});
    }
    static void TearDownTestSuite() { stop(); }

    void SetUp() override {
        StandinSuite::SetUp();
        openSession()->Execute(QStringLiteral("DELETE FROM dbo.T"));
    }

    static std::vector<ImportColumn> columns() {
        auto rs = query(QStringLiteral("SELECT * FROM [dbo].[T] WHERE 1 = 0"));
        const int classes[] = {3, 1, 1, 2, 3, 3, 3, 0};
        std::vector<ImportColumn> out;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            ImportColumn c;
            c.field = rs->FieldInfo(i);
            c.intInputClass = classes[i];
            c.blnNullable = (c.field.attributes & AdoAttr::IsNullable) != 0;
            out.push_back(c);
        }
        return out;
    }

    static std::optional<QDateTime> isoDate(const QString& text) {
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
        if (!dt.isValid()) return std::nullopt;
        return dt;
    }

    static ImportOutcome run(const QString& text, const std::function<bool()>& go = {}) {
        const auto parsed = F_ParseDelimited(text, u',', 8, false);
        EXPECT_EQ(parsed.status, ImportParseResult::Status::Parsed);
        auto session = openSession();
        return F_ImportRecords(session->link(), QStringLiteral("[dbo].[T]"), columns(), parsed.records, isoDate, go);
    }
};

TEST_F(ImportRun, stores_every_input_class_exactly) {
    const auto outcome =
        run(QStringLiteral("1,\"a,\"\"b\"\"\",x,2009/11/04 09:05:00.123,True,1234567890123456789012345678.0123456789,"
                           "9223372036854775807,\r\n"
                           "2,,\"\",,0,\"-1,234.5\",,\r\n"));
    ASSERT_EQ(outcome.status, ImportOutcome::Status::Completed) << outcome.strDescription.toStdString();
    EXPECT_EQ(outcome.intStored, 2);
    auto rs =
        query(QStringLiteral("SELECT name, note, CONVERT(varchar(30), at, 121), flag, CONVERT(varchar(60), amount),"
                             " CONVERT(varchar(30), big) FROM dbo.T ORDER BY id"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("a,\"b\""));
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("2009-11-04 09:05:00.123"));
    EXPECT_TRUE(rs->Value(3).toBool());
    EXPECT_EQ(rs->Value(5).toString(), QStringLiteral("9223372036854775807"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Value(0).isNull()) << "an empty field of a nullable column is NULL";
    EXPECT_EQ(rs->Value(1).toString(), QString()) << "an empty text of a NOT NULL text column";
    EXPECT_FALSE(rs->Value(1).isNull());
    EXPECT_FALSE(rs->Value(3).toBool());
}

TEST_F(ImportRun, a_rejected_value_stops_the_run_and_earlier_rows_stay) {
    const auto outcome = run(QStringLiteral("1,a,x,,,,,\r\n2,b,x,,,,,\r\n2,c,x,,,,,\r\n4,d,x,,,,,\r\n"));
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.intFailedRecord, 3);
    EXPECT_EQ(outcome.intStored, 2);
    EXPECT_TRUE(outcome.strDescription.contains(QStringLiteral("2627"))) << outcome.strDescription.toStdString();
    auto rs = query(QStringLiteral("SELECT COUNT(*) FROM dbo.T"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toInt(), 2);
}

TEST_F(ImportRun, an_unreadable_date_is_a_type_mismatch_of_its_record) {
    const auto outcome = run(QStringLiteral("1,a,x,,,,,\r\n2,b,x,not a date,,,,\r\n"));
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.intFailedRecord, 2);
    EXPECT_EQ(outcome.lngNumber, 13);
    EXPECT_EQ(outcome.intStored, 1);
}

TEST_F(ImportRun, a_stop_keeps_the_rows_stored_so_far) {
    int asked = 0;
    const auto outcome =
        run(QStringLiteral("1,a,x,,,,,\r\n2,b,x,,,,,\r\n3,c,x,,,,,\r\n"), [&] { return ++asked <= 2; });
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Stopped);
    EXPECT_EQ(outcome.intStored, 2);
}

TEST(ImportNumbers, keep_every_digit_of_plain_decimals_and_read_other_forms) {
    EXPECT_EQ(F_ImportNumberText(QStringLiteral(" -1,234.50 ")), QStringLiteral("-1234.50"));
    EXPECT_EQ(F_ImportNumberText(QStringLiteral("+12345678901234567890")), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(F_ImportNumberText(QStringLiteral("&H10")), QStringLiteral("16"));
    EXPECT_EQ(F_ImportNumberText(QStringLiteral("1E3")), QStringLiteral("1000"));
    EXPECT_EQ(F_ImportNumberText(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(F_ImportNumberText(QStringLiteral("12abc")), std::nullopt) << "never read as 12 or 0";
}

}  // namespace
