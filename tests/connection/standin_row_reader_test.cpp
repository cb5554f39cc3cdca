// The forward reader and the record set: rows fetched in blocks (every column
// bound) or cell by cell (a long column in the result) give the same values,
// across block boundaries, NULLs and Japanese text.
#include "connection/AdoRecordset.h"
#include "connection/AdoRowReader.h"
#include "support/StandinFixture.h"

namespace {

// Shares one table dbo.R for the suite: a row with every type filled, a row of edge values (empty
// text, the smallest decimal step, the earliest datetime), a row of NULLs, then copies of all rows
// so the result spans several blocks.
class StandinRowReader : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        QStringList schema = {
            "CREATE TABLE dbo.R (k int IDENTITY(1,1) NOT NULL, c_bit bit NULL, c_tinyint tinyint NULL,"
            " c_bigint bigint NULL, c_decimal decimal(38,10) NULL, c_money money NULL, c_real real NULL,"
            " c_float float NULL, c_datetime datetime NULL, c_char char(6) NULL, c_varchar varchar(20) NULL,"
            " c_nvarchar nvarchar(12) NULL, c_binary binary(4) NULL, c_varbinary varbinary(16) NULL,"
            " c_guid uniqueidentifier NULL, c_text text NULL)",
            "INSERT INTO dbo.R (c_bit, c_tinyint, c_bigint, c_decimal, c_money, c_real, c_float, c_datetime, c_char,"
            " c_varchar, c_nvarchar, c_binary, c_varbinary, c_guid, c_text) VALUES (1, 255, 9223372036854775807,"
            " 1234567890123456789012345678.0123456789, -922337203685477.5808, 1.5, 0.1, '2009-11-04 14:05:09.997',"
            " 'ｱｲｳ', '日本語テキスト①', N'ﾊﾝｶｸと漢字𠮷', 0x01020304, 0xCAFE,"
            " '6F9619FF-8B86-D011-B42D-00C04FC964FF', '長い本文')",
            "INSERT INTO dbo.R (c_bit, c_varchar, c_nvarchar, c_decimal, c_datetime) VALUES (0, '', N'\"引用\"',"
            " -0.0000000001, '1900-01-01')",
            "INSERT INTO dbo.R (c_tinyint) VALUES (NULL)",
        };
        // 3 rows doubled ten times: 3,072 rows, several blocks.
        for (int i = 0; i < 10; ++i)
            schema << QStringLiteral(
                "INSERT INTO dbo.R (c_bit, c_tinyint, c_bigint, c_decimal, c_money, c_real, c_float, c_datetime,"
                " c_char, c_varchar, c_nvarchar, c_binary, c_varbinary, c_guid, c_text) SELECT c_bit, c_tinyint,"
                " c_bigint, c_decimal, c_money, c_real, c_float, c_datetime, c_char, c_varchar, c_nvarchar, c_binary,"
                " c_varbinary, c_guid, c_text FROM dbo.R");
        // k is IDENTITY(1,1) and every row is inserted before any test runs, so with ORDER BY k
        // the n-th row read has k = n, up to 3072.
        startWith(schema);
    }
    static void TearDownTestSuite() { stop(); }

    // Validity is checked first, then the type id, then equality, so a failure names the first way
    // the values differ. An ASSERT returns from this helper only, so the caller's loop goes on to
    // the next cell.
    static void expectSameValue(const QVariant& actual, const QVariant& expected, int row, int column) {
        ASSERT_EQ(actual.isValid(), expected.isValid()) << "row " << row << " column " << column;
        ASSERT_EQ(actual.typeId(), expected.typeId()) << "row " << row << " column " << column;
        ASSERT_EQ(actual, expected) << "row " << row << " column " << column;
    }

    // The columns read in blocks, by the forward reader and by a record set,
    // against the same columns read cell by cell: the reference query adds a
    // long column, which cannot be bound.
    static void expectSameRows(const QString& columns, const QString& rest, int expectedRows) {
        // The reference puts c_text after the requested columns and before the FROM, so columns 0
        // to n-1 line up in all three reads and the extra one is last.
        const QString sql = QStringLiteral("SELECT ") + columns + rest;
        auto reference = query(QStringLiteral("SELECT ") + columns + QStringLiteral(", c_text") + rest);
        auto inBlocks = query(sql);
        AdoRowReader reader;
        reader.Open(sql, connectString());
        // The reader has exactly one column fewer than the reference: the c_text it lacks.
        ASSERT_EQ(reader.FieldCount(), reference->FieldCount() - 1);
        ASSERT_EQ(inBlocks->RecordCount(), reference->RecordCount());
        int rows = 0;
        reference->MoveFirst();
        inBlocks->MoveFirst();
        // The reader drives the loop; the reference and the record set move one row in step with
        // it.
        while (reader.Next()) {
            ASSERT_FALSE(reference->IsEOF()) << "row " << rows;
            for (int c = 0; c < reader.FieldCount(); ++c) {
                const QVariant expected = reference->Field(c).Value();
                expectSameValue(reader.Value(c), expected, rows, c);
                expectSameValue(inBlocks->Field(c).Value(), expected, rows, c);
            }
            reference->MoveNext();
            inBlocks->MoveNext();
            ++rows;
        }
        // After the loop the reference must be at its end too, the count must match, and Next past
        // the end stays false.
        EXPECT_TRUE(reference->IsEOF());
        EXPECT_EQ(rows, expectedRows);
        EXPECT_FALSE(reader.Next());
    }
};

TEST_F(StandinRowReader, rows_read_in_blocks_equal_the_rows_read_cell_by_cell) {
    expectSameRows(QStringLiteral("k, c_bit, c_tinyint, c_bigint, c_decimal, c_money, c_real, c_float, c_datetime,"
                                  " c_char, c_varchar, c_nvarchar, c_binary, c_varbinary, c_guid"),
                   QStringLiteral(" FROM dbo.R ORDER BY k"), 3072);
}

// Here c_text is among the columns themselves, so all three reads carry a long column and the
// reference carries c_text twice; k <= 1500 gives 1500 rows.
TEST_F(StandinRowReader, a_long_column_reads_every_row_cell_by_cell_alike) {
    expectSameRows(QStringLiteral("k, c_text, c_nvarchar, c_decimal"),
                   QStringLiteral(" FROM dbo.R WHERE k <= 1500 ORDER BY k"), 1500);
}

TEST_F(StandinRowReader, a_record_set_with_a_row_limit_stops_inside_a_block) {
    AdoRecordset rs;
    // 1500 is not a whole number of blocks out of 3072 rows, so the set must stop partway through
    // one; the last row is k = 1500.
    rs.SetMaxRecords(1500);
    rs.Open(QStringLiteral("SELECT k FROM dbo.R ORDER BY k"), connectString());
    EXPECT_EQ(rs.RecordCount(), 1500);
    rs.MoveLast();
    EXPECT_EQ(rs.Field(0).Value().toInt(), 1500);
}

TEST_F(StandinRowReader, an_empty_result_and_a_closed_reader_have_no_row) {
    AdoRowReader reader;
    // WHERE 1 = 0 returns no rows, yet the result still describes its two columns.
    reader.Open(QStringLiteral("SELECT k, c_varchar FROM dbo.R WHERE 1 = 0"), connectString());
    EXPECT_EQ(reader.FieldCount(), 2);
    EXPECT_FALSE(reader.Next());
    // Next stays false after Close as well as at the end of the rows.
    reader.Close();
    EXPECT_FALSE(reader.Next());
}

}  // namespace

namespace {

TEST_F(StandinRowReader, an_error_in_the_middle_of_the_rows_is_thrown_not_taken_for_the_end) {
    // In blocks, and cell by cell (the long column), and into a record set.
    for (const char* columns : {"k", "k, c_text"}) {
        // With k running from 1 to 3072, the row k = 2000 makes the divisor zero; k = 1999 still
        // gives 10 / -1 = -10.
        const QString sql = QStringLiteral("SELECT %1, 10 / (k - 2000) FROM dbo.R").arg(QLatin1String(columns));
        AdoRowReader reader;
        int rows = 0;
        try {
            reader.Open(sql, connectString());
            while (reader.Next()) ++rows;
            // Reaching this line means Next returned false without throwing, that is, the error
            // was taken for the end of the rows.
            ADD_FAILURE() << columns << ": read " << rows << " rows and no error";
        } catch (const AdoError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("Divide by zero"))) << e.text().toStdString();
        }
        EXPECT_LT(rows, 2000) << columns;
        // The same statement read through query must throw rather than come back with only the
        // rows before the error.
        EXPECT_THROW(query(sql), AdoError) << columns;
    }
}

}  // namespace
