/*
 * Turns the table creation wizard's tab-separated column lines into six-field rows, checks names
 * and rows, and lays the rows out as an aligned CREATE TABLE text with an optional primary key
 * constraint and free extra SQL. Widths are measured in code page 932 bytes, so double-byte names
 * still line up. F_CloneRows reads the shared table model (gColumns up to gintColumnMax), so that
 * model has to be loaded before it is called.
 */
#include "schema/modCreateTBL.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"
#include "catalogue/modTypeTable.h"
#include "schema/modColumnDef.h"

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Only ASCII spaces are removed; a line whose rest is empty would otherwise end in the type's
// padding.
QString rightTrimmed(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}
}  // namespace

bool F_RowFromLine(const QString& strLine, typDicRow& row) {
    const QStringList fields = strLine.split(QLatin1Char('\t'));
    // A line with more or fewer than six fields is refused, and row is then left as it was.
    if (fields.size() != 6) return false;
    // Fields 3 and 5 are the NOT NULL and UNIQUE marks, passed through F_NormalizeMark with
    // different second arguments instead of being trimmed.
    row = {trimSpaces(fields[0]),         trimSpaces(fields[1]), trimSpaces(fields[2]),
           F_NormalizeMark(fields[3], 0), trimSpaces(fields[4]), F_NormalizeMark(fields[5], 1)};
    return true;
}

bool F_HasColumnName(const std::vector<typDicRow>& rows, const QString& strName, int intExcept) {
    const QString name = trimSpaces(strName);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (i != intExcept && trimSpaces(rows[i][0]).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

MaybeFailure F_CheckNameLength(const QString& strName, int intKind) {
    // intKind 1 words the message for a primary key; every other value words it for a table.
    const QString word = intKind == 1 ? QStringLiteral("プライマリーキー名") : QStringLiteral("テーブル名");
    if (trimSpaces(strName).isEmpty()) return Failure{0, word + QStringLiteral("を入力して下さい！")};
    // The length is counted in code page 932 bytes, not characters, so each double-byte character
    // counts twice against kMaxNameBytes.
    if (cp932ByteLength(strName) > kMaxNameBytes)
        return Failure{0, word + QStringLiteral("が長すぎます！(最大128バイト)")};
    return std::nullopt;
}

MaybeFailure F_CheckCreateRows(const std::vector<typDicRow>& rows) {
    for (const typDicRow& row : rows)
        if (MaybeFailure refusal = F_CheckColumnRow(QStringList(row.begin(), row.end()))) return refusal;
    return std::nullopt;
}

QString F_CreateTBLText(const typCreateTBL& table) {
    struct Line {
        QString name, type, rest;
    };
    std::vector<Line> lines;
    int nameWidth = 0;
    int typeWidth = 0;
    // First pass: build each line's three parts and record the widest name and type, so the second
    // pass can pad every line to those widths.
    for (const typDicRow& row : table.rows) {
        Line line;
        line.name = F_AddBracket(trimSpaces(row[0]));
        line.type = trimSpaces(row[1]) + F_SizeSuffix(row[1], row[2]);
        // The rest is built as DEFAULT, then NOT NULL, then UNIQUE, each followed by a space that
        // rightTrimmed removes from the end of the line.
        if (!row[4].isEmpty())
            line.rest += QStringLiteral("DEFAULT ") + F_DefaultText(row[1], row[4]) + QLatin1Char(' ');
        if (row[3] == kMarkNotNull) line.rest += QStringLiteral("NOT NULL ");
        if (row[5] == kMarkUnique) line.rest += QStringLiteral("UNIQUE ");
        nameWidth = std::max(nameWidth, cp932ByteLength(line.name));
        typeWidth = std::max(typeWidth, cp932ByteLength(line.type));
        lines.push_back(line);
    }
    // One extra byte keeps a gap after the widest entry: for a widest name "[CODE]" of 6 bytes,
    // nameWidth becomes 7, leaving one space before its type.
    ++nameWidth;
    ++typeWidth;
    const clsString text;
    QString sql = QStringLiteral("CREATE TABLE ") + F_AddBracket(trimSpaces(table.strTable)) + kCrLf + QLatin1Char('(');
    for (size_t i = 0; i < lines.size(); ++i) {
        sql += kCrLf + QLatin1Char(' ') +
               rightTrimmed(text.F_AddSpace(lines[i].name, nameWidth, false) +
                            text.F_AddSpace(lines[i].type, typeWidth, false) + lines[i].rest);
        // Every column but the last gets a comma; the primary key and the extra SQL bring their
        // own leading comma.
        if (i + 1 < lines.size()) sql += QLatin1Char(',');
    }
    if (table.blnPK) {
        QStringList keys;
        // Key columns are bracketed as given, without the trimming applied to the table and key
        // names.
        for (const QString& column : table.pkColumns) keys << F_AddBracket(column);
        sql += QLatin1Char(',') + kCrLf + QStringLiteral(" CONSTRAINT ") + F_AddBracket(trimSpaces(table.strPKName)) +
               QStringLiteral(" PRIMARY KEY (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString extra = trimSpaces(table.strAddWhere);
    // The extra SQL gets a line end after it, so the closing parenthesis stands on a line of its
    // own.
    if (!extra.isEmpty()) sql += QLatin1Char(',') + kCrLf + extra + kCrLf;
    return sql + QLatin1Char(')');
}

std::vector<typDicRow> F_CloneRows() {
    std::vector<typDicRow> rows;
    // gintColumnMax is the last index, not a count, so the loop is inclusive and -1 yields no
    // rows.
    for (int i = 0; i <= gintColumnMax; ++i) {
        const typColumn& column = gColumns[i];
        const QString type = F_ColumnTypeName(column);
        // "0" is the size for types without one; decimal and numeric get precision and scale such
        // as "10,2", the six character and binary types their length.
        QString size = QStringLiteral("0");
        if (type == QStringLiteral("decimal") || type == QStringLiteral("numeric"))
            size = QString::number(column.lngSize) + QLatin1Char(',') + QString::number(column.intScale);
        else if (QStringList{"char", "varchar", "nchar", "nvarchar", "binary", "varbinary"}.contains(type))
            size = QString::number(column.lngSize);
        // Nullable columns get no mark, the others kMarkNotNull; the UNIQUE field is left empty.
        rows.push_back(
            {column.strName, type, size, column.blnNullable ? QString() : kMarkNotNull, column.strDefault, QString()});
    }
    return rows;
}
