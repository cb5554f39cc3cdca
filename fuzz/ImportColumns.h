/*
 * Builds one import column for each ADO type the import targets fill, each tagged with the cell
 * kind it is read as and with whether it takes NULL. The list is built once and handed out by
 * reference to every run.
 */
#pragma once
// Columns of each kind an import fills, for the import targets.
#include "connection/AdoTypeMap.h"
#include "output/modImportValue.h"

#include <vector>

namespace fuzz {

inline ImportColumn importColumn(int adoType, AdoCellKind kind, bool nullable) {
    ImportColumn column;
    // Every column gets the same name C, so only type, cell kind and nullability set them apart.
    column.field.name = QStringLiteral("C");
    column.field.type.type = adoType;
    column.field.type.kind = kind;
    column.blnNullable = nullable;
    return column;
}

inline const std::vector<ImportColumn>& importColumns() {
    // A function-local static is built on the first call, once and thread-safely; it holds
    // fourteen columns, five of them nullable: VarChar, Date, Single, Numeric and Guid.
    static const std::vector<ImportColumn> columns{
        importColumn(AdoType::VarChar, AdoCellKind::Text, true),
        importColumn(AdoType::LongVarWChar, AdoCellKind::Text, false),
        importColumn(AdoType::Date, AdoCellKind::DateTime, true),
        importColumn(AdoType::Double, AdoCellKind::Double, false),
        importColumn(AdoType::Single, AdoCellKind::Single, true),
        importColumn(AdoType::TinyInt, AdoCellKind::Int, false),
        importColumn(AdoType::SmallInt, AdoCellKind::Int, false),
        importColumn(AdoType::Integer, AdoCellKind::Int, false),
        importColumn(AdoType::BigInt, AdoCellKind::Int, false),
        importColumn(AdoType::Numeric, AdoCellKind::Decimal, true),
        importColumn(AdoType::Currency, AdoCellKind::Decimal, false),
        importColumn(AdoType::Boolean, AdoCellKind::Bool, false),
        importColumn(AdoType::Guid, AdoCellKind::Guid, true),
        importColumn(AdoType::Binary, AdoCellKind::Binary, false),
    };
    return columns;
}

}  // namespace fuzz
