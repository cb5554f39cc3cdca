#pragma once
// ODBC column description -> the field description the SQL Server OLE DB
// provider gives for the same column (ADO type code and sizes).
#include <QString>
#include <QtGlobal>

namespace AdoType {
inline constexpr int Unknown = 0;
inline constexpr int SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7, Boolean = 11,
                     Variant = 12, TinyInt = 16, UnsignedTinyInt = 17, BigInt = 20, Guid = 72, Binary = 128, Char = 129,
                     WChar = 130, Numeric = 131, DBDate = 133, DBTime = 134, DBTimeStamp = 135, VarChar = 200,
                     LongVarChar = 201, VarWChar = 202, LongVarWChar = 203, VarBinary = 204, LongVarBinary = 205;
}  // namespace AdoType

namespace AdoAttr {
inline constexpr long Updatable = 0x4, Fixed = 0x10, IsNullable = 0x20, MayBeNull = 0x40, Long = 0x80,
                      RowVersion = 0x200;
}  // namespace AdoAttr

// How a value of the column is fetched and held.
enum class AdoCellKind : quint8 { Text, Int, Double, Single, Bool, DateTime, Decimal, Binary, Guid };

struct AdoTypeInfo {
    int type = AdoType::Unknown;
    qint64 definedSize = 0;
    int precision = 255;
    int numericScale = 255;
    long attributes = 0;  // Fixed, Long, RowVersion; the caller adds nullability and updatability
    AdoCellKind kind = AdoCellKind::Text;
};

// sqlType: SQL_DESC_CONCISE_TYPE; typeName: SQL_DESC_TYPE_NAME (may carry
// " identity"); columnSize and decimalDigits as SQLDescribeCol gives them.
AdoTypeInfo adoTypeOf(int sqlType, const QString& typeName, qint64 columnSize, int decimalDigits);
