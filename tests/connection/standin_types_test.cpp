// Field descriptions and values of every column type, read through FreeTDS
// from the stand-in, against what the SQL Server OLE DB provider reports.
#include "connection/AdoTypeMap.h"
#include "support/StandinFixture.h"

#include <QDateTime>

namespace {

// Fixture with one table, T, that has a column of each type: nullable and NOT NULL variants, an
// identity key and a timestamp. The values test adds two rows to it and the metadata test reads no
// rows, so the two do not disturb each other. The other tests create tables of their own.
class StandinTypes : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        startWith({
            "CREATE TABLE dbo.T (id int IDENTITY(1,1) NOT NULL,"
            " c_bit bit NULL, c_tinyint tinyint NULL, c_smallint smallint NULL, c_int int NULL,"
            " c_bigint bigint NULL, c_decimal decimal(10,2) NULL, c_numeric numeric(18,4) NULL,"
            " c_smallmoney smallmoney NULL, c_money money NULL, c_real real NULL, c_float float NULL,"
            " c_smalldatetime smalldatetime NULL, c_datetime datetime NULL, c_char char(10) NULL,"
            " c_varchar varchar(20) NULL, c_nchar nchar(10) NULL, c_nvarchar nvarchar(20) NULL,"
            " c_text text NULL, c_ntext ntext NULL, c_binary binary(8) NULL, c_varbinary varbinary(16) NULL,"
            " c_image image NULL, c_guid uniqueidentifier NULL, c_variant sql_variant NULL,"
            " c_timestamp timestamp,"
            " n_int int NOT NULL, n_varchar varchar(20) NOT NULL, n_datetime datetime NOT NULL)",
        });
    }
    static void TearDownTestSuite() { stop(); }
};

// Expected description of one result column, listed in select order. 255 stands where the provider
// reports no precision or scale.
struct FieldCase {
    const char* column;
    int type;
    qint64 definedSize;
    int precision;
    int numericScale;  // -1: not compared
    bool nullable;
};

// Cases follow the CREATE TABLE order exactly, because fields are matched by index, not by name.
TEST_F(StandinTypes, every_column_type_is_described_as_the_sql_server_provider_does) {
    const std::vector<FieldCase> cases = {
        {"id", AdoType::Integer, 4, 10, 255, false},
        {"c_bit", AdoType::Boolean, 2, 255, 255, true},
        {"c_tinyint", AdoType::UnsignedTinyInt, 1, 3, 255, true},
        {"c_smallint", AdoType::SmallInt, 2, 5, 255, true},
        {"c_int", AdoType::Integer, 4, 10, 255, true},
        {"c_bigint", AdoType::BigInt, 8, 19, 255, true},
        {"c_decimal", AdoType::Numeric, 19, 10, 2, true},
        {"c_numeric", AdoType::Numeric, 19, 18, 4, true},
        {"c_smallmoney", AdoType::Currency, 8, 10, -1, true},
        {"c_money", AdoType::Currency, 8, 19, -1, true},
        {"c_real", AdoType::Single, 4, 7, 255, true},
        {"c_float", AdoType::Double, 8, 15, 255, true},
        {"c_smalldatetime", AdoType::DBTimeStamp, 16, 16, 0, true},
        {"c_datetime", AdoType::DBTimeStamp, 16, 23, 3, true},
        {"c_char", AdoType::Char, 10, 255, 255, true},
        {"c_varchar", AdoType::VarChar, 20, 255, 255, true},
        {"c_nchar", AdoType::WChar, 10, 255, 255, true},
        {"c_nvarchar", AdoType::VarWChar, 20, 255, 255, true},
        {"c_text", AdoType::LongVarChar, 2147483647, 255, 255, true},
        {"c_ntext", AdoType::LongVarWChar, 1073741823, 255, 255, true},
        {"c_binary", AdoType::Binary, 8, 255, 255, true},
        {"c_varbinary", AdoType::VarBinary, 16, 255, 255, true},
        {"c_image", AdoType::LongVarBinary, 2147483647, 255, 255, true},
        {"c_guid", AdoType::Guid, 16, 255, 255, true},
        {"c_variant", AdoType::Variant, 8016, 255, 255, true},
        {"c_timestamp", AdoType::Binary, 8, 255, 255, false},
        {"n_int", AdoType::Integer, 4, 10, 255, false},
        {"n_varchar", AdoType::VarChar, 20, 255, 255, false},
        {"n_datetime", AdoType::DBTimeStamp, 16, 23, 3, false},
    };
    // WHERE 1 = 0 returns no rows but a full column description, so only metadata is checked.
    auto rs = query(QStringLiteral("SELECT * FROM [dbo].[T] WHERE 1 = 0"));
    ASSERT_EQ(rs->FieldCount(), int(cases.size()));
    EXPECT_TRUE(rs->IsEOF());
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const FieldCase& c = cases[size_t(i)];
        AdoField f = rs->Field(i);
        EXPECT_EQ(f.Name().toStdString(), c.column);
        EXPECT_EQ(f.Type(), c.type) << c.column;
        EXPECT_EQ(f.DefinedSize(), c.definedSize) << c.column;
        EXPECT_EQ(f.Precision(), c.precision) << c.column;
        // The money types skip the scale check; all other cases compare it.
        if (c.numericScale >= 0) { EXPECT_EQ(f.NumericScale(), c.numericScale) << c.column; }
        EXPECT_EQ((f.Attributes() & AdoAttr::IsNullable) != 0, c.nullable) << c.column;
        // The Long attribute must be set on exactly the three long types and absent on every other
        // column.
        const bool isLong =
            c.type == AdoType::LongVarChar || c.type == AdoType::LongVarWChar || c.type == AdoType::LongVarBinary;
        EXPECT_EQ((f.Attributes() & AdoAttr::Long) != 0, isLong) << c.column;
    }
}

// Row 1 fills each insertable column; row 2 sets only the NOT NULL ones, so its nullable columns
// must read as invalid QVariants. n_varchar gets '' in both rows, which must stay a valid empty
// string, not NULL.
TEST_F(StandinTypes, values_come_back_exact_and_nulls_apart_from_empty_text) {
    auto session = openSession();
    session->Execute(QStringLiteral(
        "INSERT INTO dbo.T (c_bit, c_tinyint, c_smallint, c_int, c_bigint, c_decimal, c_numeric, c_smallmoney,"
        " c_money, c_real, c_float, c_smalldatetime, c_datetime, c_char, c_varchar, c_nchar, c_nvarchar, c_text,"
        " c_ntext, c_binary, c_varbinary, c_guid, n_int, n_varchar, n_datetime)"
        " VALUES (1, 255, -32768, -2147483648, 9223372036854775807, 12345678.91, 12345678901.2345,"
        " -214748.3648, -92233720368.5477, 1.5, 0.1, '2009-11-04 14:05:29', '2009-11-04 14:05:09.997',"
        " 'ｱｲｳ', '日本語テキスト①', N'全角', N'ﾊﾝｶｸと漢字𠮷', '長い本文', N'長い本文ｎ',"
        " 0x0102030405060708, 0xCAFE, '6F9619FF-8B86-D011-B42D-00C04FC964FF', 0, '', '1900-01-01')"));
    session->Execute(QStringLiteral("INSERT INTO dbo.T (n_int, n_varchar, n_datetime) VALUES (1, '', '2000-02-29')"));

    auto rs = query(QStringLiteral("SELECT * FROM [dbo].[T] ORDER BY id"));
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field("c_bit").Value().toBool(), true);
    EXPECT_EQ(rs->Field("c_tinyint").Value().toInt(), 255);
    EXPECT_EQ(rs->Field("c_smallint").Value().toInt(), -32768);
    // Integer cases sit at the edges of their types: the int minimum, the bigint maximum, the
    // smallmoney minimum and a money value of full width.
    EXPECT_EQ(rs->Field("c_int").Value().toLongLong(), -2147483648LL);
    EXPECT_EQ(rs->Field("c_bigint").Value().toLongLong(), 9223372036854775807LL);
    // Decimal and money are compared as text, so no digit can be lost to a floating-point
    // conversion unnoticed.
    EXPECT_EQ(rs->Field("c_decimal").Value().toString(), QStringLiteral("12345678.91"));
    EXPECT_EQ(rs->Field("c_numeric").Value().toString(), QStringLiteral("12345678901.2345"));
    EXPECT_EQ(rs->Field("c_smallmoney").Value().toString(), QStringLiteral("-214748.3648"));
    EXPECT_EQ(rs->Field("c_money").Value().toString(), QStringLiteral("-92233720368.5477"));
    EXPECT_EQ(rs->Field("c_real").Value().toFloat(), 1.5f);
    // Exact equality is intended: 0.1 stored in an 8-byte float must come back as the same double,
    // and 1.5 is exact in a 4-byte real.
    EXPECT_EQ(rs->Field("c_float").Value().toDouble(), 0.1);
    // smalldatetime keeps whole minutes; 29 seconds rounds down.
    EXPECT_EQ(rs->Field("c_smalldatetime").Value().toDateTime(), QDateTime(QDate(2009, 11, 4), QTime(14, 5, 0)));
    // .997 is one of the millisecond values datetime can hold, so it comes back unrounded.
    EXPECT_EQ(rs->Field("c_datetime").Value().toDateTime(), QDateTime(QDate(2009, 11, 4), QTime(14, 5, 9, 997)));
    // char(10) pads to ten bytes; the three half-width katakana take one byte each, so seven
    // spaces follow. nchar(10) pads to ten characters: two kanji and eight spaces.
    EXPECT_EQ(rs->Field("c_char").Value().toString(), QStringLiteral("ｱｲｳ       "));
    EXPECT_EQ(rs->Field("c_varchar").Value().toString(), QStringLiteral("日本語テキスト①"));
    EXPECT_EQ(rs->Field("c_nchar").Value().toString(), QStringLiteral("全角        "));
    // 𠮷 lies outside the Basic Multilingual Plane, so this also checks that a surrogate pair
    // survives nvarchar.
    EXPECT_EQ(rs->Field("c_nvarchar").Value().toString(), QStringLiteral("ﾊﾝｶｸと漢字𠮷"));
    EXPECT_EQ(rs->Field("c_text").Value().toString(), QStringLiteral("長い本文"));
    EXPECT_EQ(rs->Field("c_ntext").Value().toString(), QStringLiteral("長い本文ｎ"));
    EXPECT_EQ(rs->Field("c_binary").Value().toByteArray(), QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(rs->Field("c_varbinary").Value().toByteArray(), QByteArray::fromHex("CAFE"));
    // The GUID is inserted without braces but read back with them.
    EXPECT_EQ(rs->Field("c_guid").Value().toString(), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    // The server fills timestamp itself, so only its eight-byte length can be checked.
    EXPECT_EQ(rs->Field("c_timestamp").Value().toByteArray().size(), 8);
    // isValid is what separates the empty string from the NULLs read on the next row.
    EXPECT_TRUE(rs->Field("n_varchar").Value().isValid());
    EXPECT_EQ(rs->Field("n_varchar").Value().toString(), QString());

    rs->MoveNext();
    for (const char* column : {"c_bit", "c_int", "c_decimal", "c_money", "c_datetime", "c_varchar", "c_nvarchar",
                               "c_text", "c_ntext", "c_image", "c_guid", "c_variant", "c_binary"})
        EXPECT_FALSE(rs->Field(QString::fromLatin1(column)).Value().isValid()) << column;
    // Identity numbering starts at 1, so the second row inserted into the fresh table has id 2.
    EXPECT_EQ(rs->Field("id").Value().toInt(), 2);
}

TEST_F(StandinTypes, wide_decimals_and_money_keep_every_digit_through_the_driver) {
    auto session = openSession();
    session->Execute(QStringLiteral("CREATE TABLE dbo.Exact (k int NOT NULL, d decimal(38,10) NULL, m money NULL)"));
    session->Execute(QStringLiteral(
        "INSERT INTO dbo.Exact VALUES (1, 1234567890123456789012345678.0123456789, 922337203685477.5807)"));
    session->Execute(QStringLiteral("INSERT INTO dbo.Exact VALUES (2, -0.0000000001, -922337203685477.5808)"));

    // ORDER BY d DESC puts row 1, the large positive value, first.
    auto rs = query(QStringLiteral("SELECT d, m, d * 1, m + 0, -d FROM dbo.Exact ORDER BY d DESC"));
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field(0).Value().toString(), QStringLiteral("1234567890123456789012345678.0123456789"));
    EXPECT_EQ(rs->Field(1).Value().toString(), QStringLiteral("922337203685477.5807"));
    // decimal(38,10) * 1 (a literal of one digit) is capped at 38 digits: eight decimals, rounded.
    EXPECT_EQ(rs->Field(2).Value().toString(), QStringLiteral("1234567890123456789012345678.01234568"));
    // Adding 0 leaves money at its own four decimals, so the maximum value survives unchanged.
    EXPECT_EQ(rs->Field(3).Value().toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(rs->Field(4).Value().toString(), QStringLiteral("-1234567890123456789012345678.0123456789"));
    rs->MoveNext();
    EXPECT_EQ(rs->Field(0).Value().toString(), QStringLiteral("-0.0000000001"));
    EXPECT_EQ(rs->Field(1).Value().toString(), QStringLiteral("-922337203685477.5808"));

    auto sum = query(QStringLiteral("SELECT SUM(m), MAX(d) FROM dbo.Exact"));
    // 922337203685477.5807 + (-922337203685477.5808) = -0.0001, so SUM must work in money without
    // going through a double.
    EXPECT_EQ(sum->Field(0).Value().toString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(sum->Field(1).Value().toString(), QStringLiteral("1234567890123456789012345678.0123456789"));
    // The negation of the smallest money value does not fit.
    EXPECT_THROW(query(QStringLiteral("SELECT -m FROM dbo.Exact WHERE k = 2")), AdoError);
}

// Checks that an sql_variant value is read whole and that the column after it is still read
// correctly, for a number, a Unicode string and a NULL.
TEST_F(StandinTypes, sql_variant_values_and_the_columns_after_them_are_read_whole) {
    auto session = openSession();
    session->Execute(
        QStringLiteral("CREATE TABLE dbo.Va (k int NOT NULL, v sql_variant NULL, after nvarchar(10) NULL)"));
    session->Execute(QStringLiteral("INSERT INTO dbo.Va (k, v, after) VALUES (1, 42, N'一')"));
    session->Execute(QStringLiteral("INSERT INTO dbo.Va (k, v, after) VALUES (2, N'可変の値', N'二')"));
    session->Execute(QStringLiteral("INSERT INTO dbo.Va (k, v, after) VALUES (3, NULL, N'三')"));

    auto rs = query(QStringLiteral("SELECT * FROM dbo.Va ORDER BY k"));
    ASSERT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Field("v").Type(), AdoType::Variant);
    EXPECT_EQ(rs->Field("v").DefinedSize(), 8016);
    // Expected rows in k order; the number 42 is expected as the text "42", and row 3 expects an
    // invalid QVariant for the NULL variant.
    const struct {
        int k;
        QVariant v;
        QString after;
    } rows[] = {{1, QStringLiteral("42"), QStringLiteral("一")},
                {2, QStringLiteral("可変の値"), QStringLiteral("二")},
                {3, QVariant(), QStringLiteral("三")}};
    rs->MoveFirst();
    for (const auto& row : rows) {
        // ASSERT stops the loop if the result runs out before the expected rows do.
        ASSERT_FALSE(rs->IsEOF());
        EXPECT_EQ(rs->Field("k").Value().toInt(), row.k);
        EXPECT_EQ(rs->Field("v").Value(), row.v) << row.k;
        EXPECT_EQ(rs->Field("after").Value().toString(), row.after) << row.k;
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->IsEOF());
}

TEST_F(StandinTypes, long_text_spanning_several_pieces_comes_back_whole) {
    QString text;
    // Appends numbered lines until the text reaches at least 10000 characters. It has no single
    // quote, so it can sit inside a SQL literal, and every character exists in code page 932, so
    // the text column keeps it.
    for (int n = 0; text.size() < 10000; ++n) text += QString::number(n) + QStringLiteral("番目の行、");
    auto session = openSession();
    session->Execute(QStringLiteral("CREATE TABLE dbo.Lt (k int NOT NULL, t text NULL, n ntext NULL)"));
    // arg fills both %1 markers, so the text and ntext columns receive the same text.
    session->Execute(QStringLiteral("INSERT INTO dbo.Lt (k, t, n) VALUES (1, '%1', N'%1')").arg(text));

    auto rs = query(QStringLiteral("SELECT t, n FROM dbo.Lt"));
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field("t").Value().toString(), text);
    EXPECT_EQ(rs->Field("n").Value().toString(), text);
}

TEST_F(StandinTypes, varchar_counts_japanese_characters_in_code_page_932_bytes) {
    auto session = openSession();
    session->Execute(QStringLiteral("CREATE TABLE dbo.Cp (k int NOT NULL, v varchar(20) NULL)"));
    // Ten double-byte characters fill twenty bytes; one more does not fit.
    session->Execute(QStringLiteral("INSERT INTO dbo.Cp (k, v) VALUES (1, 'あいうえおかきくけこ')"));
    EXPECT_THROW(session->Execute(QStringLiteral("INSERT INTO dbo.Cp (k, v) VALUES (2, 'あいうえおかきくけこさ')")),
                 AdoError);
    // Half-width katakana is one byte in code page 932.
    session->Execute(QStringLiteral("INSERT INTO dbo.Cp (k, v) VALUES (3, 'ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ')"));

    // Only rows 1 and 3 exist, because the insert that did not fit stored nothing.
    auto rs = query(QStringLiteral("SELECT v FROM dbo.Cp ORDER BY k"));
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field("v").Value().toString(), QStringLiteral("あいうえおかきくけこ"));
    rs->MoveNext();
    // Twenty half-width katakana are twenty bytes, exactly filling varchar(20).
    EXPECT_EQ(rs->Field("v").Value().toString(), QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ"));
}

}  // namespace
