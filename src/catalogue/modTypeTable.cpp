/*
 * Maps an ADO type code to one row of a fixed table giving the server type name, the hint
 * description, the input class and width, where size and scale come from, and the value-reading
 * rule. Every lookup goes through entryOf, a linear search that falls back to kOther for a code
 * the table does not hold. S_SetColumnType copies a row's settings into a typColumn, taking size,
 * scale and width from the field's properties as the row directs, and builds the type note from
 * the name already set.
 */
#include "catalogue/modTypeTable.h"
#include "catalogue/modValueRule.h"

#include "connection/AdoTypeMap.h"

#include <QtGlobal>
#include <cfloat>
#include <cstdint>

namespace {

// Where lngSize and intScale come from.
enum class SizeFrom { Precision, DefinedSize, Fixed };
// Four is the fixed scale used by the money row.
enum class ScaleFrom { Zero, Four, NumericScale };

struct TypeEntry {
    int code;
    const char* name;
    const char* description;  // the text types append "(" n "バイト)", or "文字)" for the Unicode ones
    // Same coding as typColumn::intInputClass: 0 unsupported, 1 text, 2 date/time, 3 numeric.
    short inputClass;
    short inputWidth;  // -1: DefinedSize; date-times leave room for .fff
    SizeFrom sizeFrom;
    // Read only when sizeFrom is Fixed, e.g. 53 for float and 16 for text.
    long fixedSize;
    ScaleFrom scaleFrom;
    ValueRule rule;
};

// A bare form leaves both ranges at zero since only number forms use them.
constexpr ValueRule form(ValueForm f) { return ValueRule{f, 0, 0, 0}; }
constexpr ValueRule whole(qint64 min, qint64 max) { return ValueRule{ValueForm::WholeNumber, min, max, 0}; }
constexpr ValueRule floating(double max) { return ValueRule{ValueForm::FloatNumber, 0, 0, max}; }

constexpr ValueRule kText = form(ValueForm::Text);
constexpr ValueRule kDateTime = form(ValueForm::DateTime);
constexpr ValueRule kExact = form(ValueForm::ExactNumber);
constexpr ValueRule kUnsupported = form(ValueForm::Unsupported);

// text and ntext cannot be typed into the record editor (class 0) but are read
// from a file whole, as texts.
// clang-format off
const TypeEntry kTypes[] = {
    {AdoType::SmallInt, "smallint", "整数型-smallint-(-32,768～32,767)", 3, 7, SizeFrom::Precision, 0, ScaleFrom::Zero, whole(-32768, 32767)},
    {AdoType::Integer, "int", "長整数型-int-(-2,147,483,648～2,147,483,647)", 3, 14, SizeFrom::Precision, 0, ScaleFrom::Zero, whole(INT32_MIN, INT32_MAX)},
    {AdoType::Single, "real", "単精度浮動小数点型-real-(-3.40E+38～3.40E+38)", 3, 20, SizeFrom::Fixed, 24, ScaleFrom::Zero, floating(FLT_MAX)},
    {AdoType::Double, "float", "倍精度浮動小数点型-float-(-1.79E+308～1.79E+308)", 3, 20, SizeFrom::Fixed, 53, ScaleFrom::Zero, floating(DBL_MAX)},
    {AdoType::Currency, "money", "通貨型-money-(-922,337,203,685,477.5808～+922,337,203,685,477.5807)", 3, 20, SizeFrom::Precision, 0, ScaleFrom::Four, kExact},
    {AdoType::Date, "datetime", "日付型　　F6キーで日時入力補助画面表示", 2, 23, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kDateTime},
    {AdoType::Boolean, "bit", "ビット型-bit-(0 or 1)", 3, 1, SizeFrom::Fixed, 1, ScaleFrom::Zero, form(ValueForm::Bit)},
    {AdoType::Variant, "sql_variant", "Variant型-sql_variant-(未サポート)", 0, 10, SizeFrom::Fixed, 0, ScaleFrom::Zero, kUnsupported},
    {AdoType::TinyInt, "tinyint", "バイト型-tinyint-(0～255)", 3, 3, SizeFrom::Precision, 0, ScaleFrom::Zero, whole(0, 255)},
    {AdoType::UnsignedTinyInt, "tinyint", "バイト型-tinyint-(0～255)", 3, 3, SizeFrom::Precision, 0, ScaleFrom::Zero, whole(0, 255)},
    {AdoType::BigInt, "bigint", "符号付き整数 -bigint-(-9,223,372,036,854,775,808～+9,223,372,036,854,775,807)", 3, 25, SizeFrom::Precision, 0, ScaleFrom::Zero, whole(INT64_MIN, INT64_MAX)},
    {AdoType::Guid, "uniqueidentifier", "uniqueidentifier型-uniqueidentifier-(16Byte)", 3, 40, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, form(ValueForm::Guid)},
    {AdoType::Binary, "binary", "バイナリ型-binary-(未サポート)", 0, 10, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kUnsupported},
    {AdoType::Char, "char", "文字列型-char-", 1, -1, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kText},
    {AdoType::WChar, "nchar", "文字列型-nchar-", 1, -1, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kText},
    {AdoType::Numeric, "decimal", "十進型-decimal-(-10^28-1～10^28-1)", 3, 39, SizeFrom::Precision, 0, ScaleFrom::NumericScale, kExact},
    {AdoType::DBDate, "datetime", "日付型(yyyymmdd)　　F6キーで日時入力補助画面表示", 2, 10, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kDateTime},
    {AdoType::DBTime, "datetime", "時刻型(hhmmss)　　F6キーで日時入力補助画面表示", 2, 12, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kDateTime},
    {AdoType::DBTimeStamp, "datetime", "日付時刻型(yyyymmddhhmmss)　　F6キーで日時入力補助画面表示", 2, 23, SizeFrom::Fixed, 8, ScaleFrom::Zero, kDateTime},
    {AdoType::VarChar, "varchar", "文字列型-varchar-", 1, -1, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kText},
    {AdoType::LongVarChar, "text", "メモ型-text-(未サポート)", 0, 10, SizeFrom::Fixed, 16, ScaleFrom::Zero, kText},
    {AdoType::VarWChar, "nvarchar", "文字列型-nvarchar-", 1, -1, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kText},
    {AdoType::LongVarWChar, "ntext", "メモ型-ntext-(未サポート)", 0, 10, SizeFrom::Fixed, 16, ScaleFrom::Zero, kText},
    {AdoType::VarBinary, "varbinary", "バイナリ型-varbinary-(未サポート)", 0, 10, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kUnsupported},
    {AdoType::LongVarBinary, "image", "イメージ型-image-(未サポート)", 0, 10, SizeFrom::Fixed, 16, ScaleFrom::Zero, kUnsupported},
};
// clang-format on

const TypeEntry kOther{0, "?????", "(未サポート)", 0, 10, SizeFrom::DefinedSize, 0, ScaleFrom::Zero, kUnsupported};

const TypeEntry& entryOf(int intAdoType) {
    for (const TypeEntry& entry : kTypes)
        if (entry.code == intAdoType) return entry;
    return kOther;
}

// Only the char, nchar, varchar and nvarchar rows carry width -1, so text and ntext, with a fixed
// width of 10, do not count here.
bool isTextType(const TypeEntry& entry) { return entry.inputWidth < 0; }

// nchar and nvarchar sizes count characters, and the editor counts them so.
bool isUnicodeText(const TypeEntry& entry) { return entry.code == AdoType::WChar || entry.code == AdoType::VarWChar; }

}  // namespace

QString F_GetTypeName(int intAdoType) { return QString::fromUtf8(entryOf(intAdoType).name); }

QString F_ColumnTypeName(const typColumn& column) {
    return column.strServerType.isEmpty() ? F_GetTypeName(column.intAdoType) : column.strServerType;
}

QString F_GetTypeDescription(int intAdoType, long lngDefinedSize) {
    const TypeEntry& entry = entryOf(intAdoType);
    QString text = QString::fromUtf8(entry.description);
    // Example: varchar with DefinedSize 50 gives "文字列型-varchar-(50バイト)", while nvarchar 50 ends in
    // "(50文字)".
    if (isTextType(entry))
        text += QLatin1Char('(') + QString::number(lngDefinedSize) +
                (isUnicodeText(entry) ? QStringLiteral("文字)") : QStringLiteral("バイト)"));
    return text;
}

void S_SetColumnType(typColumn& column, int intAdoType, long lngDefinedSize, int intPrecision, int intNumericScale) {
    const TypeEntry& entry = entryOf(intAdoType);
    column.intAdoType = short(intAdoType);
    column.intInputClass = entry.inputClass;
    // A (max) type reports a size no input field can hold.
    column.intInputWidth = isTextType(entry) ? short(qMin(lngDefinedSize, 32767L)) : entry.inputWidth;
    // Example: int takes the field's precision, float is fixed at 53, and varchar takes its
    // defined size.
    switch (entry.sizeFrom) {
        case SizeFrom::Precision:
            column.lngSize = intPrecision;
            break;
        case SizeFrom::DefinedSize:
            column.lngSize = lngDefinedSize;
            break;
        case SizeFrom::Fixed:
            column.lngSize = entry.fixedSize;
            break;
    }
    // Only decimal takes the field's numeric scale; money is always 4 and every other row 0.
    switch (entry.scaleFrom) {
        case ScaleFrom::Zero:
            column.intScale = 0;
            break;
        case ScaleFrom::Four:
            column.intScale = 4;
            break;
        case ScaleFrom::NumericScale:
            column.intScale = short(intNumericScale);
            break;
    }
    // The note begins with strName, so a name not yet set leaves the note starting with the two
    // spaces.
    column.strTypeNote = column.strName + QStringLiteral("　　") + F_GetTypeDescription(intAdoType, lngDefinedSize);
}

// An unknown code yields kOther's rule, Unsupported.
ValueRule F_GetValueRule(int intAdoType) { return entryOf(intAdoType).rule; }
