// The value each field of an import file gives its column, by the column's
// type: read whole or refused, never a number made of part of the text, a
// bit made of any word, or 0 or a date made of nothing.
#include "output/modImportValue.h"

#include "output/modImportDate.h"

#include <gtest/gtest.h>

namespace {

// Null means no value at all (an invalid QVariant), which differs from Value with an empty text.
enum class Expect { Value, Null, Unreadable, OutOfRange };

// By default a case's column allows NULL and its field is unquoted; value holds the expected
// result as text.
struct ValueCase {
    int type;
    const char* text;
    Expect expect;
    const char* value = "";  // Value: the value as text (bits as true / false)
    bool nullable = true;
    bool quoted = false;
};

// A readable case description for failure messages, since instances here get numbered rather than
// named.
std::string caseName(const ValueCase& c) {
    return "type " + std::to_string(c.type) + " [" + c.text + "]" + (c.quoted ? " quoted" : "") +
           (c.nullable ? "" : " not null");
}

class ReadsAField : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReadsAField, as_its_column_type_takes_it) {
    const ValueCase& c = GetParam();
    // Only the column's name, type and nullability are set; everything else keeps its default.
    ImportColumn column;
    column.field.name = QStringLiteral("C");
    column.field.type.type = c.type;
    column.blnNullable = c.nullable;
    // F_ReadImportDate is passed in as the date reader, so date columns accept exactly the forms
    // the date tests cover.
    const ImportValue value = F_ImportValue(column, ImportField{QString::fromUtf8(c.text), c.quoted}, F_ReadImportDate);
    switch (c.expect) {
        case Expect::Value:
            EXPECT_EQ(value.fault, ImportValueFault::None) << caseName(c);
            EXPECT_FALSE(value.value.isNull()) << caseName(c);
            EXPECT_EQ(value.value.toString(), QString::fromUtf8(c.value)) << caseName(c);
            break;
        case Expect::Null:
            EXPECT_EQ(value.fault, ImportValueFault::None) << caseName(c);
            // isValid is the check here, not isNull, so a typed but null QVariant would fail a
            // Null case.
            EXPECT_FALSE(value.value.isValid()) << caseName(c) << " is " << value.value.toString().toStdString();
            break;
        case Expect::Unreadable:
            EXPECT_EQ(value.fault, ImportValueFault::Unreadable) << caseName(c);
            break;
        case Expect::OutOfRange:
            EXPECT_EQ(value.fault, ImportValueFault::OutOfRange) << caseName(c);
            break;
    }
}

namespace T = AdoType;
using E = Expect;

// Spaces around the number and a leading plus sign are allowed. Grouping, inner spaces, tabs, a
// fraction, an exponent, hex and full-width digits are refused as unreadable, never as a partial
// number. The stored text drops the plus sign but keeps leading zeros, as "007" shows. Range
// follows the type: TinyInt covers 0 to 255, and both 32-bit and 64-bit bounds are tried one past
// each end.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, ReadsAField,
    ::testing::Values(ValueCase{T::Integer, "1,5", E::Unreadable}, ValueCase{T::Integer, "1 000", E::Unreadable},
                      ValueCase{T::Integer, "12abc", E::Unreadable}, ValueCase{T::Integer, "12.0", E::Unreadable},
                      ValueCase{T::Integer, "1e3", E::Unreadable}, ValueCase{T::Integer, "&H10", E::Unreadable},
                      ValueCase{T::Integer, "- 5", E::Unreadable}, ValueCase{T::Integer, "\t12", E::Unreadable},
                      ValueCase{T::Integer, "１２", E::Unreadable}, ValueCase{T::Integer, "   ", E::Unreadable},
                      ValueCase{T::Integer, " 12 ", E::Value, "12"}, ValueCase{T::Integer, "+12", E::Value, "12"},
                      ValueCase{T::Integer, "-2147483648", E::Value, "-2147483648"},
                      ValueCase{T::Integer, "2147483648", E::OutOfRange},
                      ValueCase{T::Integer, "99999999999999999999999", E::OutOfRange},
                      ValueCase{T::TinyInt, "256", E::OutOfRange}, ValueCase{T::TinyInt, "-1", E::OutOfRange},
                      ValueCase{T::TinyInt, "007", E::Value, "007"}, ValueCase{T::SmallInt, "-32769", E::OutOfRange},
                      ValueCase{T::BigInt, "-9223372036854775808", E::Value, "-9223372036854775808"},
                      ValueCase{T::BigInt, "9223372036854775808", E::OutOfRange}));

// A point with no digits on one side is accepted (".5" and "5."), but a lone point, two points, a
// trailing sign, an exponent, grouping or a currency sign are refused. The lowest money value is
// accepted as written.
INSTANTIATE_TEST_SUITE_P(
    DecimalAndMoney, ReadsAField,
    ::testing::Values(ValueCase{T::Numeric, "-1234.50", E::Value, "-1234.50"},
                      ValueCase{T::Numeric, " +.5 ", E::Value, ".5"}, ValueCase{T::Numeric, "5.", E::Value, "5."},
                      ValueCase{T::Numeric, "1,234.5", E::Unreadable}, ValueCase{T::Numeric, "1e3", E::Unreadable},
                      ValueCase{T::Numeric, ".", E::Unreadable}, ValueCase{T::Numeric, "1.2.3", E::Unreadable},
                      ValueCase{T::Numeric, "12-", E::Unreadable}, ValueCase{T::Currency, "1,000", E::Unreadable},
                      ValueCase{T::Currency, "¥100", E::Unreadable}, ValueCase{T::Currency, "$1", E::Unreadable},
                      ValueCase{T::Currency, "-922337203685477.5808", E::Value, "-922337203685477.5808"}));

// Only magnitudes too large for the type are out of range: 1.8E308 for Double and 3.5E38 for
// Single. A value as small as 1e-400 is accepted, and "inf" and the letter D as an exponent mark
// are unreadable.
INSTANTIATE_TEST_SUITE_P(
    FloatingPoint, ReadsAField,
    ::testing::Values(ValueCase{T::Double, "1.5E+300", E::Value, "1.5E+300"},
                      ValueCase{T::Double, " -.5e-3 ", E::Value, "-.5e-3"},
                      ValueCase{T::Double, "1e-400", E::Value, "1e-400"}, ValueCase{T::Double, "1E", E::Unreadable},
                      ValueCase{T::Double, "1D3", E::Unreadable}, ValueCase{T::Double, "1,5", E::Unreadable},
                      ValueCase{T::Double, "inf", E::Unreadable}, ValueCase{T::Double, "1.8E308", E::OutOfRange},
                      ValueCase{T::Single, "3.5E38", E::OutOfRange},
                      ValueCase{T::Single, "3.4E38", E::Value, "3.4E38"}));

// Only true or false in any letter case, and 0 or 1 with spaces around them, are bits. "-1", "2"
// and "01" are refused, as are other words.
INSTANTIATE_TEST_SUITE_P(
    Bits, ReadsAField,
    ::testing::Values(ValueCase{T::Boolean, "yes", E::Unreadable}, ValueCase{T::Boolean, "はい", E::Unreadable},
                      ValueCase{T::Boolean, "abc", E::Unreadable}, ValueCase{T::Boolean, "2", E::Unreadable},
                      ValueCase{T::Boolean, "-1", E::Unreadable}, ValueCase{T::Boolean, "01", E::Unreadable},
                      ValueCase{T::Boolean, "TRUE", E::Value, "true"},
                      ValueCase{T::Boolean, "False", E::Value, "false"}, ValueCase{T::Boolean, "0", E::Value, "false"},
                      ValueCase{T::Boolean, " 1 ", E::Value, "true"}));

// An empty field of a number, date, bit or GUID column gives no value whether or not the column
// allows NULL, which leaves NOT NULL to the server. An empty text field gives no value only when
// it is unquoted and its column allows NULL; quoted, or with NOT NULL, it is an empty text. A
// single space in a date column is unreadable, not empty.
INSTANTIATE_TEST_SUITE_P(
    EmptyFields, ReadsAField,
    ::testing::Values(ValueCase{T::Integer, "", E::Null}, ValueCase{T::Integer, "", E::Null, "", false},
                      ValueCase{T::Numeric, "", E::Null, "", false, true}, ValueCase{T::Double, "", E::Null},
                      ValueCase{T::Boolean, "", E::Null, "", false}, ValueCase{T::Date, "", E::Null, "", false},
                      ValueCase{T::DBTimeStamp, "", E::Null}, ValueCase{T::Guid, "", E::Null, "", false},
                      ValueCase{T::VarChar, "", E::Null}, ValueCase{T::VarChar, "", E::Value, "", true, true},
                      ValueCase{T::VarWChar, "", E::Value, "", false}, ValueCase{T::Date, " ", E::Unreadable}));

// A GUID may have spaces around it or braces, and its letter case is kept. Trailing letters or an
// unmatched brace are refused. Text columns keep spaces and commas as written, and a binary column
// refuses even hex-like text.
INSTANTIATE_TEST_SUITE_P(OtherTypes, ReadsAField,
                         ::testing::Values(ValueCase{T::Guid, " 6F9619FF-8B86-D011-B42D-00C04FC964FF ", E::Value,
                                                     "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                                           ValueCase{T::Guid, "{6f9619ff-8b86-d011-b42d-00c04fc964ff}", E::Value,
                                                     "6f9619ff-8b86-d011-b42d-00c04fc964ff"},
                                           ValueCase{T::Guid, "6F9619FF-8B86-D011-B42D-00C04FC964FFxyz", E::Unreadable},
                                           ValueCase{T::Guid, "{6F9619FF-8B86-D011-B42D-00C04FC964FF", E::Unreadable},
                                           ValueCase{T::VarChar, " 1,5 ", E::Value, " 1,5 "},
                                           ValueCase{T::LongVarWChar, "本文", E::Value, "本文"},
                                           ValueCase{T::Date, "2024/1/32", E::Unreadable},
                                           ValueCase{T::Binary, "00", E::Unreadable}));

// F_ImportFills is false for the binary types and Variant, so those columns are not given values
// from the file. LongVarChar, by contrast, is filled.
TEST(ImportValue, the_types_left_to_the_table_are_not_filled) {
    for (const int type : {AdoType::Binary, AdoType::VarBinary, AdoType::LongVarBinary, AdoType::Variant}) {
        ImportColumn column;
        column.field.type.type = type;
        EXPECT_FALSE(F_ImportFills(column)) << type;
    }
    ImportColumn text;
    text.field.type.type = AdoType::LongVarChar;
    EXPECT_TRUE(F_ImportFills(text));
}

}  // namespace
