#pragma once
// Typed value rules of the record editor: what a field accepts, when a value
// is refused, how a stored value is shown and how a field becomes a literal.
// Input classes: 0 unsupported, 1 text, 2 date-time, 3 numeric.
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <span>
#include <utility>

namespace InputClass {
inline constexpr int Unsupported = 0, Text = 1, DateTime = 2, Numeric = 3;
}

// A date-time as the field text names it; a missing part is the zero date
// (1899/12/30) or midnight.
struct FieldDateTime {
    QDate date;
    QTime time;
    bool hasDate = false;
    bool hasTime = false;
};

// Reads y/m/d (or y-m-d, or m/d of this year), h:mm[:ss[.fff]], or both;
// and the digits-only forms yyyymmdd, yyyymmddhhmm[ss[.fff]], hhmmss[.fff].
std::optional<FieldDateTime> F_ParseDateTime(const QString& strText);
// The general date form: yyyy/MM/dd H:mm:ss, the time left out at midnight,
// the date left out on the zero date.
QString F_GeneralDate(const QDate& date, const QTime& time);
// The same with .zzz after the seconds when the milliseconds are not zero.
QString F_GeneralDateWithMs(const QDate& date, const QTime& time);
// Digits with optional sign, thousands separators, decimal point and exponent.
bool F_IsNumberText(const QString& strText);
// 8-4-4-4-12 hexadecimal digits, optionally in braces.
bool F_IsGuidText(const QString& strText);

// Key filter: true when ch may be typed into a field of this column.
bool F_KeyAllowed(const typColumn& col, char32_t ch);

// Field check when the focus leaves a non-empty field. A refusal with an
// empty message shows no box; its hint then says why, on the status line.
struct FieldCheck {
    bool ok = true;
    QString message;
    QString hint;
};
FieldCheck F_CheckField(const typColumn& col, const QString& strText);
// Form test alone (rule 2 of the field check): classes 0 and 1 always pass.
bool F_FormOK(const typColumn& col, const QString& strText);
// Why a text fails the form test of its column, for the status line.
QString F_FormHint(const typColumn& col);

// One field of the editor. read holds the value as it was read while the
// field still shows it unchanged: statements then take that value, never the
// shown text, which may be rounded.
struct FieldValue {
    FieldValue() = default;
    FieldValue(QString strText, bool blnNull = false, QVariant vntRead = {})
        : text(std::move(strText)), null(blnNull), read(std::move(vntRead)) {}
    QString text;
    bool null = false;
    QVariant read;
};

// Execution check over every column; the first failure gives its index and
// its message (empty for a form refusal, whose hint says why).
struct ExecCheck {
    int index = -1;
    QString message;
    QString hint;
    bool ok() const { return index < 0; }
};
ExecCheck F_ExecutionCheck(std::span<const typColumn> cols, std::span<const FieldValue> fields);

// Display form of a loaded value.
FieldValue F_DisplayForm(const typColumn& col, const QVariant& value, bool blnComma);
// Cell text of the search list.
QString F_ListCellText(const typColumn& col, const QVariant& value);

// True for nchar, nvarchar and ntext: their literals are N'...' and their
// lengths count characters.
bool F_IsUnicodeType(int intAdoType);
// SQL literal of a field that is not NULL; "" for class 0.
QString F_SqlLiteral(const typColumn& col, const QString& strText);
// Exact SQL literal of a value as it was read (not NULL); keeps fractions,
// milliseconds and digits that the display form rounds away.
QString F_ValueLiteral(const typColumn& col, const QVariant& value);
// The literal of a field: "NULL", the value as read, or the field text.
QString F_FieldLiteral(const typColumn& col, const FieldValue& field);

// Range warnings of the money type.
inline const QString kMoneyMaxWarning = QStringLiteral("このカラムの最大値は 922,337,203,685,477.5807 です！");
inline const QString kMoneyMinWarning = QStringLiteral("このカラムの最小値は -922,337,203,685,477.5808 です！");
inline const QString kTooLongWarning = QStringLiteral("文字数を越えています。");
