/*
 * Builds the record editor's SELECT, INSERT, UPDATE and DELETE texts and the row texts and values
 * handed back to the list. F_KeyColumns chooses the columns that identify a row. Each record query
 * and row condition compares those columns, with values taken from the list's cell texts, from the
 * values as read, or from the fields. F_UpdateSQL and F_DeleteSQL append the strCondition they are
 * given as it stands. Lines are separated by CR LF.
 */
#include "data/modMaster_S_Edit.h"

#include "basics/modIdentifiers.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Each further comparison starts a new line, indented under WHERE.
const QString kAnd = QStringLiteral("\r\n   AND ");

QString condition(const QStringList& comparisons) {
    // No comparison gives "", with no WHERE.
    if (comparisons.isEmpty()) return {};
    return QStringLiteral(" WHERE ") + comparisons.join(kAnd);
}

QString recordQuery(const ObjectName& table, const QStringList& comparisons) {
    // With no comparison there is no query at all, which is the "" promised when no column can
    // identify the row.
    if (comparisons.isEmpty()) return {};
    return QStringLiteral("SELECT *") + kCrLf + QStringLiteral("  FROM ") + F_AddOwnerBracket(table) + kCrLf +
           condition(comparisons);
}

// The key columns compared with values as read; strIsNull is the spelling
// of the NULL test, which differs between the record read and the changes.
QStringList valueComparisons(std::span<const typColumn> cols, std::span<const QVariant> values,
                             const QString& strIsNull) {
    QStringList comparisons;
    for (const int i : F_KeyColumns(cols)) {
        // A value list shorter than the columns reads the missing values as invalid, so those
        // columns compare as NULL.
        const QVariant value = size_t(i) < values.size() ? values[size_t(i)] : QVariant();
        const QString name = F_AddBracket(cols[size_t(i)].strName);
        if (!value.isValid() || value.isNull())
            comparisons << name + strIsNull;
        else
            comparisons << name + QStringLiteral(" = ") + F_ValueLiteral(cols[size_t(i)], value);
    }
    return comparisons;
}

}  // namespace

std::vector<int> F_KeyColumns(std::span<const typColumn> cols) {
    std::vector<int> keys;
    bool anyKey = false;
    // This first pass only learns whether any primary key exists. Without one, every supported
    // column becomes a key.
    for (const typColumn& col : cols) anyKey = anyKey || col.blnPrimaryKey;
    for (size_t i = 0; i < cols.size(); ++i) {
        // Unsupported columns are skipped even inside a primary key, so such a key identifies the
        // row by its remaining columns.
        if (cols[i].intInputClass == InputClass::Unsupported) continue;
        if (!anyKey || cols[i].blnPrimaryKey) keys.push_back(int(i));
    }
    return keys;
}

QString F_RecordQueryOfValues(const ObjectName& table, std::span<const typColumn> cols,
                              std::span<const QVariant> values) {
    // The record read spells the test " Is Null", while the change conditions below use " IS
    // NULL".
    return recordQuery(table, valueComparisons(cols, values, QStringLiteral(" Is Null")));
}

QString F_RecordQuery(const ObjectName& table, std::span<const typColumn> cols, const QStringList& cells) {
    QStringList comparisons;
    for (const int i : F_KeyColumns(cols)) {
        // A missing cell reads as an empty text, not as NULL; only the exact text "NULL" becomes
        // an Is Null test.
        const QString cell = cells.value(i);
        const QString name = F_AddBracket(cols[size_t(i)].strName);
        if (cell == QLatin1String("NULL"))
            comparisons << name + QStringLiteral(" Is Null");
        else
            comparisons << name + QStringLiteral(" = ") + F_SqlLiteral(cols[size_t(i)], cell);
    }
    return recordQuery(table, comparisons);
}

QString F_RowConditionOfValues(std::span<const typColumn> cols, std::span<const QVariant> values) {
    return condition(valueComparisons(cols, values, QStringLiteral(" IS NULL")));
}

QString F_RowConditionOfFields(std::span<const typColumn> cols, std::span<const FieldValue> fields) {
    QStringList comparisons;
    for (const int i : F_KeyColumns(cols)) {
        const FieldValue field = size_t(i) < fields.size() ? fields[size_t(i)] : FieldValue{};
        const QString name = F_AddBracket(cols[size_t(i)].strName);
        if (field.null)
            comparisons << name + QStringLiteral(" IS NULL");
        else
            comparisons << name + QStringLiteral(" = ") + F_FieldLiteral(cols[size_t(i)], field);
    }
    return condition(comparisons);
}

QString F_InsertSQL(const ObjectName& table, std::span<const typColumn> cols, std::span<const FieldValue> fields) {
    QStringList values;
    for (size_t i = 0; i < cols.size() && i < fields.size(); ++i) {
        // The statement names no columns, so the values follow the column order, with identity
        // columns skipped.
        if (cols[i].blnIdentity) continue;
        values << F_FieldLiteral(cols[i], fields[i]);
    }
    return QStringLiteral("INSERT INTO ") + F_AddOwnerBracket(table) + QStringLiteral(" VALUES(") +
           values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString F_UpdateSQL(const ObjectName& table, std::span<const typColumn> cols, std::span<const FieldValue> fields,
                    const std::vector<bool>& edited, const QString& strCondition) {
    QStringList sets;
    for (size_t i = 0; i < cols.size() && i < fields.size() && i < edited.size(); ++i) {
        // Only edited columns are set, and a column that is both primary key and identity is never
        // set, even when edited.
        if (!edited[i] || (cols[i].blnPrimaryKey && cols[i].blnIdentity)) continue;
        sets << F_AddBracket(cols[i].strName) + QStringLiteral(" = ") + F_FieldLiteral(cols[i], fields[i]);
    }
    // Nothing to set gives "" rather than an UPDATE with an empty SET.
    if (sets.isEmpty()) return {};
    return QStringLiteral("UPDATE ") + F_AddOwnerBracket(table) + kCrLf + QStringLiteral("   SET ") +
           sets.join(QStringLiteral(",\r\n       ")) + kCrLf + strCondition;
}

QString F_DeleteSQL(const ObjectName& table, const QString& strCondition) {
    return QStringLiteral("DELETE FROM ") + F_AddOwnerBracket(table) + kCrLf + strCondition;
}

QString F_RowText(std::span<const FieldValue> fields) {
    QStringList cells;
    // A non-null field's text is written unchanged.
    for (const FieldValue& field : fields) cells << (field.null ? QStringLiteral("NULL") : field.text);
    return cells.join(QLatin1Char('\t'));
}

QString F_RowText(std::span<const typColumn> cols, std::span<const FieldValue> fields) {
    QStringList cells;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldValue& field = fields[i];
        if (field.null)
            cells << QStringLiteral("NULL");
        else if (field.read.isValid() && i < cols.size())
            cells << F_ListCellText(cols[i], field.read);
        else
            cells << field.text;
    }
    return cells.join(QLatin1Char('\t'));
}

// NULL becomes an invalid QVariant, so the list can tell NULL apart from the text "NULL".
QVariantList F_RowValues(std::span<const FieldValue> fields) {
    QVariantList values;
    for (const FieldValue& field : fields) {
        if (field.null)
            values << QVariant();
        else if (field.read.isValid())
            values << field.read;
        else
            values << QVariant(field.text);
    }
    return values;
}
