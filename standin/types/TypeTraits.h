#pragma once
// One row of facts per SQL Server type: what the catalogue reports about it,
// how a declaration of it reads, and how it ranks in conversions. Every part
// of the stand-in reads these rows rather than keeping its own list.
#include "types/Types.h"

#include <cstdint>
#include <span>

namespace standin {

// Families share conversion and storage rules.
enum class Family : uint8_t { Int, Exact, Approx, Money, String, DateTime, Binary, Guid, Variant };

// What a declaration adds after the type's name.
enum class Declared : uint8_t {
    Nothing,         // int, datetime, text...
    Length,          // char(n), nvarchar(n), binary(n)...
    PrecisionScale,  // decimal(p, s), numeric(p, s)
};

struct TypeTraits {
    SqlType type;
    const char* name;         // lower case, as SQL Server names it
    uint8_t xtype;            // syscolumns.xtype, systypes.xtype
    uint8_t oldType;          // syscolumns.type of a NOT NULL column
    uint8_t oldTypeNullable;  // syscolumns.type of a nullable one (the old "n" types)
    int32_t length;           // storage bytes; 0: the declaration decides
    int32_t typeLength;       // systypes.length: the most a value takes, in bytes
    uint8_t precision;        // xprec; decimal's own comes from its declaration
    uint8_t scale;            // xscale; likewise
    int precedence;           // the higher one wins an implicit conversion
    Family family;
    Declared declared;
    bool unicode;   // nchar, nvarchar, ntext
    bool lob;       // text, ntext, image: kept out of the row
    bool variable;  // systypes.variable
};

const TypeTraits& traitsOf(SqlType type);
// Every type, in the order of SqlType.
std::span<const TypeTraits> allTypeTraits();

inline Family familyOf(SqlType type) { return traitsOf(type).family; }
inline bool isUnicode(SqlType type) { return traitsOf(type).unicode; }
inline int precedence(SqlType type) { return traitsOf(type).precedence; }
inline bool isStringType(SqlType type) { return familyOf(type) == Family::String; }
bool isNumericType(SqlType type);

// Bytes of a decimal or numeric value of the given precision, on disk and on the wire.
int32_t decimalBytes(uint8_t precision);

}  // namespace standin
