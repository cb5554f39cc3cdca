/*
 * Maps each SQL type to the way it travels on the wire and writes its TYPE_INFO and its values.
 * wireTypeFor takes the shape-table row for the type and picks the NOT NULL or nullable TDS code.
 * It then fills in the length, precision, scale, collation flag and user type. writeTypeInfo and
 * writeValue both switch on the resulting layout, so a column's description and its values come
 * from the same WireType. The file only chooses which body writer handles a value.
 */
#include "wire/TypeInfo.h"

#include "types/TypeTraits.h"
#include "wire/TdsTypeFamilies.h"
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"

#include <algorithm>
#include <array>

namespace standin::wire {

namespace {

constexpr uint32_t kTimestampUserType = 80;

// How each SQL type travels. Types with two codes go NOT NULL as the first
// and nullable as the second; size 0 takes the declaration's.
struct WireShape {
    SqlType sql;
    TdsType notNull;
    TdsType nullable;
    uint32_t size;
};

using S = SqlType;
using T = TdsType;

// clang-format off
constexpr std::array<WireShape, 25> kShapes{{
    {S::Bit,              T::Bit,          T::BitN,         1},
    {S::TinyInt,          T::Int1,         T::IntN,         1},
    {S::SmallInt,         T::Int2,         T::IntN,         2},
    {S::Int,              T::Int4,         T::IntN,         4},
    {S::BigInt,           T::Int8,         T::IntN,         8},
    {S::Decimal,          T::DecimalN,     T::DecimalN,     0},
    {S::Numeric,          T::NumericN,     T::NumericN,     0},
    {S::SmallMoney,       T::Money4,       T::MoneyN,       4},
    {S::Money,            T::Money,        T::MoneyN,       8},
    {S::Real,             T::Flt4,         T::FltN,         4},
    {S::Float,            T::Flt8,         T::FltN,         8},
    {S::SmallDateTime,    T::DateTim4,     T::DateTimeN,    4},
    {S::DateTime,         T::DateTime,     T::DateTimeN,    8},
    {S::Char,             T::BigChar,      T::BigChar,      0},
    {S::VarChar,          T::BigVarChar,   T::BigVarChar,   0},
    {S::NChar,            T::NChar,        T::NChar,        0},
    {S::NVarChar,         T::NVarChar,     T::NVarChar,     0},
    {S::Text,             T::Text,         T::Text,         0x7FFFFFFF},
    {S::NText,            T::NText,        T::NText,        0x7FFFFFFE},
    {S::Binary,           T::BigBinary,    T::BigBinary,    0},
    {S::VarBinary,        T::BigVarBinary, T::BigVarBinary, 0},
    {S::Image,            T::Image,        T::Image,        0x7FFFFFFF},
    {S::UniqueIdentifier, T::Guid,         T::Guid,         16},
    {S::SqlVariant,       T::Variant,      T::Variant,      8016},
    {S::Timestamp,        T::BigBinary,    T::BigBinary,    8},
}};
// clang-format on

constexpr bool inEnumOrder() {
    for (size_t i = 0; i < kShapes.size(); ++i)
        if (static_cast<size_t>(kShapes[i].sql) != i) return false;
    return true;
}
// The table is indexed by the SqlType value, so a reordered or missing row would give a type
// another type's shape; this check fails the build instead.
static_assert(inEnumOrder(), "one shape per SqlType, in its order");

bool isDecimal(TdsType code) { return code == TdsType::DecimalN || code == TdsType::NumericN; }

// A declared length in bytes, at least one unit and at most the type's limit.
uint32_t declaredBytes(const ColumnType& c, const TypeTraits& traits) {
    const uint32_t unit = traits.unicode ? 2 : 1;
    // Example: an nchar with declared length 10 has a unit of 2 and gives 20 bytes, while a
    // declared length of 0 or less is raised to one unit, giving 2 bytes.
    const int64_t n = std::clamp<int64_t>(c.length, 1, traits.typeLength / unit);
    return uint32_t(n) * unit;
}

// Values of the byte-length layout: the N types, decimal and uniqueidentifier.
void writeByteLenValue(BufferWriter& w, const WireType& t, const Value& v) {
    // In this layout a null is only a zero length byte, whatever the type.
    if (v.isNull()) {
        w.u8(0);
    } else if (isDecimal(t.tdsType)) {
        writeDecimalBody(w, t, v);
    } else if (t.tdsType == TdsType::Guid) {
        writeGuidBody(w, v);
    } else {
        // The remaining values are preceded by their full size as the length byte, e.g. 4 for a
        // nullable int sent as IntN.
        w.u8(uint8_t(t.maxLength));
        if (t.sql == SqlType::SmallDateTime || t.sql == SqlType::DateTime)
            writeDateTimeBody(w, t.maxLength, v);
        else
            writeNumberBody(w, t, v);
    }
}

}  // namespace

WireType wireTypeFor(const ColumnType& c, bool nullable) {
    // Indexing by the enum value relies on the order check above.
    const WireShape& shape = kShapes[static_cast<size_t>(c.type)];
    const TypeTraits& traits = traitsOf(c.type);
    WireType t;
    t.sql = c.type;
    t.nullable = nullable;
    // Example: a NOT NULL Int goes as Int4 and a nullable one as IntN; types whose two codes are
    // equal ignore the flag.
    t.tdsType = nullable ? shape.nullable : shape.notNull;
    t.layout = tdsDescriptor(t.tdsType).layout;
    t.maxLength = shape.size;
    t.collation = traits.family == Family::String;
    if (isDecimal(t.tdsType)) {
        // A precision of 0 means undeclared and becomes 18. It is then held to 1..38, and the
        // scale never exceeds it, so decimal(50,60) becomes precision 38, scale 38.
        t.precision = std::clamp<uint8_t>(c.precision ? c.precision : 18, 1, 38);
        t.scale = std::min(c.scale, t.precision);
        // The byte size comes from the precision and replaces the table's 0.
        t.maxLength = uint32_t(decimalBytes(t.precision));
    } else if (shape.size == 0) {
        // Only shapes with size 0 take the declared length; fixed and large types keep the table's
        // size.
        t.maxLength = declaredBytes(c, traits);
    }
    // Only timestamp gets a nonzero user type; every other type keeps 0.
    if (c.type == SqlType::Timestamp) t.userType = kTimestampUserType;
    return t;
}

void writeTypeInfo(BufferWriter& w, const WireType& t, uint32_t version, std::string_view tableName) {
    w.u8(static_cast<uint8_t>(t.tdsType));
    switch (t.layout) {
        case Layout::Fixed:
            break;
        case Layout::ByteLen:
            // ByteLen types send a one-byte maximum length, and decimals add precision and scale
            // after it.
            w.u8(uint8_t(t.maxLength));
            if (isDecimal(t.tdsType)) {
                w.u8(t.precision);
                w.u8(t.scale);
            }
            break;
        case Layout::UShortLen:
            w.u16(uint16_t(t.maxLength));
            // String types add the five collation bytes after the length; binary types send the
            // length alone.
            if (t.collation) w.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
            break;
        case Layout::LongLen:
            w.u32(t.maxLength);
            if (t.collation) w.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
            // With long lengths the table name is preceded by a part count of one; older versions
            // send the name alone.
            if (hasLongLengths(version)) {
                w.u8(1);  // one name part
                w.usVarchar(tableName);
            } else {
                w.usVarchar(tableName);
            }
            break;
        case Layout::Variant:
            w.u32(t.maxLength);
            break;
    }
}

// Dispatches on the same layout writeTypeInfo used, so the value encoding always matches the
// TYPE_INFO sent for that WireType.
void writeValue(BufferWriter& w, const WireType& t, const Value& v) {
    switch (t.layout) {
        case Layout::Fixed:
            // Fixed layout writes the body alone, with no length or null marker before it.
            if (t.sql == SqlType::SmallDateTime || t.sql == SqlType::DateTime)
                writeDateTimeBody(w, t.maxLength, v);
            else
                writeNumberBody(w, t, v);
            return;
        case Layout::ByteLen:
            writeByteLenValue(w, t, v);
            return;
        case Layout::UShortLen:
            writeShortString(w, t, v);
            return;
        case Layout::LongLen:
            writeLongString(w, t, v);
            return;
        case Layout::Variant:
            // A null variant is a zero four-byte length.
            if (v.isNull())
                w.u32(0);
            else
                writeVariant(w, v);
            return;
    }
}

}  // namespace standin::wire
