// The forward reader against the record set: rows fetched in blocks (every
// column bound) or cell by cell (a long column in the result) give the same
// values, across block boundaries, NULLs and Japanese text.
#include "connection/AdoRecordset.h"
#include "connection/AdoRowReader.h"
#include "support/StandinFixture.h"

namespace {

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
        startWith(schema);
    }
    static void TearDownTestSuite() { stop(); }

    // Every row of the reader equals the record set's, value and type.
    static void expectSameRows(const QString& sql, int expectedRows) {
        auto rs = query(sql);
        AdoRowReader reader;
        reader.Open(sql, connectString());
        ASSERT_EQ(reader.FieldCount(), rs->FieldCount());
        int rows = 0;
        rs->MoveFirst();
        while (reader.Next()) {
            ASSERT_FALSE(rs->IsEOF()) << "row " << rows;
            for (int c = 0; c < reader.FieldCount(); ++c) {
                const QVariant expected = rs->Field(c).Value();
                const QVariant actual = reader.Value(c);
                ASSERT_EQ(actual.isValid(), expected.isValid()) << "row " << rows << " column " << c;
                ASSERT_EQ(actual.typeId(), expected.typeId()) << "row " << rows << " column " << c;
                ASSERT_EQ(actual, expected) << "row " << rows << " column " << c;
            }
            rs->MoveNext();
            ++rows;
        }
        EXPECT_TRUE(rs->IsEOF());
        EXPECT_EQ(rows, expectedRows);
        EXPECT_FALSE(reader.Next());
    }
};

TEST_F(StandinRowReader, rows_read_in_blocks_equal_the_record_sets) {
    expectSameRows(QStringLiteral("SELECT k, c_bit, c_tinyint, c_bigint, c_decimal, c_money, c_real, c_float,"
                                  " c_datetime, c_char, c_varchar, c_nvarchar, c_binary, c_varbinary, c_guid"
                                  " FROM dbo.R ORDER BY k"),
                   3072);
}

TEST_F(StandinRowReader, a_long_column_reads_every_row_cell_by_cell_alike) {
    expectSameRows(QStringLiteral("SELECT k, c_text, c_nvarchar, c_decimal FROM dbo.R WHERE k <= 1500 ORDER BY k"),
                   1500);
}

TEST_F(StandinRowReader, an_empty_result_and_a_closed_reader_have_no_row) {
    AdoRowReader reader;
    reader.Open(QStringLiteral("SELECT k, c_varchar FROM dbo.R WHERE 1 = 0"), connectString());
    EXPECT_EQ(reader.FieldCount(), 2);
    EXPECT_FALSE(reader.Next());
    reader.Close();
    EXPECT_FALSE(reader.Next());
}

}  // namespace

namespace {

TEST_F(StandinRowReader, an_error_in_the_middle_of_the_rows_is_thrown_not_taken_for_the_end) {
    // In blocks, and cell by cell (the long column), and into a record set.
    for (const char* columns : {"k", "k, c_text"}) {
        const QString sql = QStringLiteral("SELECT %1, 10 / (k - 2000) FROM dbo.R").arg(QLatin1String(columns));
        AdoRowReader reader;
        int rows = 0;
        try {
            reader.Open(sql, connectString());
            while (reader.Next()) ++rows;
            ADD_FAILURE() << columns << ": read " << rows << " rows and no error";
        } catch (const AdoError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("Divide by zero"))) << e.text().toStdString();
        }
        EXPECT_LT(rows, 2000) << columns;
        EXPECT_THROW(query(sql), AdoError) << columns;
    }
}

}  // namespace
