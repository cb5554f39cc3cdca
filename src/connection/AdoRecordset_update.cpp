// Adding rows: the values become bound parameters of one INSERT, never text
// inside the statement.
#include "connection/AdoRecordset.h"

#include "basics/modIdentifiers.h"

#include "connection/AdoCellCodec.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <QDateTime>
#include <QStringList>

namespace {

// One bound parameter. data owns the bytes the driver reads at execute, so every Parameter must
// stay alive and unmoved from binding through SQLExecDirectW. insertPending binds only after the
// vector is complete, so the vector no longer reallocates.
struct Parameter {
    QByteArray data;
    SQLLEN indicator = 0;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
};

// The raw bytes of a fixed-size value, used for the numeric and timestamp C types.
template <typename T>
QByteArray bytesOf(const T& value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

Parameter parameterFor(const QVariant& value, const AdoFieldInfo& field) {
    Parameter p;
    if (!value.isValid() || value.isNull()) {
        p.cType = SQL_C_CHAR;
        p.sqlType = SQLSMALLINT(field.sqlType == 0 ? SQL_VARCHAR : field.sqlType);
        p.size = SQLULEN(qBound(qint64(1), field.columnSize, qint64(8000)));
        p.indicator = SQL_NULL_DATA;
        p.data = QByteArray(1, '\0');
        return p;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
            p.cType = SQL_C_BIT;
            p.sqlType = SQL_BIT;
            p.data = QByteArray(1, char(value.toBool() ? 1 : 0));
            p.indicator = 1;
            return p;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            p.cType = SQL_C_SBIGINT;
            p.sqlType = SQL_BIGINT;
            p.size = 19;
            p.data = bytesOf(qint64(value.toLongLong()));
            p.indicator = sizeof(qint64);
            return p;
        case QMetaType::Double:
        case QMetaType::Float:
            p.cType = SQL_C_DOUBLE;
            p.sqlType = SQL_DOUBLE;
            p.size = 15;
            p.data = bytesOf(value.toDouble());
            p.indicator = sizeof(double);
            return p;
        // A QDate converts to a QDateTime at the start of its day. fraction is in nanoseconds, so
        // 250 ms gives 250000000. Size 23 with 3 digits fits "yyyy-mm-dd hh:mm:ss.fff".
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QDateTime dt = value.toDateTime();
            SQL_TIMESTAMP_STRUCT ts{};
            ts.year = SQLSMALLINT(dt.date().year());
            ts.month = SQLUSMALLINT(dt.date().month());
            ts.day = SQLUSMALLINT(dt.date().day());
            ts.hour = SQLUSMALLINT(dt.time().hour());
            ts.minute = SQLUSMALLINT(dt.time().minute());
            ts.second = SQLUSMALLINT(dt.time().second());
            ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
            p.cType = SQL_C_TYPE_TIMESTAMP;
            p.sqlType = SQL_TYPE_TIMESTAMP;
            p.size = 23;
            p.digits = 3;
            p.data = bytesOf(ts);
            p.indicator = sizeof ts;
            return p;
        }
        // Over 8000 bytes becomes the long binary type. An empty array still declares size 1.
        case QMetaType::QByteArray:
            p.cType = SQL_C_BINARY;
            p.data = value.toByteArray();
            p.sqlType = p.data.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
            p.size = SQLULEN(qMax<qsizetype>(1, p.data.size()));
            p.indicator = SQLLEN(p.data.size());
            return p;
        // Text goes as UTF-16 with its size in characters and its indicator in bytes, excluding
        // the two zero bytes appended as a terminator. For example, "abc" gives size 3, indicator
        // 6, and 8 bytes of data. Over 4000 characters it becomes the long type.
        default: {
            const QString text = value.toString();
            p.cType = SQL_C_WCHAR;
            p.sqlType = text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            p.size = SQLULEN(qMax<qsizetype>(1, text.size()));
            p.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            p.indicator = SQLLEN(p.data.size());
            p.data.append(2, '\0');
            return p;
        }
    }
}

}  // namespace

// Every slot starts unset. Unset fields are left out of the INSERT, so the table's defaults apply
// to them.
void AdoRecordset::AddNew() {
    requireOpen();
    m_adding = true;
    m_pending.assign(m_fields.size(), std::nullopt);
}

// The index is checked before the adding state. An invalid QVariant is stored as set, so its
// column is inserted as NULL rather than left to its default.
void AdoRecordset::SetValue(int index, const QVariant& value) {
    requireOpen();
    if (index < 0 || index >= FieldCount())
        throw AdoError(
            AdoErrorNumber::ItemNotFound,
            QStringLiteral("要求された名前、または序数に対応する項目がコレクションで見つかりません。(%1)").arg(index));
    if (!m_adding) throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("新しいレコードの追加中ではありません。"));
    m_pending[size_t(index)] = value;
}

// Does not require the recordset to be open, so it can always end an add.
void AdoRecordset::CancelUpdate() {
    m_adding = false;
    m_pending.clear();
}

// Without AddNew this does nothing. Either way adding ends afterwards, and on failure the pending
// row is dropped before the error is rethrown.
void AdoRecordset::Update() {
    requireOpen();
    if (!m_adding) return;
    try {
        insertPending();
    } catch (...) {
        CancelUpdate();
        throw;
    }
    CancelUpdate();
}

// Only set slots become columns, each name passed through F_AddBracket with one ? mark each. For
// example, with fields id, name and note and only name set, the statement has one column and one
// ?, and parameter 1 is bound to name's value. With no slot set, DEFAULT VALUES is used.
void AdoRecordset::insertPending() {
    const QString table = tableOfQuery(m_sql);
    if (table.isEmpty())
        throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("追加先のテーブルを特定できません。"));
    QStringList names;
    QStringList marks;
    std::vector<Parameter> parameters;
    std::vector<int> columns;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (!m_pending[i]) continue;
        names << F_AddBracket(m_fields[i].name);
        marks << QStringLiteral("?");
        parameters.push_back(parameterFor(*m_pending[i], m_fields[i]));
        columns.push_back(int(i));
    }
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    // Parameter numbers start at 1 and follow the order of the set fields, matching the ? marks.
    OdbcHandle statement = m_link->newStatement();
    for (size_t k = 0; k < parameters.size(); ++k) {
        Parameter& p = parameters[k];
        const SQLRETURN rc = SQLBindParameter(statement.get(), SQLUSMALLINT(k + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                                              p.size, p.digits, p.data.data(), SQLLEN(p.data.size()), &p.indicator);
        if (!SQL_SUCCEEDED(rc)) m_link->fail(statement);
    }
    // SQL_NO_DATA is accepted, as it is in F_StartQuery.
    SQLRETURN rc = SQLExecDirectW(statement.get(), const_cast<SQLWCHAR*>(sqlText(sql)), SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) m_link->fail(statement);
    // Triggers may answer with further results; a failure among them counts.
    while ((rc = SQLMoreResults(statement.get())) != SQL_NO_DATA)
        if (!SQL_SUCCEEDED(rc)) m_link->fail(statement);

    // After a successful insert, the row is added to the local store. A set, non-null value is
    // encoded for its field kind. An unset slot, a null, or a value encodeCell gives nothing for
    // is stored as NULL, so a column filled by a table default reads as NULL here. The position
    // moves to the new last row.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const auto& value = m_pending[i];
        std::optional<QByteArray> bytes;
        if (value && value->isValid() && !value->isNull()) bytes = encodeCell(m_fields[i].type.kind, *value);
        if (bytes)
            m_store.appendCell(bytes->constData(), bytes->size());
        else
            m_store.appendNull();
    }
    m_store.endRow();
    m_position = m_store.rows() - 1;
}
