#pragma once
// ADO type code -> SQL Server type name, input class, input width, size and
// scale as the table model keeps them, and the description shown as a hint.
#include "catalogue/modTableModel.h"

#include <QString>

// "?????" for a code the table does not hold.
QString F_GetTypeName(int intAdoType);
// The column's type as the server declares it when that was read (the driver
// reports smallmoney as money and smalldatetime as datetime), else F_GetTypeName.
QString F_ColumnTypeName(const typColumn& column);
// The description text; n (DefinedSize) is written into the text types'.
QString F_GetTypeDescription(int intAdoType, long lngDefinedSize);
// Fills intAdoType, intInputClass, intInputWidth, lngSize, intScale and
// strTypeNote (strName must already be set) from the field's properties.
void S_SetColumnType(typColumn& column, int intAdoType, long lngDefinedSize, int intPrecision, int intNumericScale);
