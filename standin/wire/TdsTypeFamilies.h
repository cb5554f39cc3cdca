#pragma once
// Readers and writers of each family of TDS types, used by the descriptor
// table (parameters coming in) and by TypeInfo (columns and values going out).
#include "wire/TdsType.h"
#include "wire/TypeInfo.h"

#include <string>

namespace standin::wire {

// An n-byte little-endian unsigned number.
uint64_t readUnsigned(BufferReader& r, size_t n);

// Numbers: TdsNumbers.cpp
void readFixedNumber(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void readNullableNumber(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void readDecimal(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void writeNumberBody(BufferWriter& w, const WireType& t, const Value& v);
void writeDecimalBody(BufferWriter& w, const WireType& t, const Value& v);  // with its length byte

// datetime and smalldatetime, and the date and time types of TDS 7.3 read
// as datetime: TdsDates.cpp
void readFixedDateTime(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void readDateTimeN(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void readDate(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void readTimeAndDate(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void writeDateTimeBody(BufferWriter& w, uint32_t size, const Value& v);

// Character and byte strings: TdsStrings.cpp
void readShortString(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void readLongString(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void writeShortString(BufferWriter& w, const WireType& t, const Value& v);
void writeLongString(BufferWriter& w, const WireType& t, const Value& v);

// uniqueidentifier: TdsGuid.cpp
void readGuid(BufferReader& r, const TdsTypeDescriptor& d, ColumnType& type, Value& value);
void writeGuidBody(BufferWriter& w, const Value& v);  // with its length byte

// sql_variant: TdsVariant.cpp
void writeVariant(BufferWriter& w, const Value& v);

}  // namespace standin::wire
