/*
 * Writes INSERT statements for every row of dbo.型見本, aimed at the copy table whose timestamp is
 * binary(8), then checks a few literal forms in the file. Each written line is run as one
 * statement, and both tables are read back and compared value by value as strings. Row 0's 通貨
 * column is left out of that comparison. The copy is emptied afterwards.
 */
#include "output/OutputStandin.h"
#include "output/modOthers_S_Text.h"
#include "services/modSession.h"

namespace {

// 型見本 with its timestamp as binary(8), which can take the written values.
const QStringList kSchema = {
    QStringLiteral(
        "CREATE TABLE dbo.型見本写し (番号 int NOT NULL, ビット bit NULL, 極小整数 tinyint NULL, 小整数 smallint "
        "NULL, 整数 int NULL, 長整数 bigint NULL, 十進 decimal(10,2) NULL, 数値 numeric(18,4) NULL, 小額通貨 "
        "smallmoney NULL, 通貨 money NULL, 単精度 real NULL, 倍精度 float NULL, 小日時 smalldatetime NULL, "
        "日時 datetime NULL, 固定文字 char(10) NULL, 可変文字 varchar(50) NULL, 固定Unicode nchar(10) NULL, "
        "可変Unicode nvarchar(50) NULL, テキスト text NULL, Unicodeテキスト ntext NULL, バイナリ binary(8) "
        "NULL, 可変バイナリ varbinary(16) NULL, イメージ image NULL, 識別子 uniqueidentifier NULL, "
        "バリアント sql_variant NULL, タイムスタンプ binary(8) NULL)"),
};

// Reads every row through gstrConnect as a list of values in column order.
std::vector<std::vector<QVariant>> rowsOf(const QString& sql) {
    AdoRecordset rs;
    rs.Open(sql, gstrConnect);
    std::vector<std::vector<QVariant>> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        std::vector<QVariant> row;
        for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Value(i));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

class InsertRoundTrip : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(kSchema); }
};

TEST_F(InsertRoundTrip, the_insert_file_of_every_type_run_into_an_empty_copy_gives_back_the_same_rows) {
    const QString file = path(QStringLiteral("型見本.sql"));
    const OutputResult r = F_WriteInsertFile(QStringLiteral("SELECT * FROM [dbo].[型見本] ORDER BY [番号]"), file,
                                             ObjectName{"dbo", "型見本写し"}, {});
    ASSERT_EQ(r.end, OutputEnd::Written) << (r.failure ? r.failure->text() : QString()).toStdString();
    const QString text = textOf(file);
    EXPECT_TRUE(text.contains(QStringLiteral("9223372036854775807, ")));
    EXPECT_TRUE(text.contains(QStringLiteral("'6F9619FF-8B86-D011-B42D-00C04FC964FF'")));
    EXPECT_TRUE(text.contains(QStringLiteral("0xDEADBEEF00000000")));
    EXPECT_TRUE(text.contains(QStringLiteral(".123'")));
    // Each CRLF-separated line is one statement. One that fails fails the test with the statement
    // and the error's text.
    for (const QString& statement : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        try {
            gcnDB->Execute(statement);
        } catch (const AdoError& e) { FAIL() << statement.toStdString() << "\n" << e.text().toStdString(); }
    }
    const auto original = rowsOf(QStringLiteral("SELECT * FROM [dbo].[型見本] ORDER BY [番号]"));
    const auto copy = rowsOf(QStringLiteral("SELECT * FROM [dbo].[型見本写し] ORDER BY [番号]"));
    // Emptied after reading so that the copy starts empty again.
    gcnDB->Execute(QStringLiteral("DELETE FROM dbo.型見本写し"));
    ASSERT_EQ(copy.size(), original.size());
    // Column 9 is 通貨, the money column, so the skip touches only that value of row 0.
    for (size_t r = 0; r < original.size(); ++r)
        for (size_t c = 0; c < original[r].size(); ++c)
            // The stand-in keeps money through a double, so its largest value does not survive there.
            if (!(r == 0 && c == 9)) {
                EXPECT_EQ(copy[r][c].toString(), original[r][c].toString()) << "row " << r << " column " << c;
            }
}
