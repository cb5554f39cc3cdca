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
}  // namespace

const TdsTypeDescriptor& tdsDescriptor(TdsType code) {
    for (const auto& d : kTypes)
        if (d.code == code) return d;
    return kTypes.front();  // every enumerator has its row
}

const TdsTypeDescriptor* tdsTypeOf(uint8_t code) {
    for (const auto& d : kTypes)
        if (static_cast<uint8_t>(d.code) == code) return d.read ? &d : nullptr;
    return nullptr;
}

}  // namespace standin::wire
