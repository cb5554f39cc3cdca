/*
 * Holds the 26 column types with their length rules, and moves between a column definition line
 * and the column dialog's values. F_ParseColumnLine reads a line into typColumnInput.
 * F_CheckColumnName, F_CheckColumnSize and F_CheckDefault test the dialog's entries, and
 * F_BuildColumnLine writes the registered line, quoting the default when the type needs it.
 * F_QuoteDefault, F_DefaultText and F_SizeSuffix shape the texts that later go into statements,
 * and F_CheckColumnRow tests a row's texts just before that.
 */
#include "schema/modColumnDef.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"

#include <QRegularExpression>
#include <cmath>

namespace {
// Name, editable length, range, length required, quoted default, scale.
constexpr std::array<typColumnType, kColumnTypeCount> kTypes{{
    {"bit", false, 0, 0, false, false, false},
    {"tinyint", false, 0, 0, false, false, false},
    {"smallint", false, 0, 0, false, false, false},
    {"int", false, 0, 0, false, false, false},
    {"bigint", false, 0, 0, false, false, false},
    {"decimal", true, 1, 38, true, false, true},
    {"numeric", true, 1, 38, true, false, true},
    {"smallmoney", false, 0, 0, false, false, false},
    {"money", false, 0, 0, false, false, false},
    {"real", false, 0, 0, false, false, false},
    // A length of at least 1 is required, so it must be possible to type one.
    {"float", true, 1, 53, true, false, false},
    {"smalldatetime", false, 0, 0, false, true, false},
    {"datetime", false, 0, 0, false, true, false},
    {"char", true, 1, 8000, true, true, false},
    {"varchar", true, 1, 8000, true, true, false},
    {"text", false, 0, 0, false, true, false},
    {"nchar", true, 1, 4000, true, true, false},
    {"nvarchar", true, 1, 4000, true, true, false},
    {"ntext", false, 0, 0, false, true, false},
    {"binary", true, 1, 8000, true, false, false},
    {"varbinary", true, 1, 8000, true, false, false},
    {"image", false, 0, 0, false, false, false},
    {"sql_variant", false, 0, 0, false, false, false},
    {"sysname", false, 0, 0, false, false, false},
    {"timestamp", false, 0, 0, false, false, false},
    {"uniqueidentifier", false, 0, 0, false, false, false},
}};

const QChar kApos = QLatin1Char('\'');

// Float is recognised by its name, not its position in the table.
bool isFloat(int intType) { return QLatin1String(kTypes[intType].name) == QLatin1String("float"); }

// Text that is not a number gives 0. Numbers are rounded, so "12.5" gives 13, and a value above
// 2147483647 is held at 2147483647.
long wholeNumber(const QString& strText) {
    const NumberOrText value = clsString().F_StrToNumber(strText);
    if (!value.isNumber()) return 0;
    const double number = std::round(*value.number);
    if (number > 2147483647.0) return 2147483647L;
    if (number < -2147483648.0) return -2147483647L;
    return static_cast<long>(number);
}

// True when every apostrophe of strBody belongs to a doubled pair.
bool pairedApostrophes(const QString& strBody) {
    // "a''b" passes, while "a'b" and "a'''" fail because a lone apostrophe has no partner.
    for (qsizetype i = 0; i < strBody.size(); ++i) {
        if (strBody[i] != kApos) continue;
        if (i + 1 >= strBody.size() || strBody[i + 1] != kApos) return false;
        ++i;
    }
    return true;
}
}  // namespace

const std::array<typColumnType, kColumnTypeCount>& F_ColumnTypes() { return kTypes; }

// The comparison is made in lower case, so "INT" gives index 3.
int F_ColumnTypeIndex(const QString& strType) {
    const QString lower = strType.toLower();
    for (int i = 0; i < kColumnTypeCount; ++i)
        if (lower == QLatin1String(kTypes[i].name)) return i;
    return -1;
}

QStringList F_SplitColumnLine(const QString& strLine) {
    QStringList fields = strLine.split(QLatin1Char('\t'));
    for (QString& field : fields) field = trimSpaces(field);
    return fields;
}

QString F_JoinColumnLine(const QStringList& fields) { return fields.join(QLatin1Char('\t')); }

typColumnInput F_ParseColumnLine(const QString& strAttr) {
    typColumnInput input;
    // An empty line gives the defaults: bit, no length, no marks.
    if (strAttr.isEmpty()) return input;
    const QStringList fields = F_SplitColumnLine(strAttr);
    input.strName = fields.value(0);
    const int type = F_ColumnTypeIndex(fields.value(1));
    // An unknown type name leaves index 0.
    if (type >= 0) input.intType = type;
    const QString size = fields.value(2);
    // Only decimal and numeric split at the comma, so "10,2" gives length 10 and scale 2.
    if (kTypes[input.intType].blnScale && size.contains(QLatin1Char(','))) {
        const qsizetype comma = size.indexOf(QLatin1Char(','));
        input.lngLength = wholeNumber(size.left(comma));
        input.lngScale = wholeNumber(size.mid(comma + 1));
    } else {
        input.lngLength = wholeNumber(size);
    }
    // A float without a size is float(53) on the server; a size of 0 is no size.
    if (input.lngLength <= 0 && isFloat(input.intType)) input.lngLength = F_DefaultLength(input.intType);
    // The fields are already trimmed by F_SplitColumnLine. The NOT NULL mark is compared in upper
    // case, the UNIQUE mark exactly.
    input.blnNotNull = fields.size() >= 4 && fields[3].toUpper() == kMarkNotNull;
    if (fields.size() >= 5) input.strDefault = fields[4];
    input.blnUnique = fields.size() >= 6 && fields[5] == kMarkUnique;
    return input;
}

MaybeFailure F_CheckColumnName(const QString& strName) {
    // A name of spaces only is refused as empty.
    if (trimSpaces(strName).isEmpty()) return Failure{0, QStringLiteral("カラム名を正しく入力して下さい！")};
    // The length counts CP932 bytes: 64 double-byte characters make 128 bytes and pass, while 65
    // make 130 and are refused.
    if (cp932ByteLength(strName) > kMaxNameBytes)
        return Failure{0, QStringLiteral("カラム名が長すぎます！(最大") + QString::number(kMaxNameBytes) +
                              QStringLiteral("文字)")};
    return std::nullopt;
}

MaybeFailure F_CheckColumnSize(int intType, const QString& strLength, const QString& strScale, long& lngLength,
                               long& lngScale) {
    QString length = strLength;
    // Commas are dropped first, so "1,000" reads as 1000.
    length.remove(QLatin1Char(','));
    lngLength = wholeNumber(length);
    lngScale = wholeNumber(strScale);
    // A required length that is 0 or unreadable is refused.
    if (kTypes[intType].blnRequired && lngLength <= 0)
        return Failure{0, QStringLiteral("長さを正しく入力して下さい！")};
    // The check covers every type, so a scale of 6 over a length of 5 is refused.
    if (lngScale > lngLength)
        return Failure{0, QStringLiteral("桁は精度と同じ、もしくはそれより小さい値にして下さい！")};
    return std::nullopt;
}

QString F_QuoteDefault(const QString& strDefault) {
    if (strDefault.isEmpty()) return strDefault;
    QString body = strDefault;
    // One outer apostrophe is removed at each end. If the apostrophes inside are all paired, they
    // stay; otherwise every one is doubled. So "'it''s'" stays 'it''s', "it's" becomes 'it''s' and
    // "'abc" becomes 'abc'.
    if (body.startsWith(kApos)) body.remove(0, 1);
    if (body.endsWith(kApos)) body.chop(1);
    if (!pairedApostrophes(body)) body.replace(kApos, QStringLiteral("''"));
    return kApos + body + kApos;
}

QString F_DefaultText(const QString& strType, const QString& strDefault) {
    static const QStringList unicodeTypes{QStringLiteral("nchar"), QStringLiteral("nvarchar"), QStringLiteral("ntext")};
    // Only a default that starts with an apostrophe on nchar, nvarchar or ntext gets the N, so
    // 'abc' becomes N'abc' while (N'x') stays as it is.
    if (!unicodeTypes.contains(trimSpaces(strType).toLower()) || !strDefault.startsWith(kApos)) return strDefault;
    return QLatin1Char('N') + strDefault;
}

// Walks the text once, skipping literals and counting parenthesis depth.
bool F_IsSingleExpression(const QString& strText) {
    int depth = 0;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar ch = strText[i];
        if (ch == kApos) {
            // Skip the literal, doubled apostrophes included.
            ++i;
            for (;; ++i) {
                // A literal still open at the end of the text fails.
                if (i >= strText.size()) return false;
                if (strText[i] != kApos) continue;
                // A doubled apostrophe stays inside the literal instead of closing it.
                if (i + 1 < strText.size() && strText[i + 1] == kApos) {
                    ++i;
                    continue;
                }
                break;
            }
            continue;
        }
        const QChar next = i + 1 < strText.size() ? strText[i + 1] : QChar();
        if (ch == QLatin1Char(';')) return false;
        if (ch == QLatin1Char('-') && next == QLatin1Char('-')) return false;
        if (ch == QLatin1Char('/') && next == QLatin1Char('*')) return false;
        if (ch == QLatin1Char('*') && next == QLatin1Char('/')) return false;
        if (ch == QLatin1Char('(')) ++depth;
        // A ")" before its "(" fails at once, so ")(" is refused even though its depth ends at 0.
        if (ch == QLatin1Char(')') && --depth < 0) return false;
    }
    // An unclosed "(" leaves the depth above 0 and fails.
    return depth == 0;
}

bool F_IsDefaultExpression(const QString& strDefault) {
    static const QRegularExpression niladic(
        QStringLiteral("^(NULL|CURRENT_TIMESTAMP|CURRENT_USER|SESSION_USER|SYSTEM_USER)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression call(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\s*\\(.*\\)$"));
    const QString text = trimSpaces(strDefault);
    // The niladic names must make up the whole trimmed text, in any case.
    if (niladic.match(text).hasMatch()) return true;
    const bool parenthesised = text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'));
    // Both the parenthesised form and the call form must still be one expression, so "(getdate())"
    // passes while "f(1); x()" is refused.
    return (parenthesised || call.match(text).hasMatch()) && F_IsSingleExpression(text);
}

MaybeFailure F_CheckDefault(int intType, const QString& strDefault) {
    // For a quoted type, a plain text default passes unchecked because F_BuildColumnLine will
    // quote it. Expressions, and defaults of unquoted types, must be one expression.
    if (kTypes[intType].blnQuoted && !F_IsDefaultExpression(strDefault)) return std::nullopt;
    if (F_IsSingleExpression(strDefault)) return std::nullopt;
    return Failure{0, kBadDefaultMessage};
}

long F_DefaultLength(int intType) {
    // An index outside the table gives 0.
    if (intType < 0 || intType >= kColumnTypeCount) return 0;
    // For example, decimal starts at 1 and int at 0.
    return isFloat(intType) ? 53 : kTypes[intType].intMin;
}

QString F_SizeSuffix(const QString& strType, const QString& strSize) {
    const QString size = trimSpaces(strSize);
    // Both "" and "0" give no suffix.
    if (size.isEmpty() || size == QStringLiteral("0")) return QString();
    const int type = F_ColumnTypeIndex(trimSpaces(strType));
    // A type name that is not listed still gets the suffix; only listed fixed-size types drop it,
    // so "int" with "4" gives "" and "varchar" with "50" gives "(50)".
    if (type >= 0 && !kTypes[type].blnLength) return QString();
    return QLatin1Char('(') + size + QLatin1Char(')');
}

QString F_BuildColumnLine(const QString& strName, int intType, long lngLength, long lngScale, bool blnNotNull,
                          const QString& strDefault, bool blnUnique) {
    const typColumnType& type = kTypes[intType];
    QString size = QString::number(lngLength);
    // Decimal and numeric always carry a scale, so a scale of 0 gives "10,0".
    if (type.blnScale) size += QLatin1Char(',') + QString::number(lngScale);
    // A plain default of a quoted type is quoted, so abc becomes 'abc', while getdate() is kept as
    // typed.
    const QString defaultText =
        type.blnQuoted && !F_IsDefaultExpression(strDefault) ? F_QuoteDefault(strDefault) : strDefault;
    return F_JoinColumnLine({trimSpaces(strName), QLatin1String(type.name), size, blnNotNull ? kMarkNotNull : QString(),
                             defaultText, blnUnique ? kMarkUnique : QString()});
}

MaybeFailure F_CheckColumnRow(const QStringList& fields) {
    static const QRegularExpression typeName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression size(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
    const QString name = fields.value(0);
    // Only the ends of the fields are trimmed, so "10, 2" fails the size pattern, and so does an
    // empty size.
    if (!typeName.match(trimSpaces(fields.value(1))).hasMatch() || !size.match(trimSpaces(fields.value(2))).hasMatch())
        return Failure{
            0, QStringLiteral("カラム「") + name + QStringLiteral("」のデータ型またはサイズが正しくありません！")};
    // The default is field 4; an empty default passes, having depth 0.
    if (!F_IsSingleExpression(fields.value(4)))
        return Failure{0, QStringLiteral("カラム「") + name + QStringLiteral("」のDEFAULTが正しくありません！")};
    return std::nullopt;
}
