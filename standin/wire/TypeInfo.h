#pragma once
// How each SQL Server type travels: its TDS type byte, the TYPE_INFO that
// describes it and the encoding of its values.
#include "types/Types.h"
#include "wire/Buffer.h"
#include "wire/TdsType.h"

#include <string_view>

namespace standin::wire {

struct WireType {
    SqlType sql = SqlType::Int;
    TdsType tdsType = TdsType::Int4;
    Layout layout = Layout::Fixed;
    uint32_t maxLength = 0;  // bytes
    uint8_t precision = 0;
    uint8_t scale = 0;
    bool collation = false;
    bool nullable = true;
    uint32_t userType = 0;
};

// NOT NULL columns of the fixed-size types go as the fixed TDS types (INT4,
// BIT...); nullable ones as their N forms (INTN, BITN...), as SQL Server does.
WireType wireTypeFor(const ColumnType& type, bool nullable);

// TYPE_INFO; text, ntext and image columns also carry a table name.
void writeTypeInfo(BufferWriter& w, const WireType& t, uint32_t version, std::string_view tableName = {});
void writeValue(BufferWriter& w, const WireType& t, const Value& value);

// The 16 bytes of a uniqueidentifier in SQL Server's order (first three
// groups little-endian); false when the text is not a GUID.
bool guidTextToBytes(std::string_view text, uint8_t out[16]);
std::string guidBytesToText(const uint8_t in[16]);

}  // namespace standin::wire
