// The import in batches against the import row by row, side by side on the
// same file: the same outcome and the same stored values, a fault in the
// middle of a batch included.
#include "connection/AdoConnection.h"
#include "output/modImport.h"
#include "output/modImportDate.h"
#include "output/modOthers_S_Values.h"
#include "support/StandinFixture.h"

namespace {

// note is varchar(10) NOT NULL and CHECK (id < 1000) holds; the refused-row cases below lean on
// both.
const char* const kTable =
    "CREATE TABLE dbo.T (id int NOT NULL PRIMARY KEY, name nvarchar(20) NULL, note varchar(10) NOT NULL,"
    " at datetime NULL, amount decimal(38,10) NULL, cash money NULL, pocket smallmoney NULL, flag bit NULL,"
    " ratio float NULL, memo ntext NULL, CHECK (id < 1000))";

// Twenty rows: NULLs, dates, Japanese text, the limits of decimal(38,10),
// money and smallmoney.
QString goodLines() {
    // Each sample gives the nine fields after id and is used in turn by index (id - 1) % 5, e.g.
    // id 6 takes samples[0].
    const QStringList samples{
        QStringLiteral("日本語の名前,ｶﾅ,2009/11/04 09:05:00.123,9999999999999999999999999999.9999999999,"
                       "922337203685477.5807,214748.3647,True,1.5E+300,長い本文"),
        QStringLiteral(",,,,,,,,"),
        QStringLiteral("\"a,\"\"b\"\"\",x,1753/01/01,-9999999999999999999999999999.9999999999,"
                       "-922337203685477.5808,-214748.3648,0,-2.25,"),
        QStringLiteral("﨑髙,\"\",9999/12/31 23:59:59.997,-1234.5,0.0001,1000,1,0,\"\""),
        QStringLiteral("x,y,2024/02/29 12:00,0.0000000001,-0.0001,0,TRUE,1E-300,z"),
    };
    QString text;
    for (int id = 1; id <= 20; ++id)
        text += QString::number(id) + u',' + samples[(id - 1) % samples.size()] + QStringLiteral("\r\n");
    return text;
}

// The lines with line n (1-based) replaced.
QString withLine(const QString& text, int n, const QString& line) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines[n - 1] = line;
    return lines.join(QStringLiteral("\r\n"));
}

class ImportBatches : public StandinSuite {
protected:
    static void SetUpTestSuite() { startWith({QString::fromUtf8(kTable)}); }
    static void TearDownTestSuite() { stop(); }

    void SetUp() override {
        StandinSuite::SetUp();
        clear();
    }
    static void clear() { openSession()->Execute(QStringLiteral("DELETE FROM dbo.T")); }

    // Builds the columns from an empty result of dbo.T, parses the text and imports through a
    // fresh session. go() returns true for the first stopBefore - 1 calls and false from then on,
    // and never stops when stopBefore is 0.
    static ImportOutcome import(const QString& text, int rowsPerBatch, int stopBefore) {
        const QString name = QStringLiteral("[dbo].[T]");
        auto rs = query(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" WHERE 1 = 0"));
        std::vector<ImportColumn> columns;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const typColumn model = F_FieldColumn(rs->FieldInfo(i));
            columns.push_back({rs->FieldInfo(i), model.blnNullable});
        }
        const auto parsed = F_ParseDelimited(text, u',', int(columns.size()), false);
        EXPECT_EQ(parsed.status, ImportParseResult::Status::Parsed);
        int asked = 0;
        const auto go = [&] { return stopBefore == 0 || ++asked < stopBefore; };
        auto session = openSession();
        return F_ImportRecords(session->link(), name, columns, parsed.records, F_ReadImportDate, go, rowsPerBatch);
    }

    // Every stored value, in key order, as the program reads it.
    static std::vector<QVariantList> stored() {
        auto rs = query(QStringLiteral("SELECT * FROM dbo.T ORDER BY id"));
        std::vector<QVariantList> rows;
        // Returns at once when there are no rows, before MoveFirst is called.
        if (rs->IsEOF()) return rows;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i);
            rows.push_back(row);
        }
        return rows;
    }

    // Row by row, then in batches into the emptied table: the same outcome,
    // its message and the stored values alike.
    static ImportOutcome sideBySide(const QString& text, int rowsPerBatch, int stopBefore = 0) {
        // One row per batch serves as the reference that the batched run must match in every field
        // and message.
        const ImportOutcome byRow = import(text, 1, stopBefore);
        const auto rows = stored();
        EXPECT_EQ(int(rows.size()), byRow.intStored);
        clear();
        const ImportOutcome byBatch = import(text, rowsPerBatch, stopBefore);
        EXPECT_EQ(byBatch.status, byRow.status);
        EXPECT_EQ(byBatch.fault, byRow.fault);
        EXPECT_EQ(byBatch.intStored, byRow.intStored);
        EXPECT_EQ(byBatch.intFailedRecord, byRow.intFailedRecord);
        EXPECT_EQ(byBatch.intFailedLine, byRow.intFailedLine);
        EXPECT_EQ(F_ImportOutcomeText(byBatch).toStdString(), F_ImportOutcomeText(byRow).toStdString());
        EXPECT_EQ(stored(), rows);
        return byRow;
    }
};

TEST_F(ImportBatches, store_the_same_values_as_row_by_row_in_full_and_partial_batches) {
    // 7 leaves a partial last batch (7 + 7 + 6), 20 fits exactly, 50 exceeds the 20 rows, and 0 is
    // tried as well.
    for (int rowsPerBatch : {0, 3, 7, 20, 50}) {
        SCOPED_TRACE(rowsPerBatch);
        // Called by hand so that the table is empty for each batch size.
        SetUp();
        const ImportOutcome outcome = sideBySide(goodLines(), rowsPerBatch);
        EXPECT_EQ(outcome.status, ImportOutcome::Status::Completed) << F_ImportOutcomeText(outcome).toStdString();
        EXPECT_EQ(outcome.intStored, 20);
    }
}

TEST_F(ImportBatches, a_refused_row_in_the_middle_of_a_batch_keeps_the_rows_before_it_and_none_after) {
    struct Case {
        const char* why;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {"duplicate key", 10, "3,dup,x,,,,,,,"},
        {"decimal(38,10) overflow", 11, "11,a,x,,99999999999999999999999999999,,,,,"},
        {"money beyond its limit", 12, "12,a,x,,,922337203685477.5808,,,,"},
        {"not a number", 13, "13,a,x,,,,abc,,,"},
        {"check constraint", 15, "1500,a,x,,,,,,,"},
        {"a text longer than its column", 9, "9,a,12345678901,,,,,,,"},
        {"the first row", 1, "1,a,x,,,,abc,,,"},
        {"the last row", 20, "1,a,x,,,,,,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        const ImportOutcome outcome = sideBySide(withLine(goodLines(), c.line, QString::fromUtf8(c.text)), 4);
        EXPECT_EQ(outcome.status, ImportOutcome::Status::Failed);
        EXPECT_EQ(outcome.intFailedLine, c.line);
        // With no heading, line k is record k, so everything before the failing line is stored.
        EXPECT_EQ(outcome.intStored, c.line - 1);
    }
}

TEST_F(ImportBatches, an_unreadable_date_after_a_partial_batch_stores_the_rows_before_it) {
    const ImportOutcome outcome = sideBySide(withLine(goodLines(), 7, QStringLiteral("7,a,x,not a date,,,,,,")), 5);
    EXPECT_EQ(outcome.fault, ImportOutcome::Fault::Unreadable);
    EXPECT_EQ(outcome.intStored, 6);
}

TEST_F(ImportBatches, a_stop_in_the_middle_of_a_batch_stores_and_counts_the_rows_before_it) {
    // go() refuses its seventh call, so rows 1 to 4 form a full batch and rows 5 and 6 a partial
    // one.
    const ImportOutcome outcome = sideBySide(goodLines(), 4, 7);
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Stopped);
    EXPECT_EQ(outcome.intStored, 6);
    EXPECT_EQ(F_ImportOutcomeText(outcome), QStringLiteral("インポート処理を中断しました(インポート件数6)"));
}

}  // namespace
