/*
 * Holds one constant row of facts per SqlType and answers every lookup by indexing that row with
 * the enum's value. A compile-time check ties the table to the enum's order, so lookups need no
 * search. The numeric test reads the family column, and decimal sizing turns a declared precision
 * into bytes for the types whose length column is 0.
 */
#include "types/TypeTraits.h"

#include <array>

namespace standin {

namespace {
using S = SqlType;
using F = Family;
using D = Declared;

// Figures as SQL Server 2008 R2 reports them in syscolumns, systypes and its
// data type precedence list. Rows are in the order of SqlType.
// clang-format off
constexpr std::array<TypeTraits, 25> kTraits{{
  // type                 name                xtype old  old n length typelen xprec xscale rank family       declared           uni    lob    var
    {S::Bit,              "bit",              104,  50,  50,   1,     1,      1,    0,     17,  F::Int,      D::Nothing,        false, false, false},
    {S::TinyInt,          "tinyint",          48,   48,  38,   1,     1,      3,    0,     18,  F::Int,      D::Nothing,        false, false, false},
    {S::SmallInt,         "smallint",         52,   52,  38,   2,     2,      5,    0,     19,  F::Int,      D::Nothing,        false, false, false},
    {S::Int,              "int",              56,   56,  38,   4,     4,      10,   0,     20,  F::Int,      D::Nothing,        false, false, false},
    {S::BigInt,           "bigint",           127,  127, 38,   8,     8,      19,   0,     21,  F::Int,      D::Nothing,        false, false, false},
    {S::Decimal,          "decimal",          106,  106, 106,  0,     17,     38,   0,     24,  F::Exact,    D::PrecisionScale, false, false, false},
    {S::Numeric,          "numeric",          108,  108, 108,  0,     17,     38,   0,     24,  F::Exact,    D::PrecisionScale, false, false, false},
    {S::SmallMoney,       "smallmoney",       122,  122, 110,  4,     4,      10,   4,     22,  F::Money,    D::Nothing,        false, false, false},
    {S::Money,            "money",            60,   60,  110,  8,     8,      19,   4,     23,  F::Money,    D::Nothing,        false, false, false},
    {S::Real,             "real",             59,   59,  109,  4,     4,      24,   0,     25,  F::Approx,   D::Nothing,        false, false, false},
    {S::Float,            "float",            62,   62,  109,  8,     8,      53,   0,     26,  F::Approx,   D::Nothing,        false, false, false},
    {S::SmallDateTime,    "smalldatetime",    58,   58,  111,  4,     4,      16,   0,     27,  F::DateTime, D::Nothing,        false, false, false},
    {S::DateTime,         "datetime",         61,   61,  111,  8,     8,      23,   3,     28,  F::DateTime, D::Nothing,        false, false, false},
    {S::Char,             "char",             175,  47,  47,   0,     8000,   0,    0,     8,   F::String,   D::Length,         false, false, false},
    {S::VarChar,          "varchar",          167,  39,  39,   0,     8000,   0,    0,     9,   F::String,   D::Length,         false, false, true},
    {S::NChar,            "nchar",            239,  47,  47,   0,     8000,   0,    0,     10,  F::String,   D::Length,         true,  false, false},
    {S::NVarChar,         "nvarchar",         231,  39,  39,   0,     8000,   0,    0,     11,  F::String,   D::Length,         true,  false, true},
    {S::Text,             "text",             35,   35,  35,   16,    16,     0,    0,     15,  F::String,   D::Nothing,        false, true,  false},
    {S::NText,            "ntext",            99,   99,  99,   16,    16,     0,    0,     16,  F::String,   D::Nothing,        true,  true,  false},
    {S::Binary,           "binary",           173,  45,  45,   0,     8000,   0,    0,     6,   F::Binary,   D::Length,         false, false, false},
    {S::VarBinary,        "varbinary",        165,  37,  37,   0,     8000,   0,    0,     7,   F::Binary,   D::Length,         false, false, true},
    {S::Image,            "image",            34,   34,  34,   16,    16,     0,    0,     14,  F::Binary,   D::Nothing,        false, true,  false},
    {S::UniqueIdentifier, "uniqueidentifier", 36,   36,  36,   16,    16,     0,    0,     12,  F::Guid,     D::Nothing,        false, false, false},
    {S::SqlVariant,       "sql_variant",      98,   98,  98,   8016,  8016,   0,    0,     30,  F::Variant,  D::Nothing,        false, false, false},
    {S::Timestamp,        "timestamp",        189,  45,  45,   8,     8,      0,    0,     13,  F::Binary,   D::Nothing,        false, false, false},
}};
// clang-format on

constexpr bool inEnumOrder() {
    // Each row's type must equal its index, because traitsOf reads the row at the enum's value. A
    // row out of place fails the build instead of giving one type another's facts.
    for (size_t i = 0; i < kTraits.size(); ++i)
        if (static_cast<size_t>(kTraits[i].type) != i) return false;
    // The loop alone would accept a table whose size differs from the enumerators. This also
    // requires Timestamp, the last enumerator, to own the last row, so the array holds exactly one
    // row per type up to it.
    return static_cast<size_t>(S::Timestamp) + 1 == kTraits.size();
}
static_assert(inEnumOrder(), "one row per SqlType, in its order");
}  // namespace

// Direct indexing with no test at run time. It holds for every SqlType enumerator, as the
// static_assert above proves.
const TypeTraits& traitsOf(SqlType type) { return kTraits[static_cast<size_t>(type)]; }

// The span views the static table itself, so it stays valid for the program's whole run and lists
// the rows in SqlType order.
std::span<const TypeTraits> allTypeTraits() { return kTraits; }

bool isNumericType(SqlType type) {
    // Bit counts as numeric because its family is Int. Money and approximate types count as well.
    // Strings, dates, binary, guid and variant do not.
    const Family f = familyOf(type);
    return f == Family::Int || f == Family::Exact || f == Family::Money || f == Family::Approx;
}

// Storage steps by precision: 1 to 9 digits take 5 bytes, 10 to 19 take 9, 20 to 28 take 13, and
// any higher precision takes 17. For example, decimal(10, 2) falls in the second step and takes 9
// bytes. Precision 0 gives 5.
int32_t decimalBytes(uint8_t precision) {
    if (precision <= 9) return 5;
    if (precision <= 19) return 9;
    if (precision <= 28) return 13;
    return 17;
}

}  // namespace standin
