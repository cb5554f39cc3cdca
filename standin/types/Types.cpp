#include "types/Types.h"

namespace standin {

namespace {
struct TypeFacts {
    const char* name;
    uint8_t xtype;
    int32_t fixedLength;  // 0: depends on the declaration
};

TypeFacts facts(SqlType t) {
    switch (t) {
        case SqlType::Bit:
            return {"bit", 104, 1};
        case SqlType::TinyInt:
            return {"tinyint", 48, 1};
        case SqlType::SmallInt:
            return {"smallint", 52, 2};
        case SqlType::Int:
            return {"int", 56, 4};
        case SqlType::BigInt:
            return {"bigint", 127, 8};
        case SqlType::Decimal:
            return {"decimal", 106, 0};
        case SqlType::Numeric:
            return {"numeric", 108, 0};
        case SqlType::SmallMoney:
            return {"smallmoney", 122, 4};
        case SqlType::Money:
            return {"money", 60, 8};
        case SqlType::Real:
            return {"real", 59, 4};
        case SqlType::Float:
            return {"float", 62, 8};
        case SqlType::SmallDateTime:
            return {"smalldatetime", 58, 4};
        case SqlType::DateTime:
            return {"datetime", 61, 8};
        case SqlType::Char:
            return {"char", 175, 0};
        case SqlType::VarChar:
            return {"varchar", 167, 0};
        case SqlType::NChar:
            return {"nchar", 239, 0};
        case SqlType::NVarChar:
            return {"nvarchar", 231, 0};
        case SqlType::Text:
            return {"text", 35, 16};
        case SqlType::NText:
            return {"ntext", 99, 16};
        case SqlType::Binary:
            return {"binary", 173, 0};
        case SqlType::VarBinary:
            return {"varbinary", 165, 0};
        case SqlType::Image:
            return {"image", 34, 16};
        case SqlType::UniqueIdentifier:
            return {"uniqueidentifier", 36, 16};
        case SqlType::SqlVariant:
            return {"sql_variant", 98, 8016};
        case SqlType::Timestamp:
            return {"timestamp", 189, 8};
    }
    return {"?", 0, 0};
}
}  // namespace

std::string typeName(SqlType type) { return facts(type).name; }

uint8_t typeXtype(SqlType type) { return facts(type).xtype; }

int32_t storageLength(const ColumnType& type) {
    const auto f = facts(type.type);
    if (f.fixedLength) return f.fixedLength;
    switch (type.type) {
        case SqlType::Decimal:
        case SqlType::Numeric:
            if (type.precision <= 9) return 5;
            if (type.precision <= 19) return 9;
            if (type.precision <= 28) return 13;
            return 17;
        case SqlType::NChar:
        case SqlType::NVarChar:
            return type.length * 2;
        default:
            return type.length;
    }
}

}  // namespace standin
