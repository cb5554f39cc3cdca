#include "wire/TdsType.h"

#include "wire/TdsTypeFamilies.h"

#include <array>

namespace standin::wire {

namespace {
// NULLTYPE: a parameter with no type and no value, taken as a NULL int.
void readNull(BufferReader&, TdsType, ColumnType& type, Value&) { type.type = SqlType::Int; }

using T = TdsType;
using L = Layout;

constexpr std::array<TdsTypeDescriptor, 36> kTypes{{
    {T::Null, L::Fixed, readNull},
    {T::Image, L::LongLen, readLongString},
    {T::Text, L::LongLen, readLongString},
    {T::Guid, L::ByteLen, readGuid},
    {T::IntN, L::ByteLen, readNullableNumber},
    {T::DateN, L::ByteLen, readDate},
    {T::TimeN, L::ByteLen, readTimeAndDate},
    {T::DateTime2N, L::ByteLen, readTimeAndDate},
    {T::DateTimeOffsetN, L::ByteLen, readTimeAndDate},
    {T::Int1, L::Fixed, readFixedNumber},
    {T::Bit, L::Fixed, readFixedNumber},
    {T::Int2, L::Fixed, readFixedNumber},
    {T::Decimal, L::ByteLen, readDecimal},
    {T::Int4, L::Fixed, readFixedNumber},
    {T::DateTim4, L::Fixed, readFixedDateTime},
    {T::Flt4, L::Fixed, readFixedNumber},
    {T::Money, L::Fixed, readFixedNumber},
    {T::DateTime, L::Fixed, readFixedDateTime},
    {T::Flt8, L::Fixed, readFixedNumber},
    {T::Numeric, L::ByteLen, readDecimal},
    {T::Variant, L::Variant, nullptr},  // sent, never received
    {T::NText, L::LongLen, readLongString},
    {T::BitN, L::ByteLen, readNullableNumber},
    {T::DecimalN, L::ByteLen, readDecimal},
    {T::NumericN, L::ByteLen, readDecimal},
    {T::FltN, L::ByteLen, readNullableNumber},
    {T::MoneyN, L::ByteLen, readNullableNumber},
    {T::DateTimeN, L::ByteLen, readDateTimeN},
    {T::Money4, L::Fixed, readFixedNumber},
    {T::Int8, L::Fixed, readFixedNumber},
    {T::BigVarBinary, L::UShortLen, readShortString},
    {T::BigVarChar, L::UShortLen, readShortString},
    {T::BigBinary, L::UShortLen, readShortString},
    {T::BigChar, L::UShortLen, readShortString},
    {T::NVarChar, L::UShortLen, readShortString},
    {T::NChar, L::UShortLen, readShortString},
}};
}  // namespace

const TdsTypeDescriptor* tdsTypeOf(uint8_t code) {
    for (const auto& d : kTypes)
        if (static_cast<uint8_t>(d.code) == code) return d.read ? &d : nullptr;
    return nullptr;
}

}  // namespace standin::wire
