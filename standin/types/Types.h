#pragma once
// Values and column types as SQL Server knows them. Shared by the catalogue,
// the SQL executor and the wire layer, which encodes them as TDS types.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace standin {

enum class SqlType : uint8_t {
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Decimal,
    Numeric,
    SmallMoney,
    Money,
    Real,
    Float,
    SmallDateTime,
    DateTime,
    Char,
    VarChar,
    NChar,
    NVarChar,
    Text,
    NText,
    Binary,
    VarBinary,
    Image,
    UniqueIdentifier,
    SqlVariant,
    Timestamp,
};

struct ColumnType {
    SqlType type = SqlType::Int;
    // Declared length: characters for char/varchar/nchar/nvarchar, bytes for
    // binary/varbinary. Unused (0) for the other types.
    int32_t length = 0;
    uint8_t precision = 0;  // decimal/numeric only
    uint8_t scale = 0;      // decimal/numeric only
    // The collation a text column was declared with ("Japanese_BIN"); empty
    // for the database's own (Japanese_CI_AS).
    std::string collation = {};
};

// Exact decimal: value = unscaled / 10^scale.
struct Decimal {
    __int128 unscaled = 0;
    uint8_t scale = 0;
};

// SQL Server datetime: days since 1900-01-01 and 1/300 s ticks since midnight.
struct DateTime {
    int32_t days = 0;
    int32_t ticks = 0;
};

struct Bytes {
    std::vector<uint8_t> data;
};

// A NULL-aware value. Text is UTF-8. A uniqueidentifier travels as its
// canonical text form in upper case (36 characters).
struct Value {
    std::variant<std::monostate, int64_t, double, Decimal, DateTime, std::string, Bytes> v;

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    static Value null() { return {}; }
};

// Lower-case SQL Server type name ("int", "nvarchar", ...).
std::string typeName(SqlType type);
// syscolumns.xtype / systypes.xtype code of the type (56 for int, 231 for nvarchar...).
uint8_t typeXtype(SqlType type);
// Storage length as syscolumns.length reports it (nvarchar(20) gives 40, int gives 4).
int32_t storageLength(const ColumnType& type);

// A message as SQL Server sends it. Severity 11 and above is an error.
struct Message {
    int32_t number = 0;
    uint8_t state = 1;
    uint8_t severity = 16;
    std::string text;
    std::string procedure;
    int32_t line = 1;
};

}  // namespace standin
