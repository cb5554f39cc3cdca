#pragma once
// Columns of each kind an import fills, for the import targets.
#include "connection/AdoTypeMap.h"
#include "output/modImport.h"

#include <vector>

namespace fuzz {

inline ImportColumn importColumn(int inputClass, int adoType, AdoCellKind kind, bool nullable) {
    ImportColumn column;
    column.field.name = QStringLiteral("C");
    column.field.type.type = adoType;
    column.field.type.kind = kind;
    column.intInputClass = inputClass;
    column.blnNullable = nullable;
    return column;
}

inline const std::vector<ImportColumn>& importColumns() {
    static const std::vector<ImportColumn> columns{
        importColumn(1, AdoType::VarChar, AdoCellKind::Text, true),
        importColumn(0, AdoType::LongVarWChar, AdoCellKind::Text, false),
        importColumn(2, AdoType::Date, AdoCellKind::DateTime, true),
        importColumn(3, AdoType::Double, AdoCellKind::Double, false),
        importColumn(3, AdoType::Single, AdoCellKind::Single, true),
        importColumn(3, AdoType::TinyInt, AdoCellKind::Int, false),
        importColumn(3, AdoType::SmallInt, AdoCellKind::Int, false),
        importColumn(3, AdoType::Integer, AdoCellKind::Int, false),
        importColumn(3, AdoType::BigInt, AdoCellKind::Int, false),
        importColumn(3, AdoType::Numeric, AdoCellKind::Decimal, true),
        importColumn(3, AdoType::Boolean, AdoCellKind::Bool, false),
        importColumn(4, AdoType::Binary, AdoCellKind::Binary, false),
    };
    return columns;
}

}  // namespace fuzz
