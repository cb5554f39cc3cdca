/*
 * Table-driven checks of pure functions, with no server involved. adoTypeOf turns an ODBC column
 * description into an ADO type, size, precision, scale and attributes. F_ValueText and
 * normalizeDecimalText produce the text the screens show. formatDiagnostic, isServerMessage,
 * errorNumberForState and maskConnectPasswords shape driver error messages and numbers. Each test
 * loops over its cases and tags every failure with the case that produced it.
 */
#include "connection/AdoCellCodec.h"
#include "connection/AdoTypeMap.h"
#include "connection/AdoValueText.h"
#include "connection/OdbcDiag.h"

#include <gtest/gtest.h>
#include <sqlext.h>
#include <QDateTime>

namespace {

// The first five fields are the ODBC input; the last four are the expected field description. The
// column field only labels the case.
struct TypeCase {
    const char* column;
    int sqlType;
    const char* typeName;
    qint64 size;
    int digits;
    int adoType;
    qint64 definedSize;
    int precision;
    int scale;
};

// The type name can outweigh the SQL type: money and smallmoney come as SQL_DECIMAL yet map to a
// different ADO type than decimal. A size of 0 on varchar or nvarchar marks (max) and gives the
// long types, at 2147483647 and 1073741823. uniqueidentifier's size of 36 becomes 16, and
// sql_variant's 8000 becomes 8016. An unknown type such as xml gives 0 throughout.
TEST(AdoTypeMap, gives_the_sql_server_providers_field_description) {
    const std::vector<TypeCase> cases = {
        {"int", SQL_INTEGER, "int", 10, 0, 3, 4, 10, 255},
        {"int identity", SQL_INTEGER, "int identity", 10, 0, 3, 4, 10, 255},
        {"smallint", SQL_SMALLINT, "smallint", 5, 0, 2, 2, 5, 255},
        {"tinyint", SQL_TINYINT, "tinyint", 3, 0, 17, 1, 3, 255},
        {"bigint", SQL_BIGINT, "bigint", 19, 0, 20, 8, 19, 255},
        {"bit", SQL_BIT, "bit", 1, 0, 11, 2, 255, 255},
        {"real", SQL_REAL, "real", 24, 0, 4, 4, 7, 255},
        {"float", SQL_FLOAT, "float", 53, 0, 5, 8, 15, 255},
        {"decimal(10,2)", SQL_DECIMAL, "decimal", 10, 2, 131, 19, 10, 2},
        {"numeric(18,4)", SQL_NUMERIC, "numeric", 18, 4, 131, 19, 18, 4},
        {"money", SQL_DECIMAL, "money", 19, 4, 6, 8, 19, 4},
        {"smallmoney", SQL_DECIMAL, "smallmoney", 10, 4, 6, 8, 10, 4},
        {"datetime", SQL_TYPE_TIMESTAMP, "datetime", 23, 3, 135, 16, 23, 3},
        {"smalldatetime", SQL_TYPE_TIMESTAMP, "smalldatetime", 16, 0, 135, 16, 16, 0},
        // FreeTDS names nullable smallmoney and smalldatetime after their wider kin.
        {"smallmoney null (FreeTDS)", SQL_DECIMAL, "money", 10, 4, 6, 8, 10, 4},
        {"smalldatetime null (FreeTDS)", SQL_TYPE_TIMESTAMP, "datetime", 16, 0, 135, 16, 16, 0},
        {"decimal(10,4)", SQL_DECIMAL, "decimal", 10, 4, 131, 19, 10, 4},
        {"char(10)", SQL_CHAR, "char", 10, 0, 129, 10, 255, 255},
        {"varchar(20)", SQL_VARCHAR, "varchar", 20, 0, 200, 20, 255, 255},
        {"nchar(5)", SQL_WCHAR, "nchar", 5, 0, 130, 5, 255, 255},
        {"nvarchar(20)", SQL_WVARCHAR, "nvarchar", 20, 0, 202, 20, 255, 255},
        {"text", SQL_LONGVARCHAR, "text", 2147483647, 0, 201, 2147483647, 255, 255},
        {"ntext", SQL_WLONGVARCHAR, "ntext", 1073741823, 0, 203, 1073741823, 255, 255},
        {"binary(8)", SQL_BINARY, "binary", 8, 0, 128, 8, 255, 255},
        {"varbinary(50)", SQL_VARBINARY, "varbinary", 50, 0, 204, 50, 255, 255},
        {"image", SQL_LONGVARBINARY, "image", 2147483647, 0, 205, 2147483647, 255, 255},
        {"uniqueidentifier", SQL_GUID, "uniqueidentifier", 36, 0, 72, 16, 255, 255},
        {"timestamp", SQL_BINARY, "timestamp", 8, 0, 128, 8, 255, 255},
        {"sql_variant", -150, "sql_variant", 8000, 0, 12, 8016, 255, 255},
        {"varchar(max)", SQL_VARCHAR, "varchar", 0, 0, 201, 2147483647, 255, 255},
        {"nvarchar(max)", SQL_WVARCHAR, "nvarchar", 0, 0, 203, 1073741823, 255, 255},
        {"xml (unknown)", -152, "xml", 0, 0, 0, 0, 255, 255},
    };
    for (const auto& c : cases) {
        const AdoTypeInfo info = adoTypeOf(c.sqlType, QString::fromLatin1(c.typeName), c.size, c.digits);
        EXPECT_EQ(info.type, c.adoType) << c.column;
        EXPECT_EQ(info.definedSize, c.definedSize) << c.column;
        EXPECT_EQ(info.precision, c.precision) << c.column;
        EXPECT_EQ(info.numericScale, c.scale) << c.column;
    }
    // timestamp must carry RowVersion and text must carry Long, even when the reported size is 0.
    EXPECT_NE(adoTypeOf(SQL_BINARY, "timestamp", 8, 0).attributes & AdoAttr::RowVersion, 0);
    EXPECT_NE(adoTypeOf(SQL_LONGVARCHAR, "text", 0, 0).attributes & AdoAttr::Long, 0);
}

// NULL shows as empty text and booleans as True and False. Doubles and floats show the shortest
// text that reads back to the same value, switching to E notation with an at-least-two-digit
// exponent: 123456789012345.67 stays fixed, but 1234567890123456.0 becomes 1.234567890123456E+15.
// Dates use year/month/day, show milliseconds only when nonzero and drop a midnight time. Bytes
// become uppercase hex.
TEST(AdoValueText, turns_values_into_the_text_the_screens_show) {
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(), ""},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QVariant(42), "42"},
        {QVariant(qlonglong(-9000000000LL)), "-9000000000"},
        {QVariant(1.5), "1.5"},
        {QVariant(0.1 + 0.2), "0.30000000000000004"},
        {QVariant(0.1), "0.1"},
        {QVariant(1e20), "1E+20"},
        {QVariant(1.7976931348623157e308), "1.7976931348623157E+308"},
        {QVariant(-2.2250738585072014e-308), "-2.2250738585072014E-308"},
        {QVariant(0.00001), "1E-05"},
        {QVariant(0.0001234), "0.0001234"},
        {QVariant(123456789012345.67), "123456789012345.67"},
        {QVariant(1234567890123456.0), "1.234567890123456E+15"},
        {QVariant(-0.0), "0"},
        {QVariant(float(1.1f)), "1.1"},
        {QVariant(float(3.4028235e38f)), "3.4028235E+38"},
        {QVariant(float(16777216.0f)), "16777216"},
        {QVariant(QDateTime(QDate(2009, 11, 4), QTime(14, 5, 9))), "2009/11/04 14:05:09"},
        {QVariant(QDateTime(QDate(2009, 11, 4), QTime(14, 5, 9, 997))), "2009/11/04 14:05:09.997"},
        {QVariant(QDateTime(QDate(2009, 11, 4), QTime(0, 0, 0, 3))), "2009/11/04 00:00:00.003"},
        {QVariant(QDateTime(QDate(2009, 11, 4), QTime(0, 0))), "2009/11/04"},
        {QVariant(QStringLiteral("12.5")), "12.5"},
        {QVariant(QByteArray("\x01\xAB", 2)), "01AB"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(F_ValueText(value), text) << text.toStdString();
}

// Trailing fractional zeros and a bare point are dropped, a missing leading zero is added, and
// negative zero becomes 0. The 24-digit case checks that the text is never squeezed through a
// double.
TEST(AdoValueText, decimal_texts_lose_trailing_zeros_but_keep_their_digits) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"123.4500", "123.45"}, {"10.00", "10"},
        {"100", "100"},         {".5000", "0.5"},
        {"-.5", "-0.5"},        {"0.0000", "0"},
        {"-0.0000", "0"},       {"12345678901234567890.1234", "12345678901234567890.1234"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalizeDecimalText(in), out) << in.toStdString();
}

// The first bracketed vendor tag is dropped and the last one is kept; the native number is
// appended inside the brackets only when it is nonzero.
TEST(OdbcDiag, keeps_the_servers_number_and_message_visible) {
    EXPECT_EQ(formatDiagnostic(QStringLiteral("[FreeTDS][SQL Server]Invalid object name 'X'."), 208),
              QStringLiteral("[SQL Server 208] Invalid object name 'X'."));
    EXPECT_EQ(formatDiagnostic(QStringLiteral("[unixODBC][Driver Manager]Data source name not found"), 0),
              QStringLiteral("[Driver Manager] Data source name not found"));
    EXPECT_EQ(formatDiagnostic(QStringLiteral("plain text"), 0), QStringLiteral("plain text"));
}

// Each tuple holds the message, the native number, whether isServerMessage must call it the
// server's, and the expected formatted text. 20009 is labelled with the driver, while 18456 and
// 21000 stay the server's. With ODBC Driver 18 the driver label is the middle tag, not the vendor
// tag.
TEST(OdbcDiag, a_drivers_own_message_is_labelled_with_the_driver_not_the_server) {
    const std::vector<std::tuple<QString, long, bool, QString>> cases = {
        {"[FreeTDS][SQL Server]Login failed for user 'sa'.", 18456, true,
         "[SQL Server 18456] Login failed for user 'sa'."},
        {"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist", 20009, false,
         "[FreeTDS 20009] Unable to connect: Adaptive Server is unavailable or does not exist"},
        {"[FreeTDS][SQL Server]Unable to connect to data source", 0, false,
         "[FreeTDS] Unable to connect to data source"},
        {"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Login failed for user 'sa'.", 18456, true,
         "[SQL Server 18456] Login failed for user 'sa'."},
        {"[Microsoft][ODBC Driver 18 for SQL Server]Login timeout expired", 0, false,
         "[ODBC Driver 18 for SQL Server] Login timeout expired"},
        {"[Microsoft][ODBC Driver 18 for SQL Server]TCP Provider: Error code 0x2749", 10057, false,
         "[ODBC Driver 18 for SQL Server 10057] TCP Provider: Error code 0x2749"},
        // The server's own numbers above 20999 stay the server's.
        {"[FreeTDS][SQL Server]The article was dropped.", 21000, true, "[SQL Server 21000] The article was dropped."},
    };
    for (const auto& [message, native, server, shown] : cases) {
        EXPECT_EQ(isServerMessage(message, native), server) << message.toStdString();
        EXPECT_EQ(formatDiagnostic(message, native), shown);
    }
}

// The context changes the result: 42000 for a statement differs from 42000 at connect, which gets
// the same number as 08S01. An empty state gets the same number as 42000 for a statement.
TEST(OdbcDiag, classes_of_failure_get_negative_provider_numbers) {
    const std::vector<std::tuple<QString, OdbcContext, long>> cases = {
        {"42S02", OdbcContext::Statement, -2147217865}, {"42000", OdbcContext::Statement, -2147217900},
        {"23000", OdbcContext::Statement, -2147217873}, {"22018", OdbcContext::Statement, -2147217913},
        {"08S01", OdbcContext::Statement, -2147467259}, {"42000", OdbcContext::Connect, -2147467259},
        {"", OdbcContext::Statement, -2147217900},
    };
    for (const auto& [state, context, number] : cases)
        EXPECT_EQ(errorNumberForState(state, context), number) << state.toStdString();
}

// Only the value after PWD= or Password= is replaced, case-insensitively and with spaces allowed
// around =. The value ends at ; or a line break, except that a braced value (with }} as an escaped
// brace) or a double-quoted value is masked whole. PASSWORDS without = is left alone.
TEST(OdbcDiag, only_the_password_value_of_a_quoted_connection_string_is_masked) {
    const std::vector<std::pair<QString, QString>> cases = {
        // A one-letter password is never searched for in the message.
        {"Database 'x' does not exist", "Database 'x' does not exist"},
        {"bad string: UID=x;PWD=x;Server=s", "bad string: UID=x;PWD=****;Server=s"},
        {"PWD={a;b}}c};Port=1", "PWD=****;Port=1"},
        {"Password=\"p;q\";x=1", "Password=****;x=1"},
        {"pwd = e\r\nnext line", "pwd = ****\r\nnext line"},
        {"PASSWORDS are case-sensitive", "PASSWORDS are case-sensitive"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(maskConnectPasswords(text), expected) << text.toStdString();
}

}  // namespace
