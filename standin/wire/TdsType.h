#pragma once
// The TDS data types ([MS-TDS] 2.2.5.4): their codes, and per code how the
// rest of its TYPE_INFO and a value of it are read. Each family of types
// (numbers, dates, character and byte strings, uniqueidentifier, sql_variant)
// keeps its readers and writers in a file of its own, as TDS clients do.
#include "types/Types.h"
#include "wire/Buffer.h"

#include <cstdint>

namespace standin::wire {

enum class TdsType : uint8_t {
    Null = 0x1F,
    Image = 0x22,
    Text = 0x23,
    Guid = 0x24,
    IntN = 0x26,
    DateN = 0x28,
    TimeN = 0x29,
    DateTime2N = 0x2A,
    DateTimeOffsetN = 0x2B,
    Int1 = 0x30,
    Bit = 0x32,
    Int2 = 0x34,
    Decimal = 0x37,  // the old fixed forms of DECIMALN and NUMERICN
    Int4 = 0x38,
    DateTim4 = 0x3A,
    Flt4 = 0x3B,
    Money = 0x3C,
    DateTime = 0x3D,
    Flt8 = 0x3E,
    Numeric = 0x3F,
    Variant = 0x62,
    NText = 0x63,
    BitN = 0x68,
    DecimalN = 0x6A,
    NumericN = 0x6C,
    FltN = 0x6D,
    MoneyN = 0x6E,
    DateTimeN = 0x6F,
    Money4 = 0x7A,
    Int8 = 0x7F,
    BigVarBinary = 0xA5,
    BigVarChar = 0xA7,
    BigBinary = 0xAD,
    BigChar = 0xAF,
    NVarChar = 0xE7,
    NChar = 0xEF,
};

// How a type's TYPE_INFO gives its length, and so how its values are framed.
enum class Layout : uint8_t { Fixed, ByteLen, UShortLen, LongLen, Variant };

struct TdsTypeDescriptor;

// Reads what follows the type code in a parameter: the rest of its TYPE_INFO
// and its value (left NULL when the client sent NULL). Throws ProtocolError.
using ParamReader = void (*)(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);

struct TdsTypeDescriptor {
    TdsType code;
    Layout layout;
    SqlType sql;   // what a value of it becomes; the N types decide by size
    uint8_t size;  // bytes of a fixed-size value, 0 for the others
    ParamReader read;
};

const TdsTypeDescriptor& tdsDescriptor(TdsType code);
// A code a client sent: nullptr for one the stand-in does not accept.
const TdsTypeDescriptor* tdsTypeOf(uint8_t code);

}  // namespace standin::wire
