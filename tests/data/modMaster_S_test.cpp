// Typed value rules: key filter, field checks, display forms and literals per type.
#include "data/modMaster_S.h"
#include "connection/AdoTypeMap.h"
#include "data/modMaster_S_Decimal.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

// Builds a nullable column with the given ADO type, input class and input width; tests change key,
// identity and null flags afterwards. The fixtures below use class 3 for the numeric, bit and GUID
// columns, 2 for the date, 1 for texts and 0 for the binary column.
typColumn col(int adoType, int inputClass, int width, const QString& name = QStringLiteral("C")) {
    typColumn c;
    c.strName = name;
    c.intAdoType = short(adoType);
    c.intInputClass = short(inputClass);
    c.intInputWidth = short(width);
    c.blnNullable = true;
    return c;
}

// Shared by every test in the file. The widths decide the length checks, for example 14 for kInt
// and 20 for kMoney.
const typColumn kTiny = col(AdoType::UnsignedTinyInt, 3, 3);
const typColumn kSmall = col(AdoType::SmallInt, 3, 7);
const typColumn kInt = col(AdoType::Integer, 3, 14);
const typColumn kBig = col(AdoType::BigInt, 3, 25);
const typColumn kMoney = col(AdoType::Currency, 3, 20);
const typColumn kDecimal = col(AdoType::Numeric, 3, 39);
const typColumn kFloat = col(AdoType::Double, 3, 20);
const typColumn kReal = col(AdoType::Single, 3, 20);
const typColumn kBit = col(AdoType::Boolean, 3, 1);
const typColumn kGuid = col(AdoType::Guid, 3, 40);
// Width 19 fits "yyyy/mm/dd hh:mm:ss" (10 + 1 + 8). The 21-character "2009/11/04 09:05:00:1"
// therefore fails on length, and the millisecond test builds its own width-23 column.
const typColumn kDate = col(AdoType::DBTimeStamp, 2, 19);
const typColumn kVarchar10 = col(AdoType::VarChar, 1, 10);
const typColumn kNVarchar200 = col(AdoType::VarWChar, 1, 200);
const typColumn kNChar10 = col(AdoType::WChar, 1, 10);
const typColumn kImage = col(AdoType::LongVarBinary, 0, 10);

// One F_CheckField expectation. An empty message with ok false means the text is refused without a
// message box.
struct CheckCase {
    const typColumn* column;
    QString text;
    bool ok;
    QString message;
};

}  // namespace

// Range messages print the type limit with thousands separators. A separator in typed input such
// as "32,767" is accepted. A malformed text like "12a" fails with an empty message. Length is
// checked first: "123456789012345" is 15 characters against width 14, and the 21-character
// "-922337203685477.5808" exceeds money's 20 before its minimum is tested. The 20-character
// "922337203685477.5808" passes the length check and fails only the maximum. Varchar length counts
// bytes: five full-width kana fit in 10 and six do not, while ten half-width kana fit.
TEST(ValueRules, field_check_refuses_by_length_form_and_type_limits) {
    const QString over = QStringLiteral("このカラムの最大値は ");
    const std::vector<CheckCase> cases = {
        {&kTiny, "255", true, ""},
        {&kTiny, "256", false, over + "255 です！"},
        {&kTiny, "-1", false, "このカラムの最小値は 0 です！"},
        {&kSmall, "32,767", true, ""},
        {&kSmall, "32768", false, over + "32,767 です！"},
        {&kSmall, "-32768", true, ""},
        {&kSmall, "-32769", false, "このカラムの最小値は -32,768 です！"},
        {&kInt, "2147483647", true, ""},
        {&kInt, "3000000000", false, over + "2,147,483,647 です！"},
        {&kInt, "-2147483649", false, "このカラムの最小値は -2,147,483,648 です！"},
        {&kInt, "12a", false, ""},
        {&kInt, "1,234.5-", false, ""},
        {&kInt, "123456789012345", false, kTooLongWarning},
        {&kMoney, "922337203685477", true, ""},
        {&kMoney, "922337203685477.5807", true, ""},
        {&kMoney, "922337203685478", false, kMoneyMaxWarning},
        {&kMoney, "922337203685477.5808", false, kMoneyMaxWarning},
        {&kMoney, "-922337203685477.58", true, ""},
        {&kMoney, "-922337203685478", false, kMoneyMinWarning},
        {&kMoney, "-922337203685477.5808", false, kTooLongWarning},
        {&kBig, "9223372036854775807", true, ""},
        {&kDecimal, "1234567890123456789012345678.0123456789", true, ""},
        {&kFloat, "-1E+300", true, ""},
        {&kBit, "2", true, ""},
        {&kGuid, "6F9619FF-8B86-D011-B42D-00C04FC964FF", true, ""},
        {&kGuid, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", true, ""},
        {&kGuid, "6F9619FF-8B86-D011-B42D", false, ""},
        {&kDate, "2009/11/04", true, ""},
        {&kDate, "2009/11/4 9:05", true, ""},
        {&kDate, "12:34:56", true, ""},
        {&kDate, "2009-11-04 09:05:00", true, ""},
        {&kDate, "2009/02/30", false, ""},
        {&kDate, "25:00", false, ""},
        {&kDate, "2009/11/04 09:05:00:1", false, kTooLongWarning},
        {&kVarchar10, QStringLiteral("あいうえお"), true, ""},
        {&kVarchar10, QStringLiteral("あいうえおか"), false, kTooLongWarning},
        {&kVarchar10, QStringLiteral("ｱｲｳｴｵｶｷｸｹｺ"), true, ""},
        {&kVarchar10, QStringLiteral("O'Brien"), true, ""},
        {&kImage, "anything", true, ""},
        {&kInt, "", true, ""},
    };
    for (const CheckCase& c : cases) {
        const FieldCheck r = F_CheckField(*c.column, c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text.toStdString();
        EXPECT_EQ(r.message, c.message) << c.text.toStdString();
    }
}

// Every character of allowed must pass F_KeyAllowed and every character of refused must fail. The
// restricted classes let \b (backspace) through; the float columns add e, E and +, but not D. The
// date column refuses comma and T. Text and binary columns refuse none of the listed keys. Key 13
// (Enter) is refused for every column.
TEST(ValueRules, key_filter_lets_through_only_what_the_class_allows) {
    struct KeyCase {
        const typColumn* column;
        QString allowed;
        QString refused;
    };
    const std::vector<KeyCase> cases = {
        {&kInt, "0123456789,-.\b", "aE+ /:"},
        {&kFloat, "0123456789,-.eE+\b", "aD /:"},
        {&kReal, "eE+", "D"},
        {&kDate, "0123456789/: -.\b", "a,T"},
        {&kGuid, "0123456789abcdefABCDEF-{}\b", "gG ,."},
        {&kVarchar10, "aあ' ;", ""},
        {&kImage, "x", ""},
    };
    for (const KeyCase& c : cases) {
        for (const QChar ch : c.allowed)
            EXPECT_TRUE(F_KeyAllowed(*c.column, ch.unicode())) << QString(ch).toStdString();
        for (const QChar ch : c.refused)
            EXPECT_FALSE(F_KeyAllowed(*c.column, ch.unicode())) << QString(ch).toStdString();
        EXPECT_FALSE(F_KeyAllowed(*c.column, 13));
    }
}

// Numbers lose separators and surrounding blanks, while text keeps its blanks and doubles each
// apostrophe, so the injected text stays one quoted value. A float the type cannot hold, "1E999",
// comes back quoted. GUID braces are dropped. Dates get zero-padded month and day but an unpadded
// hour, a midnight time is dropped, and binary gives an empty literal.
TEST(ValueRules, literals_keep_every_digit_and_double_apostrophes) {
    struct LiteralCase {
        const typColumn* column;
        QString text;
        QString literal;
    };
    const std::vector<LiteralCase> cases = {
        {&kVarchar10, QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {&kVarchar10, QStringLiteral("'); DROP TABLE T1 --"), QStringLiteral("'''); DROP TABLE T1 --'")},
        {&kVarchar10, QStringLiteral(" a "), QStringLiteral("' a '")},
        {&kInt, "1,200,000", "1200000"},
        {&kInt, " 12 ", "12"},
        {&kFloat, "1234567890123456", "1234567890123456"},
        {&kFloat, "0.00001", "1E-05"},
        {&kFloat, "1.5E+300", "1.5E+300"},
        {&kDecimal, "1,234.50", "1234.5"},
        {&kDecimal, "1234567890123456789012345678.0123456789", "1234567890123456789012345678.0123456789"},
        {&kBig, "9223372036854775807", "9223372036854775807"},
        {&kBig, "-9,223,372,036,854,775,808", "-9223372036854775808"},
        {&kMoney, "922337203685477.5807", "922337203685477.5807"},
        {&kMoney, "-0.01", "-0.01"},
        {&kFloat, "1E999", "'1E999'"},
        {&kGuid, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "'6F9619FF-8B86-D011-B42D-00C04FC964FF'"},
        {&kDate, "2009/11/4 9:05", "'2009/11/04 9:05:00'"},
        {&kDate, "2009/1/9", "'2009/01/09'"},
        {&kDate, "12:34:56", "'12:34:56'"},
        {&kDate, "2009/11/04 00:00:00", "'2009/11/04'"},
        {&kImage, "x", ""},
    };
    // The failing text is appended so each of the table's cases can be told apart.
    for (const LiteralCase& c : cases) EXPECT_EQ(F_SqlLiteral(*c.column, c.text), c.literal) << c.text.toStdString();
}

// From values as loaded: 1/3 keeps its 16 significant digits, the largest qlonglong stays exact, a
// decimal string is used as given, and true becomes 1. Milliseconds are written as three digits,
// and a CRLF inside text is kept within the quotes.
TEST(ValueRules, loaded_values_give_exact_literals) {
    EXPECT_EQ(F_ValueLiteral(kFloat, QVariant(1.0 / 3.0)), "0.3333333333333333");
    EXPECT_EQ(F_ValueLiteral(kBig, QVariant(qlonglong(9223372036854775807LL))), "9223372036854775807");
    EXPECT_EQ(F_ValueLiteral(kDecimal, QVariant(QStringLiteral("12345678.9"))), "12345678.9");
    EXPECT_EQ(F_ValueLiteral(kBit, QVariant(true)), "1");
    EXPECT_EQ(F_ValueLiteral(kDate, QVariant(QDateTime(QDate(2009, 11, 4), QTime(14, 5, 9, 123)))),
              "'2009/11/04 14:05:09.123'");
    EXPECT_EQ(F_ValueLiteral(kVarchar10, QVariant(QStringLiteral("a'\r\nb"))), "'a''\r\nb'");
    EXPECT_EQ(F_ValueLiteral(kGuid, QVariant(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"))),
              "'6F9619FF-8B86-D011-B42D-00C04FC964FF'");
}

// An invalid QVariant and any binary value are reported as null. The third argument turns
// thousands grouping on. With grouping, a decimal is rounded half away from zero to a whole
// number: -1234.5 becomes -1,235. Money without grouping keeps all four decimals. Text loses its
// CR and LF, a midnight datetime shows only the date, and a GUID keeps its braces.
TEST(ValueRules, display_form_shows_null_bits_separators_and_no_line_breaks) {
    const FieldValue null = F_DisplayForm(kInt, QVariant(), false);
    EXPECT_TRUE(null.null);
    EXPECT_EQ(null.text, "");
    EXPECT_TRUE(F_DisplayForm(kImage, QVariant(QByteArray("x")), false).null);
    EXPECT_EQ(F_DisplayForm(kBit, QVariant(true), false).text, "1");
    EXPECT_EQ(F_DisplayForm(kBit, QVariant(false), true).text, "0");
    EXPECT_EQ(F_DisplayForm(kInt, QVariant(1200000), true).text, "1,200,000");
    EXPECT_EQ(F_DisplayForm(kInt, QVariant(1200000), false).text, "1200000");
    EXPECT_EQ(F_DisplayForm(kDecimal, QVariant(QStringLiteral("-1234.5")), true).text, "-1,235");
    EXPECT_EQ(F_DisplayForm(kBig, QVariant(qlonglong(9223372036854775807LL)), true).text, "9,223,372,036,854,775,807");
    EXPECT_EQ(F_DisplayForm(kMoney, QVariant(QStringLiteral("922337203685477.5807")), false).text,
              "922337203685477.5807");
    EXPECT_EQ(F_DisplayForm(kVarchar10, QVariant(QStringLiteral("a\r\nb")), false).text, "ab");
    EXPECT_EQ(F_DisplayForm(kDate, QVariant(QDateTime(QDate(2009, 11, 4), QTime(0, 0))), false).text, "2009/11/04");
    EXPECT_EQ(F_DisplayForm(kGuid, QVariant(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")), true).text,
              "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
}

// Binary columns show the unsupported mark whatever their value, a null bit shows the text NULL,
// and false shows 0.
TEST(ValueRules, list_cells_mark_unsupported_null_and_bits) {
    EXPECT_EQ(F_ListCellText(kImage, QVariant(QByteArray("x"))), QStringLiteral("未対応"));
    EXPECT_EQ(F_ListCellText(kBit, QVariant()), "NULL");
    EXPECT_EQ(F_ListCellText(kBit, QVariant(false)), "0");
    EXPECT_EQ(F_ListCellText(kInt, QVariant(42)), "42");
}

// F_ExecutionCheck goes through the columns in order and reports the index and message of the
// first failing one. The identity column accepts an empty value. A single blank satisfies the NOT
// NULL varchar but an empty text fails at index 1. A malformed date fails at index 2 with no
// message. An empty, unmarked date fails with the message naming the column.
TEST(ValueRules, execution_check_names_the_first_failing_column) {
    typColumn id = col(AdoType::Integer, 3, 14, QStringLiteral("ID"));
    id.blnPrimaryKey = true;
    id.blnNullable = false;
    typColumn name = col(AdoType::VarChar, 1, 10, QStringLiteral("NAME"));
    name.blnNullable = false;
    typColumn upd = col(AdoType::DBTimeStamp, 2, 19, QStringLiteral("UPD"));
    typColumn auto_ = col(AdoType::Integer, 3, 14, QStringLiteral("SEQ"));
    auto_.blnIdentity = true;
    auto_.blnNullable = false;
    const std::vector<typColumn> cols = {id, name, upd, auto_};

    // Binds the four columns so each call passes only the field values; {} leaves the identity
    // field empty and not null.
    auto run = [&](std::vector<FieldValue> fields) { return F_ExecutionCheck(cols, fields); };
    EXPECT_TRUE(run({{"1", false}, {" ", false}, {"", true}, {"", false}}).ok());
    EXPECT_EQ(run({{"", false}, {"a", false}, {"", true}, {}}).message,
              QStringLiteral("ID の値を正しく入力して下さい！"));
    EXPECT_EQ(run({{"1", false}, {"", false}, {"", true}, {}}).index, 1);
    const ExecCheck badDate = run({{"1", false}, {"a", false}, {"2009/13/01", false}, {}});
    EXPECT_EQ(badDate.index, 2);
    EXPECT_EQ(badDate.message, "");
    EXPECT_EQ(run({{"1", false}, {"a", false}, {"", false}, {}}).message,
              QStringLiteral("UPD の値を正しく入力して下さい！"));

    // Marking a primary-key field null is refused with the key message even when the column itself
    // allows NULL.
    typColumn nullableKey = id;
    nullableKey.blnNullable = true;
    const std::vector<typColumn> keyCols = {nullableKey};
    EXPECT_EQ(F_ExecutionCheck(keyCols, std::vector<FieldValue>{{"", true}}).message,
              QStringLiteral("ID はプライマリーキーなので NULL にはできません。"));
}

// A two-digit year is read as 20xx ("09" gives 2009). A time alone parses, and F_GeneralDate then
// prints only the time. Output pads month and day but not the hour. Year and month alone, an hour
// without minutes, and empty text are refused.
TEST(ValueRules, dates_read_in_the_locale_forms_and_write_the_general_form) {
    const auto both = F_ParseDateTime(QStringLiteral("2009/11/4 9:05"));
    ASSERT_TRUE(both);
    EXPECT_EQ(F_GeneralDate(both->date, both->time), "2009/11/04 9:05:00");
    const auto two = F_ParseDateTime(QStringLiteral("09/1/9"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->date, QDate(2009, 1, 9));
    const auto midnight = F_ParseDateTime(QStringLiteral("0:00"));
    ASSERT_TRUE(midnight);
    EXPECT_EQ(F_GeneralDate(midnight->date, midnight->time), "0:00:00");
    EXPECT_FALSE(F_ParseDateTime(QStringLiteral("2009/11")));
    EXPECT_FALSE(F_ParseDateTime(QStringLiteral("2009/11/04 9")));
    EXPECT_FALSE(F_ParseDateTime(QStringLiteral("")));
}

// F_PlainDecimal drops the plus sign, separators and surplus zeros, turns -0.0 into 0, and refuses
// exponents and a bare sign. F_CompareDecimal returns 1 when the first is larger, by value rather
// than text: "...5807" beats "...58", and -2 beats -10. F_RoundDecimal rounds half away from zero,
// 999.5 to 1000, and -0.4 gives 0 without a sign.
TEST(ValueRules, decimal_texts_compare_and_round_exactly) {
    EXPECT_EQ(F_PlainDecimal(QStringLiteral("+000,123.4500")).value_or("x"), "123.45");
    EXPECT_EQ(F_PlainDecimal(QStringLiteral("-0.0")).value_or("x"), "0");
    EXPECT_FALSE(F_PlainDecimal(QStringLiteral("1E5")));
    EXPECT_FALSE(F_PlainDecimal(QStringLiteral("-")));
    EXPECT_EQ(F_CompareDecimal("922337203685477.5807", "922337203685477.58"), 1);
    EXPECT_EQ(F_CompareDecimal("-2", "-10"), 1);
    EXPECT_EQ(F_RoundDecimal("999.5"), "1000");
    EXPECT_EQ(F_RoundDecimal("-0.4"), "0");
    EXPECT_EQ(F_GroupThousands("-1234567"), "-1,234,567");
}

// The N types count characters, so 200 fill nvarchar(200) and 201 fail, and nchar(10) takes ten
// Hangul characters but not eleven. Varchar counts bytes, so six kana (12 bytes) exceed 10.
TEST(ValueRules, unicode_texts_count_characters_and_others_bytes) {
    const std::vector<CheckCase> cases = {
        {&kNVarchar200, QString(101, QChar(0x3042)), true, ""},
        {&kNVarchar200, QString(200, QChar(0x3042)), true, ""},
        {&kNVarchar200, QString(201, QChar(0x3042)), false, kTooLongWarning},
        {&kNChar10, QStringLiteral("한국어한국어한국어한"), true, ""},
        {&kNChar10, QStringLiteral("한국어한국어한국어한국"), false, kTooLongWarning},
        {&kVarchar10, QStringLiteral("あいうえおか"), false, kTooLongWarning},
    };
    for (const CheckCase& c : cases) {
        const FieldCheck r = F_CheckField(*c.column, c.text);
        // The text's size is streamed instead of the text, because the cases differ mostly in
        // length.
        EXPECT_EQ(r.ok, c.ok) << c.text.size();
        EXPECT_EQ(r.message, c.message) << c.text.size();
    }
}

// With width 23 the digit forms yyyymmddhhmmss, yyyymmddhhmm, yyyymmdd and hhmmss are read as
// dates. A fraction of up to three digits becomes milliseconds, padded on the right, so ".5" is
// written ".500". Seven digits, a fraction on date-only digits, a fraction after minutes and four
// fraction digits are refused.
TEST(ValueRules, dates_take_the_digit_forms_of_the_hints_and_milliseconds) {
    struct DateCase {
        QString typed;
        QString literal;  // "" when refused
    };
    const typColumn wide = col(AdoType::DBTimeStamp, 2, 23);
    const std::vector<DateCase> cases = {
        {"20240105093000", "'2024/01/05 9:30:00'"},
        {"20240105093000.997", "'2024/01/05 9:30:00.997'"},
        {"202401050930", "'2024/01/05 9:30:00'"},
        {"20240105", "'2024/01/05'"},
        {"093000", "'9:30:00'"},
        {"2024/01/05 09:30:00.997", "'2024/01/05 9:30:00.997'"},
        {"2024/01/05 0:00:00.003", "'2024/01/05 0:00:00.003'"},
        {"2024/01/05 09:30:00.5", "'2024/01/05 9:30:00.500'"},
        {"12:00:00.010", "'12:00:00.010'"},
        {"20241305", ""},
        {"20240105253000", ""},
        {"2024010", ""},
        {"20240105.5", ""},
        {"2024/01/05 09:30.5", ""},
        {"2024/01/05 9:30:00.9971", ""},
    };
    for (const DateCase& c : cases) {
        const FieldCheck check = F_CheckField(wide, c.typed);
        EXPECT_EQ(check.ok, !c.literal.isEmpty()) << c.typed.toStdString();
        // A refused text gives no message box, only a hint naming the digit form.
        if (c.literal.isEmpty()) {
            // Refused without a box, and the status line says why.
            EXPECT_EQ(check.message, "") << c.typed.toStdString();
            EXPECT_TRUE(check.hint.contains(QStringLiteral("yyyymmddhhmmss"))) << c.typed.toStdString();
        } else {
            EXPECT_EQ(F_SqlLiteral(wide, c.typed), c.literal) << c.typed.toStdString();
        }
    }
    // A float with an unfinished exponent also leaves a hint.
    EXPECT_FALSE(F_CheckField(kFloat, QStringLiteral("1.5E")).hint.isEmpty());
}

// Each value is written as the shortest text that reads back to the same double or float, with an
// upper-case E, a sign and at least two exponent digits. For example, 0.1f prints as "0.1" rather
// than with the single-precision tail. The same text must come out of all three readers and back
// through F_SqlLiteral.
TEST(ValueRules, floats_are_written_with_the_shortest_exact_text) {
    struct FloatCase {
        const typColumn* column;
        QVariant value;
        QString text;
    };
    const std::vector<FloatCase> cases = {
        {&kFloat, QVariant(1.7976931348623157e308), "1.7976931348623157E+308"},
        {&kFloat, QVariant(-1.7976931348623157e308), "-1.7976931348623157E+308"},
        {&kFloat, QVariant(0.1), "0.1"},
        {&kFloat, QVariant(1.0 / 3.0), "0.3333333333333333"},
        {&kFloat, QVariant(1.5e300), "1.5E+300"},
        {&kFloat, QVariant(2.2250738585072014e-308), "2.2250738585072014E-308"},
        {&kReal, QVariant(0.1f), "0.1"},
        {&kReal, QVariant(3.4028235e38f), "3.4028235E+38"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(F_ValueLiteral(*c.column, c.value), c.text) << c.text.toStdString();
        EXPECT_EQ(F_DisplayForm(*c.column, c.value, false).text, c.text) << c.text.toStdString();
        EXPECT_EQ(F_ListCellText(*c.column, c.value), c.text) << c.text.toStdString();
        // A typed text gives the same value back.
        EXPECT_EQ(F_SqlLiteral(*c.column, c.text), c.text) << c.text.toStdString();
    }
}

// nvarchar and nchar literals get the N prefix with apostrophes still doubled; varchar gets none.
TEST(ValueRules, unicode_text_literals_are_n_quoted) {
    EXPECT_EQ(F_SqlLiteral(kNVarchar200, QStringLiteral("한국어'")), QStringLiteral("N'한국어'''"));
    EXPECT_EQ(F_SqlLiteral(kNChar10, QStringLiteral("あ")), QStringLiteral("N'あ'"));
    EXPECT_EQ(F_ValueLiteral(kNVarchar200, QVariant(QStringLiteral("한국어"))), QStringLiteral("N'한국어'"));
    EXPECT_EQ(F_SqlLiteral(kVarchar10, QStringLiteral("abc")), QStringLiteral("'abc'"));
}

// In each of these FieldValues the display text differs from the value read, and F_FieldLiteral
// follows the read value. Money shown as "0" gives 0.0001, a shortened float gives the full
// double, and the date keeps its .997. With no read value the text "12" is used. A field marked
// null gives NULL even when a read value is present.
TEST(ValueRules, a_field_showing_its_value_as_read_stands_for_that_value) {
    const FieldValue rounded{QStringLiteral("0"), false, QVariant(QStringLiteral("0.0001"))};
    EXPECT_EQ(F_FieldLiteral(kMoney, rounded), "0.0001");
    const FieldValue cut{QStringLiteral("1.79769313486232E+30"), false, QVariant(1.7976931348623157e308)};
    EXPECT_EQ(F_FieldLiteral(kFloat, cut), "1.7976931348623157E+308");
    const QDateTime ms(QDate(2024, 1, 5), QTime(9, 30, 0, 997));
    EXPECT_EQ(F_FieldLiteral(kDate, FieldValue{QStringLiteral("2024/01/05 09:30:00"), false, QVariant(ms)}),
              "'2024/01/05 9:30:00.997'");
    EXPECT_EQ(F_FieldLiteral(kMoney, FieldValue{QStringLiteral("12"), false, {}}), "12");
    EXPECT_EQ(F_FieldLiteral(kMoney, FieldValue{QString(), true, QVariant(QStringLiteral("1"))}), "NULL");
    // The value as read passes the execution check whatever its display form.
    EXPECT_TRUE(F_ExecutionCheck(std::vector<typColumn>{kDate},
                                 std::vector<FieldValue>{{QStringLiteral("shown"), false, QVariant(ms)}})
                    .ok());
}
