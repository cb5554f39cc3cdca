#pragma once
// The column definition line: six TAB-separated fields (name, type, size,
// NOT NULL mark, default, UNIQUE mark), the types the column dialog offers
// with their length rules, and the checks made before a line is registered.
#include "basics/modFailure.h"

#include <QString>
#include <QStringList>

#include <array>

struct typColumnType {
    const char* name;
    bool blnLength;  // the length box is editable
    int intMin;      // spin range of the length
    int intMax;
    bool blnRequired;  // a length of at least 1 is required
    bool blnQuoted;    // the default is written as a text literal
    bool blnScale;     // precision and scale (decimal, numeric)
};

inline constexpr int kColumnTypeCount = 26;
const std::array<typColumnType, kColumnTypeCount>& F_ColumnTypes();
// Index of the type named strType (compared in lower case); -1 when unknown.
int F_ColumnTypeIndex(const QString& strType);

inline constexpr int kMaxNameBytes = 128;
inline const QString kMarkNotNull = QStringLiteral("×");
inline const QString kMarkUnique = QStringLiteral("○");

// The fields of a line split at TAB, each trimmed of spaces.
QStringList F_SplitColumnLine(const QString& strLine);
QString F_JoinColumnLine(const QStringList& fields);

// What the column dialog shows for a line it is given.
struct typColumnInput {
    QString strName;
    int intType = 0;  // "bit" unless the line names a listed type
    long lngLength = 0;
    long lngScale = 0;
    bool blnNotNull = false;
    QString strDefault;
    bool blnUnique = false;
};
typColumnInput F_ParseColumnLine(const QString& strAttr);

// Checks 1 and 2 of registering: nothing when the name may go on to the name
// check, else the refusal (number 0, as every check here).
MaybeFailure F_CheckColumnName(const QString& strName);
// Checks 4 and 5 of registering over the texts of the length and scale boxes;
// nothing when they pass, with the numbers read.
MaybeFailure F_CheckColumnSize(int intType, const QString& strLength, const QString& strScale, long& lngLength,
                               long& lngScale);
// The default as written into a statement for a quoted type: always one text
// literal. A complete literal stays as typed; otherwise the apostrophes
// inside are doubled so that the text cannot end the literal early.
QString F_QuoteDefault(const QString& strDefault);
// The default as a statement writes it for a column of type strType: a text
// literal of nchar, nvarchar or ntext becomes N'...', so that no character
// is lost to the database's code page; anything else is left as it is.
QString F_DefaultText(const QString& strType, const QString& strDefault);
// True when an unquoted default is one expression: its literals closed, its
// parentheses balanced, no ";" and no comment outside a literal.
bool F_IsSingleExpression(const QString& strText);
// True when a default is written as an expression even for a type whose
// default is quoted: NULL, CURRENT_TIMESTAMP and the other niladic functions,
// a function call such as getdate(), or a text wholly in parentheses (the
// form the server stores, "(getdate())", "('abc')").
bool F_IsDefaultExpression(const QString& strDefault);
// Nothing when the default may be registered for the type, else the refusal.
MaybeFailure F_CheckDefault(int intType, const QString& strDefault);
inline const QString kBadDefaultMessage = QStringLiteral("DEFAULTを正しく入力して下さい！");

// "(" + size + ")" after a type that takes a size; "" for a size of "0" or
// none, and for a listed type of fixed size (int, money, datetime...), which
// the server refuses with one, whatever the line or the dictionary holds.
QString F_SizeSuffix(const QString& strType, const QString& strSize);

// The length a type starts with: 53 for float (float(1) would be real), else
// the lower end of its range.
long F_DefaultLength(int intType);

// The registered line.
QString F_BuildColumnLine(const QString& strName, int intType, long lngLength, long lngScale, bool blnNotNull,
                          const QString& strDefault, bool blnUnique);

// Checks a listed row (from the dialog, the dictionary or a clone) before its
// texts go into a statement: a plain type name, a size of digits (with one
// comma), a default that is one expression. Nothing or the refusal.
MaybeFailure F_CheckColumnRow(const QStringList& fields);
