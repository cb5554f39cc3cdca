/*
 * Maps an ODBC column description to an AdoTypeInfo. It switches on the ODBC type and uses the
 * first word of the type name and the column size to tell apart SQL Server types that share an
 * ODBC type. Three small helpers build fixed, variable and long entries, so each case states only
 * its type code, size and cell kind.
 */
#include "connection/AdoTypeMap.h"

#include <sqlext.h>

namespace {

// SQL Server type codes that the switch handles beside the standard ODBC ones.
constexpr int kSqlServerVariant = -150;
constexpr int kSqlServerTime2 = -154;
constexpr int kSqlServerTimestampOffset = -155;
// Defined sizes reported for long text and long binary columns (kLongText) and for long wide text
// columns (kLongWText).
constexpr qint64 kLongText = 2147483647;
constexpr qint64 kLongWText = 1073741823;

AdoTypeInfo fixed(int type, qint64 size, int precision, int scale, AdoCellKind kind) {
    return {type, size, precision, scale, AdoAttr::Fixed, kind};
}

// A variable-length entry has no attributes, and its precision and scale are 255.
AdoTypeInfo variable(int type, qint64 size, AdoCellKind kind) { return {type, size, 255, 255, 0, kind}; }

// Like variable, but with the Long attribute set.
AdoTypeInfo longData(int type, qint64 size, AdoCellKind kind) { return {type, size, 255, 255, AdoAttr::Long, kind}; }

}  // namespace

AdoTypeInfo adoTypeOf(int sqlType, const QString& typeName, qint64 columnSize, int decimalDigits) {
    // The first word only: identity columns come as "int identity".
    const QString name = typeName.trimmed().section(u' ', 0, 0).toLower();
    // A size of zero or less, or one above 8000, makes varchar and varbinary columns long data.
    const bool unbounded = columnSize <= 0 || columnSize > 8000;
    switch (sqlType) {
        case SQL_INTEGER:
            return fixed(AdoType::Integer, 4, 10, 255, AdoCellKind::Int);
        case SQL_SMALLINT:
            return fixed(AdoType::SmallInt, 2, 5, 255, AdoCellKind::Int);
        case SQL_TINYINT:
            return fixed(AdoType::UnsignedTinyInt, 1, 3, 255, AdoCellKind::Int);
        case SQL_BIGINT:
            return fixed(AdoType::BigInt, 8, 19, 255, AdoCellKind::Int);
        case SQL_BIT:
            // A bit column becomes a Boolean with a defined size of 2.
            return fixed(AdoType::Boolean, 2, 255, 255, AdoCellKind::Bool);
        case SQL_REAL:
            return fixed(AdoType::Single, 4, 7, 255, AdoCellKind::Single);
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return fixed(AdoType::Double, 8, 15, 255, AdoCellKind::Double);
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            // FreeTDS names a nullable smallmoney "money"; its size of 10 tells them apart.
            if (name == QLatin1String("smallmoney") || (name == QLatin1String("money") && columnSize == 10))
                return fixed(AdoType::Currency, 8, 10, 4, AdoCellKind::Decimal);
            // Any other money column gets precision 19.
            if (name == QLatin1String("money")) return fixed(AdoType::Currency, 8, 19, 4, AdoCellKind::Decimal);
            // A decimal(12,2) column gives size 19, precision 12 and scale 2.
            return fixed(AdoType::Numeric, 19, int(columnSize), decimalDigits, AdoCellKind::Decimal);
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            // The old provider knows datetime2 only as text.
            if (name == QLatin1String("datetime2")) return variable(AdoType::VarWChar, 27, AdoCellKind::Text);
            // Likewise a nullable smalldatetime comes as "datetime" of size 16.
            if (name == QLatin1String("smalldatetime") || (name == QLatin1String("datetime") && columnSize == 16))
                return fixed(AdoType::DBTimeStamp, 16, 16, 0, AdoCellKind::DateTime);
            // A plain datetime gets precision 23 and scale 3.
            return fixed(AdoType::DBTimeStamp, 16, 23, 3, AdoCellKind::DateTime);
        case SQL_TYPE_DATE:
        case SQL_DATE:
            // Date and time values are read as wide text 10, 16 or 34 characters wide.
            return variable(AdoType::VarWChar, 10, AdoCellKind::Text);
        case SQL_TYPE_TIME:
        case SQL_TIME:
        case kSqlServerTime2:
            return variable(AdoType::VarWChar, 16, AdoCellKind::Text);
        case kSqlServerTimestampOffset:
            return variable(AdoType::VarWChar, 34, AdoCellKind::Text);
        case SQL_CHAR:
            return fixed(AdoType::Char, columnSize, 255, 255, AdoCellKind::Text);
        case SQL_VARCHAR:
            return unbounded ? longData(AdoType::LongVarChar, kLongText, AdoCellKind::Text)
                             : variable(AdoType::VarChar, columnSize, AdoCellKind::Text);
        case SQL_WCHAR:
            return fixed(AdoType::WChar, columnSize, 255, 255, AdoCellKind::Text);
        case SQL_WVARCHAR:
            // Wide varchar turns long above 4000 rather than 8000.
            return (columnSize <= 0 || columnSize > 4000)
                       ? longData(AdoType::LongVarWChar, kLongWText, AdoCellKind::Text)
                       : variable(AdoType::VarWChar, columnSize, AdoCellKind::Text);
        case SQL_LONGVARCHAR:
            return longData(AdoType::LongVarChar, kLongText, AdoCellKind::Text);
        case SQL_WLONGVARCHAR:
            return longData(AdoType::LongVarWChar, kLongWText, AdoCellKind::Text);
        case SQL_BINARY:
            // A binary column named "timestamp" is marked RowVersion, with size 8 whatever the
            // driver reports.
            if (name == QLatin1String("timestamp"))
                return {AdoType::Binary, 8, 255, 255, AdoAttr::Fixed | AdoAttr::RowVersion, AdoCellKind::Binary};
            return fixed(AdoType::Binary, columnSize, 255, 255, AdoCellKind::Binary);
        case SQL_VARBINARY:
            return unbounded ? longData(AdoType::LongVarBinary, kLongText, AdoCellKind::Binary)
                             : variable(AdoType::VarBinary, columnSize, AdoCellKind::Binary);
        case SQL_LONGVARBINARY:
            return longData(AdoType::LongVarBinary, kLongText, AdoCellKind::Binary);
        case SQL_GUID:
            return fixed(AdoType::Guid, 16, 255, 255, AdoCellKind::Guid);
        case kSqlServerVariant:
            return variable(AdoType::Variant, 8016, AdoCellKind::Text);
        default:
            // A type not listed here is read as text of the reported size.
            return variable(AdoType::Unknown, columnSize, AdoCellKind::Text);
    }
}
