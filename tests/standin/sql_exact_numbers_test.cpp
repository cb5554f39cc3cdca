/*
 * Checks that decimal, money and smallmoney values keep every digit through storage, comparison,
 * arithmetic, rounding, conversion, added-column defaults and aggregates, and that overflow and
 * division by zero give SQL Server's numbers and texts. Each test builds its own table through the
 * fixture and reads single values back through value, which renders decimals exactly.
 */
#include "standin_fixture.h"

namespace standin::testing {
namespace {

class ExactNumbers : public EngineFixture {
protected:
    // The single value of a one-row answer, every digit of it.
    std::string value(const std::string& sql) {
        // ok already fails the test on error; "<no row>" only makes an empty answer show up in the
        // comparison.
        Answer a = ok(sql);
        if (a.sets.empty() || a.set().rows.empty()) return "<no row>";
        const Value& v = a.set().rows[0][0];
        // Decimal values are formatted by decimalText so that all digits are compared; any other
        // type uses the set's text.
        if (const auto* d = std::get_if<Decimal>(&v.v)) return sql::decimalText(*d);
        return a.set().at(0, 0);
    }
};

TEST_F(ExactNumbers, wide_decimal_and_money_keep_every_digit_in_a_table) {
    ok("CREATE TABLE exact_t (k int NOT NULL, d decimal(38,10) NULL, m money NULL, s smallmoney NULL)");
    // Each column holds the largest value its type allows in row 1 and the smallest in row 2.
    ok("INSERT INTO exact_t VALUES (1, 1234567890123456789012345678.0123456789, 922337203685477.5807, 214748.3647)");
    ok("INSERT INTO exact_t VALUES (2, -1234567890123456789012345678.0123456789, -922337203685477.5808, "
       "-214748.3648)");
    EXPECT_EQ(value("SELECT d FROM exact_t WHERE k = 1"), "1234567890123456789012345678.0123456789");
    EXPECT_EQ(value("SELECT m FROM exact_t WHERE k = 1"), "922337203685477.5807");
    EXPECT_EQ(value("SELECT s FROM exact_t WHERE k = 2"), "-214748.3648");
    EXPECT_EQ(value("SELECT m FROM exact_t WHERE k = 2"), "-922337203685477.5808");
    // Found by equality and order with literals and with an int.
    EXPECT_EQ(value("SELECT k FROM exact_t WHERE d = 1234567890123456789012345678.0123456789"), "1");
    EXPECT_EQ(value("SELECT k FROM exact_t WHERE d > 1234567890123456789012345678.0123456788"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM exact_t WHERE m < 0"), "1");
    EXPECT_EQ(value("SELECT CONVERT(varchar(40), d) FROM exact_t WHERE k = 2"),
              "-1234567890123456789012345678.0123456789");
    EXPECT_EQ(value("SELECT CONVERT(varchar(30), m, 2) FROM exact_t WHERE k = 1"), "922337203685477.5807");
}

TEST_F(ExactNumbers, arithmetic_rounding_and_conversion_follow_sql_server) {
    struct Case {
        const char* expression;
        const char* expected;
    } const cases[] = {
        {"CAST(1234567890123456789012345678.0123456789 AS decimal(38,10)) * 1.0",
         "1234567890123456789012345678.01234568"},  // capped at 38 digits: the scale gives way, rounded
        {"CAST(1234567890123456789012345678.0123456789 AS decimal(38,10)) + 0",
         "1234567890123456789012345678.012345679"},
        {"CAST(0.1 AS decimal(10,1)) + CAST(0.2 AS decimal(10,1))", "0.3"},
        {"CAST(1.10 AS decimal(5,2)) - 2", "-0.90"},
        {"CAST(123456789012.345678 AS decimal(18,6)) * CAST(1000 AS decimal(10,0))", "123456789012345.678000"},
        {"CAST(922337203685477.5807 AS money) - $0.0007", "922337203685477.5800"},
        {"$10 * 3", "30.0000"},
        {"CAST(2 AS decimal(5,1)) / CAST(3 AS decimal(1,0))", "0.666666"},  // decimal division truncates
        // An integer literal counts its own digits; an int expression counts ten.
        {"2.0 / 3", "0.666666"},
        {"2.0 / 30000", "0.0000666"},
        {"2.0 / (1 + 2)", "0.666666666666"},
        {"1 / 3.0", "0.333333"},
        {"1.5 * 2", "3.0"},
        {"CAST(-7 AS decimal(5,0)) % 3", "-1"},
        {"-CAST(2.50 AS decimal(5,2))", "-2.50"},
        // scale reduction rounds half away from zero, once
        {"CAST(2.5 AS decimal(5,0))", "3"},
        {"CAST(-2.5 AS decimal(5,0))", "-3"},
        {"CAST(0.449 AS decimal(3,1))", "0.4"},
        {"CAST(1.00005 AS money)", "1.0001"},
        {"CAST('12.345' AS decimal(5,2))", "12.35"},
        {"CAST(12.99 AS int)", "12"},
        {"ROUND(CAST(123.455 AS decimal(6,3)), 2)", "123.460"},
        {"ROUND(CAST(-123.455 AS decimal(6,3)), 2)", "-123.460"},
        {"ROUND(CAST(123.455 AS decimal(6,3)), 2, 1)", "123.450"},
        {"ROUND(CAST(1250 AS decimal(6,0)), -2)", "1300"},
        {"ABS(CAST(-3.25 AS decimal(5,2)))", "3.25"},
        {"FLOOR(CAST(-3.25 AS decimal(5,2)))", "-4"},
        {"CEILING(CAST(3.25 AS decimal(5,2)))", "4"},
        {"SIGN(CAST(-3.25 AS decimal(5,2)))", "-1.00"},
        {"CASE WHEN CAST(1.5 AS decimal(3,1)) > 1 THEN 'yes' ELSE 'no' END", "yes"},
        {"CASE WHEN CAST(1.0 AS decimal(3,1)) = 1 THEN 'yes' ELSE 'no' END", "yes"},
        {"CAST(CAST(1.5 AS decimal(3,1)) AS float) * 2", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(value(std::string("SELECT ") + c.expression), c.expected) << c.expression;
}

TEST_F(ExactNumbers, a_column_added_with_a_default_fills_existing_rows_exactly) {
    ok("CREATE TABLE exact_add (k int NOT NULL)");
    ok("INSERT INTO exact_add VALUES (1)");
    // Defaults added by ALTER fill the existing row 1 as well as row 2, inserted later.
    ok("ALTER TABLE exact_add ADD d decimal(38,10) NOT NULL DEFAULT 1234567890123456789012345678.0123456789");
    ok("ALTER TABLE exact_add ADD m money NOT NULL DEFAULT (922337203685477.5807)");
    // 2.25 stored as decimal(5,1) rounds half away from zero to 2.3.
    ok("ALTER TABLE exact_add ADD s decimal(5,1) NOT NULL DEFAULT 2.25");
    ok("ALTER TABLE exact_add ADD t datetime NOT NULL DEFAULT ('2009-11-04 14:05:09.997')");
    ok("INSERT INTO exact_add (k) VALUES (2)");
    for (const char* k : {"1", "2"}) {
        const std::string where = std::string(" FROM exact_add WHERE k = ") + k;
        EXPECT_EQ(value("SELECT d" + where), "1234567890123456789012345678.0123456789") << k;
        EXPECT_EQ(value("SELECT m" + where), "922337203685477.5807") << k;
        EXPECT_EQ(value("SELECT s" + where), "2.3") << k;
        EXPECT_EQ(value("SELECT CONVERT(varchar(30), t, 121)" + where), "2009-11-04 14:05:09.997") << k;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM exact_add WHERE d = 1234567890123456789012345678.0123456789"), "2");
}

TEST_F(ExactNumbers, aggregates_are_exact) {
    ok("CREATE TABLE exact_a (g int NOT NULL, d decimal(38,2) NULL, m money NULL, i int NULL)");
    // The NULL row in each column is ignored by every aggregate below.
    ok("INSERT INTO exact_a VALUES (1, 123456789012345678901234567890123456.01, 0.0001, 1)");
    ok("INSERT INTO exact_a VALUES (1, 0.02, 0.0002, 2)");
    ok("INSERT INTO exact_a VALUES (1, -0.50, 0.0002, 2)");
    ok("INSERT INTO exact_a VALUES (1, NULL, NULL, NULL)");
    // 123...456.01 + 0.02 - 0.50 = 123...455.53, and the money sum is 0.0001 + 0.0002 + 0.0002 =
    // 0.0005.
    EXPECT_EQ(value("SELECT SUM(d) FROM exact_a"), "123456789012345678901234567890123455.53");
    EXPECT_EQ(value("SELECT SUM(m) FROM exact_a"), "0.0005");
    // DISTINCT drops the repeated 0.0002, giving 0.0003 and a count of 2.
    EXPECT_EQ(value("SELECT SUM(DISTINCT m) FROM exact_a"), "0.0003");
    // Only 0.02 and -0.50 are below 1; their average is -0.24, shown with six places.
    EXPECT_EQ(value("SELECT AVG(d) FROM exact_a WHERE d < 1"), "-0.240000");
    EXPECT_EQ(value("SELECT MIN(d) FROM exact_a"), "-0.50");
    EXPECT_EQ(value("SELECT MAX(d) FROM exact_a"), "123456789012345678901234567890123456.01");
    // No row has d equal to i (1 vs 123...456.01, 2 vs 0.02, 2 vs -0.50), so the count is 0.
    EXPECT_EQ(value("SELECT COUNT(*) FROM exact_a WHERE d = i"), "0");
    EXPECT_EQ(value("SELECT TOP 1 d FROM exact_a WHERE d IS NOT NULL ORDER BY d"), "-0.50");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT m) FROM exact_a"), "2");
}

TEST_F(ExactNumbers, overflow_and_division_by_zero_give_sql_server_errors) {
    struct Case {
        const char* sql;
        int number;
        const char* text;
    } const cases[] = {
        {"SELECT CAST(12345.6 AS decimal(4,1))", 8115,
         "Arithmetic overflow error converting numeric to data type numeric."},
        {"SELECT CAST(99999999999999999999999999999999999999 AS decimal(38,0)) + 1", 8115,
         "Arithmetic overflow error converting expression to data type numeric."},
        {"SELECT CAST(922337203685477.5807 AS money) + $0.0001", 8115,
         "Arithmetic overflow error converting expression to data type money."},
        {"SELECT CAST(922337203685478 AS money)", 8115,
         "Arithmetic overflow error converting expression to data type money."},
        {"SELECT ROUND(CAST(999.9 AS decimal(4,1)), 0)", 8115,
         "Arithmetic overflow error converting expression to data type numeric."},
        {"SELECT CAST(1.5 AS decimal(3,1)) / 0", 8134, "Divide by zero error encountered."},
    };
    for (const auto& c : cases) {
        Answer a = run(c.sql);
        ASSERT_FALSE(a.errors.empty()) << c.sql;
        EXPECT_EQ(a.errors.front().number, c.number) << c.sql;
        EXPECT_EQ(a.errors.front().text, c.text) << c.sql;
    }
    ok("CREATE TABLE exact_o (m money NOT NULL)");
    ok("INSERT INTO exact_o VALUES (922337203685477.5807)");
    ok("INSERT INTO exact_o VALUES (1)");
    // The largest money value plus 1 overflows the SUM.
    EXPECT_EQ(run("SELECT SUM(m) FROM exact_o").firstError(), 8115);
    // The UPDATE fails as a whole: the row holding 1 still reads 1 afterwards.
    EXPECT_EQ(run("UPDATE exact_o SET m = m * 2").firstError(), 8115);
    EXPECT_EQ(value("SELECT COUNT(*) FROM exact_o WHERE m = 1"), "1");
}

}  // namespace
}  // namespace standin::testing
