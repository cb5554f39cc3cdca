#include "catalog/SystemTypes.h"

#include "catalog/SqliteHandle.h"

namespace standin {

uint8_t columnXprec(const ColumnType& type) {
    switch (type.type) {
        case SqlType::Bit:
            return 1;
        case SqlType::TinyInt:
            return 3;
        case SqlType::SmallInt:
            return 5;
        case SqlType::Int:
            return 10;
        case SqlType::BigInt:
            return 19;
        case SqlType::Decimal:
        case SqlType::Numeric:
            return type.precision;
        case SqlType::SmallMoney:
            return 10;
        case SqlType::Money:
            return 19;
        case SqlType::Real:
            return 24;
        case SqlType::Float:
            return 53;
        case SqlType::SmallDateTime:
            return 16;
        case SqlType::DateTime:
            return 23;
        default:
            return 0;
    }
}

uint8_t columnXscale(const ColumnType& type) {
    switch (type.type) {
        case SqlType::Decimal:
        case SqlType::Numeric:
            return type.scale;
        case SqlType::SmallMoney:
        case SqlType::Money:
            return 4;
        case SqlType::DateTime:
            return 3;
        default:
            return 0;
    }
}

bool isCharacterType(SqlType type) {
    switch (type) {
        case SqlType::Char:
        case SqlType::VarChar:
        case SqlType::NChar:
        case SqlType::NVarChar:
        case SqlType::Text:
        case SqlType::NText:
            return true;
        default:
            return false;
    }
}

bool isUnicodeType(SqlType type) {
    return type == SqlType::NChar || type == SqlType::NVarChar || type == SqlType::NText;
}

void insertSystemTypes(sqlite3* db) {
    struct Row {
        SqlType type;
        int32_t length;
        bool variable;
    };
    const Row rows[] = {
        {SqlType::Image, 16, false},        {SqlType::Text, 16, false},      {SqlType::UniqueIdentifier, 16, false},
        {SqlType::TinyInt, 1, false},       {SqlType::SmallInt, 2, false},   {SqlType::Int, 4, false},
        {SqlType::SmallDateTime, 4, false}, {SqlType::Real, 4, false},       {SqlType::Money, 8, false},
        {SqlType::DateTime, 8, false},      {SqlType::Float, 8, false},      {SqlType::SqlVariant, 8016, false},
        {SqlType::NText, 16, false},        {SqlType::Bit, 1, false},        {SqlType::Decimal, 17, false},
        {SqlType::Numeric, 17, false},      {SqlType::SmallMoney, 4, false}, {SqlType::BigInt, 8, false},
        {SqlType::VarBinary, 8000, true},   {SqlType::VarChar, 8000, true},  {SqlType::Binary, 8000, false},
        {SqlType::Char, 8000, false},       {SqlType::Timestamp, 8, false},  {SqlType::NVarChar, 8000, true},
        {SqlType::NChar, 8000, false},
    };
    SqliteStatement ins(db,
                        "INSERT INTO systypes (name, xtype, status, xusertype, length, xprec, xscale, tdefault, domain,"
                        " uid, reserved, collationid, usertype, variable, allownulls, type, printfmt, prec, scale,"
                        " collation) VALUES (?,?,0,?,?,?,?,0,0,4,0,?,0,?,1,?,NULL,?,?,?)");
    auto add = [&](const std::string& name, SqlType type, int xusertype, int32_t length, bool variable) {
        ColumnType ct{type, 0, 38, 0};
        const bool chars = isCharacterType(type);
        ins.bind(1, name).bind(2, int64_t(typeXtype(type))).bind(3, int64_t(xusertype)).bind(4, int64_t(length));
        ins.bind(5, int64_t(columnXprec(ct))).bind(6, int64_t(columnXscale(ct)));
        if (chars)
            ins.bind(7, int64_t(53264));
        else
            ins.bindNull(7);
        ins.bind(8, int64_t(variable ? 1 : 0)).bind(9, int64_t(typeXtype(type)));
        ins.bind(10, int64_t(chars ? length / (isUnicodeType(type) ? 2 : 1) : columnXprec(ct)));
        ins.bind(11, int64_t(columnXscale(ct)));
        if (chars)
            ins.bind(12, "Japanese_CI_AS");
        else
            ins.bindNull(12);
        ins.run();
        ins.reset();
    };
    for (const auto& r : rows) add(typeName(r.type), r.type, typeXtype(r.type), r.length, r.variable);
    add("sysname", SqlType::NVarChar, 256, 256, true);
}

}  // namespace standin
