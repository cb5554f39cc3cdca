#include "sql/Values.h"

namespace standin::sql {

Family familyOf(SqlType t) {
    switch (t) {
        case SqlType::Bit:
        case SqlType::TinyInt:
        case SqlType::SmallInt:
        case SqlType::Int:
        case SqlType::BigInt:
            return Family::Int;
        case SqlType::Decimal:
        case SqlType::Numeric:
            return Family::Exact;
        case SqlType::SmallMoney:
        case SqlType::Money:
            return Family::Money;
        case SqlType::Real:
        case SqlType::Float:
            return Family::Approx;
        case SqlType::SmallDateTime:
        case SqlType::DateTime:
            return Family::DateTime;
        case SqlType::Char:
        case SqlType::VarChar:
        case SqlType::NChar:
        case SqlType::NVarChar:
        case SqlType::Text:
        case SqlType::NText:
            return Family::String;
        case SqlType::Binary:
        case SqlType::VarBinary:
        case SqlType::Image:
        case SqlType::Timestamp:
            return Family::Binary;
        case SqlType::UniqueIdentifier:
            return Family::Guid;
        case SqlType::SqlVariant:
            return Family::Variant;
    }
    return Family::Variant;
}

bool isStringType(SqlType t) { return familyOf(t) == Family::String; }

bool isNumericType(SqlType t) {
    const Family f = familyOf(t);
    return f == Family::Int || f == Family::Exact || f == Family::Money || f == Family::Approx;
}

bool isUnicode(SqlType t) { return t == SqlType::NChar || t == SqlType::NVarChar || t == SqlType::NText; }

int precedence(SqlType t) {
    switch (t) {
        case SqlType::SqlVariant:
            return 30;
        case SqlType::DateTime:
            return 28;
        case SqlType::SmallDateTime:
            return 27;
        case SqlType::Float:
            return 26;
        case SqlType::Real:
            return 25;
        case SqlType::Decimal:
        case SqlType::Numeric:
            return 24;
        case SqlType::Money:
            return 23;
        case SqlType::SmallMoney:
            return 22;
        case SqlType::BigInt:
            return 21;
        case SqlType::Int:
            return 20;
        case SqlType::SmallInt:
            return 19;
        case SqlType::TinyInt:
            return 18;
        case SqlType::Bit:
            return 17;
        case SqlType::NText:
            return 16;
        case SqlType::Text:
            return 15;
        case SqlType::Image:
            return 14;
        case SqlType::Timestamp:
            return 13;
        case SqlType::UniqueIdentifier:
            return 12;
        case SqlType::NVarChar:
            return 11;
        case SqlType::NChar:
            return 10;
        case SqlType::VarChar:
            return 9;
        case SqlType::Char:
            return 8;
        case SqlType::VarBinary:
            return 7;
        case SqlType::Binary:
            return 6;
    }
    return 0;
}

std::string typeDisplayName(const ColumnType& t) { return typeName(t.type); }

}  // namespace standin::sql
