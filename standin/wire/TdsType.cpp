/*
 * Maps TDS type codes to descriptors through a 36-row constexpr table in ascending code order,
 * plus a 256-entry index from code byte to row, both built at compile time. tdsDescriptor looks a
 * row up by enumerator for values going out. tdsTypeOf checks a byte a client sent and refuses
 * codes with no row, and also the row that has no reader. A new type needs an enumerator, a row in
 * its code position and a larger array size, and the static_assert fails when rows are out of
 * order.
 */
#include "wire/TdsType.h"

#include "wire/TdsTypeFamilies.h"

#include <array>

namespace standin::wire {

namespace {
// NULLTYPE: a parameter with no type and no value, taken as a NULL int.
void readNull(BufferReader&, const TdsTypeDescriptor& d, ColumnType& type, Value&) { type.type = d.sql; }

using T = TdsType;
using L = Layout;
using S = SqlType;

// In code order. sql_variant is only ever sent.
// clang-format off
constexpr std::array<TdsTypeDescriptor, 36> kTypes{{
    {T::Null,            L::Fixed,     S::Int,              0, readNull},
    {T::Image,           L::LongLen,   S::Image,            0, readLongString},
    {T::Text,            L::LongLen,   S::Text,             0, readLongString},
    {T::Guid,            L::ByteLen,   S::UniqueIdentifier, 0, readGuid},
    {T::IntN,            L::ByteLen,   S::Int,              0, readNullableNumber},
    {T::DateN,           L::ByteLen,   S::DateTime,         0, readDate},
    {T::TimeN,           L::ByteLen,   S::DateTime,         0, readTimeAndDate},
    {T::DateTime2N,      L::ByteLen,   S::DateTime,         0, readTimeAndDate},
    {T::DateTimeOffsetN, L::ByteLen,   S::DateTime,         0, readTimeAndDate},
    {T::Int1,            L::Fixed,     S::TinyInt,          1, readFixedNumber},
    {T::Bit,             L::Fixed,     S::Bit,              1, readFixedNumber},
    {T::Int2,            L::Fixed,     S::SmallInt,         2, readFixedNumber},
    {T::Decimal,         L::ByteLen,   S::Decimal,          0, readDecimal},
    {T::Int4,            L::Fixed,     S::Int,              4, readFixedNumber},
    {T::DateTim4,        L::Fixed,     S::SmallDateTime,    4, readFixedDateTime},
    {T::Flt4,            L::Fixed,     S::Real,             4, readFixedNumber},
    {T::Money,           L::Fixed,     S::Money,            8, readFixedNumber},
    {T::DateTime,        L::Fixed,     S::DateTime,         8, readFixedDateTime},
    {T::Flt8,            L::Fixed,     S::Float,            8, readFixedNumber},
    {T::Numeric,         L::ByteLen,   S::Numeric,          0, readDecimal},
    {T::Variant,         L::Variant,   S::SqlVariant,       0, nullptr},
    {T::NText,           L::LongLen,   S::NText,            0, readLongString},
    {T::BitN,            L::ByteLen,   S::Bit,              0, readNullableNumber},
    {T::DecimalN,        L::ByteLen,   S::Decimal,          0, readDecimal},
    {T::NumericN,        L::ByteLen,   S::Numeric,          0, readDecimal},
    {T::FltN,            L::ByteLen,   S::Float,            0, readNullableNumber},
    {T::MoneyN,          L::ByteLen,   S::Money,            0, readNullableNumber},
    {T::DateTimeN,       L::ByteLen,   S::DateTime,         0, readDateTimeN},
    {T::Money4,          L::Fixed,     S::SmallMoney,       4, readFixedNumber},
    {T::Int8,            L::Fixed,     S::BigInt,           8, readFixedNumber},
    {T::BigVarBinary,    L::UShortLen, S::VarBinary,        0, readShortString},
    {T::BigVarChar,      L::UShortLen, S::VarChar,          0, readShortString},
    {T::BigBinary,       L::UShortLen, S::Binary,           0, readShortString},
    {T::BigChar,         L::UShortLen, S::Char,             0, readShortString},
    {T::NVarChar,        L::UShortLen, S::NVarChar,         0, readShortString},
    {T::NChar,           L::UShortLen, S::NChar,            0, readShortString},

}};
// clang-format on

constexpr bool inCodeOrder() {
    // The comparison is strict, so a duplicated code fails as well as a misplaced one. Example:
    // Int4 (0x38) before DateTim4 (0x3A) passes, but swapping those rows stops the build.
    for (size_t i = 1; i < kTypes.size(); ++i)
        if (static_cast<uint8_t>(kTypes[i - 1].code) >= static_cast<uint8_t>(kTypes[i].code)) return false;
    return true;
}
// With one row per enumerator (36 of each), every code has exactly one row.
static_assert(inCodeOrder(), "one row per TDS type, in code order");

// Row of each code, -1 for none: a column's type is looked up for every value sent.
constexpr std::array<int8_t, 256> kRowOfCode = [] {
    // The array is filled with -1 rather than left at zero, because 0 is a real row (Null).
    std::array<int8_t, 256> rows{};
    rows.fill(-1);
    // Rows 0 to 35 fit in int8_t, whose limit is 127 rows.
    for (size_t i = 0; i < kTypes.size(); ++i) rows[static_cast<uint8_t>(kTypes[i].code)] = static_cast<int8_t>(i);
    return rows;
}();
}  // namespace

// The code must be a declared enumerator. For a raw byte from a client, use tdsTypeOf, which
// checks for a missing row.
const TdsTypeDescriptor& tdsDescriptor(TdsType code) {
    return kTypes[static_cast<size_t>(kRowOfCode[static_cast<uint8_t>(code)])];  // every enumerator has its row
}

// Examples: 0xE7 gives the NVarChar row with readShortString. 0x62 has a row but no reader, so it
// gives nullptr. 0x25 has no row at all and gives nullptr.
const TdsTypeDescriptor* tdsTypeOf(uint8_t code) {
    const int row = kRowOfCode[code];
    if (row < 0 || !kTypes[static_cast<size_t>(row)].read) return nullptr;
    return &kTypes[static_cast<size_t>(row)];
}

}  // namespace standin::wire
