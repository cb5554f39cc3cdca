/*
 * Prepares one multi-row INSERT for a table and a fixed field list, then runs it again with new
 * values each time. The statement holds m_rows groups of one marker per field. Each parameter has
 * a Binding whose buffer is bound once in the constructor. fill rewrites that buffer in place and
 * rebinds only when a value outgrows the buffer or its declared size. InsertRows fills every
 * parameter, then execute runs the statement and drains any further results.
 */
#include "connection/AdoPreparedInsert.h"

#include "basics/modIdentifiers.h"

#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <QDateTime>
#include <QStringList>
#include <cstring>

namespace {

// Declared size of long text and binary parameters; fill never narrows or widens a binding at this
// size.
constexpr SQLULEN kLongSize = 0x3fffffff;

}  // namespace

// The buffer a parameter is bound to; it only moves when a value outgrows it.
struct AdoPreparedInsert::Binding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
    QByteArray buffer;
    SQLLEN indicator = SQL_NULL_DATA;
};

AdoPreparedInsert::AdoPreparedInsert(std::shared_ptr<OdbcLink> link, const QString& strTable,
                                     std::vector<AdoFieldInfo> fields, int intRows)
    : m_link(std::move(link)),
      m_fields(std::move(fields)),
      m_rows(qMax(1, intRows)),
      m_bindings(m_fields.size() * size_t(m_rows)) {
    QStringList names;
    QStringList marks;
    for (const auto& field : m_fields) {
        names << F_AddBracket(field.name);
        marks << QStringLiteral("?");
    }
    const QString row = u'(' + marks.join(QStringLiteral(", ")) + u')';
    QStringList rows;
    for (int r = 0; r < m_rows; ++r) rows << row;
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(strTable, names.join(QStringLiteral(", ")), rows.join(QStringLiteral(", ")));
    m_statement = std::make_unique<OdbcHandle>(m_link->newStatement());
    const SQLRETURN rc =
        SQLPrepareW(m_statement->get(), const_cast<SQLWCHAR*>(sqlText(m_sql)), SQLINTEGER(m_sql.size()));
    if (!SQL_SUCCEEDED(rc)) m_link->fail(*m_statement);

    // Example: three fields and two rows give six parameters; k = 4 is field 1 of row 1, and it
    // binds as parameter 5.
    for (size_t k = 0; k < m_bindings.size(); ++k) {
        const AdoFieldInfo& field = m_fields[k % m_fields.size()];
        Binding& b = m_bindings[k];
        switch (field.type.kind) {
            case AdoCellKind::DateTime:
                b.cType = SQL_C_TYPE_TIMESTAMP;
                b.sqlType = SQL_TYPE_TIMESTAMP;
                // Timestamps are declared with 23 characters and 3 fractional digits, the
                // millisecond precision that fill writes.
                b.size = 23;
                b.digits = 3;
                b.buffer.resize(sizeof(SQL_TIMESTAMP_STRUCT));
                break;
            case AdoCellKind::Bool:
                b.cType = SQL_C_BIT;
                b.sqlType = SQL_BIT;
                b.buffer.resize(1);
                break;
            case AdoCellKind::Binary:
                b.cType = SQL_C_BINARY;
                b.sqlType = SQL_LONGVARBINARY;
                b.size = kLongSize;
                b.buffer.resize(256);
                break;
            default: {
                // Example: a text column of size 50 declares 50 and gets a 102-byte buffer (two
                // bytes per UTF-16 unit plus two); a number declares 100 with 202 bytes; a long
                // column declares kLongSize but starts with 8002 bytes.
                const bool isLong = (field.type.attributes & AdoAttr::Long) || field.columnSize > 4000;
                b.sqlType = isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                // Numbers travel as text; their declared width only needs to hold every digit.
                const bool isText = field.type.kind == AdoCellKind::Text || field.type.kind == AdoCellKind::Guid;
                b.size = isLong ? kLongSize : SQLULEN(isText ? qBound(qint64(1), field.columnSize, qint64(4000)) : 100);
                b.buffer.resize(qsizetype(qMin<SQLULEN>(b.size, 4000) * 2 + 2));
                break;
            }
        }
        bind(k);
    }
}

AdoPreparedInsert::~AdoPreparedInsert() = default;

void AdoPreparedInsert::bind(size_t index) {
    Binding& b = m_bindings[index];
    const SQLRETURN rc =
        SQLBindParameter(m_statement->get(), SQLUSMALLINT(index + 1), SQL_PARAM_INPUT, b.cType, b.sqlType, b.size,
                         b.digits, b.buffer.data(), SQLLEN(b.buffer.size()), &b.indicator);
    if (!SQL_SUCCEEDED(rc)) m_link->fail(*m_statement);
}

void AdoPreparedInsert::fill(size_t index, const QVariant& value) {
    Binding& b = m_bindings[index];
    if (!value.isValid() || value.isNull()) {
        b.indicator = SQL_NULL_DATA;
        return;
    }
    QByteArray bytes;
    switch (b.cType) {
        case SQL_C_TYPE_TIMESTAMP: {
            const QDateTime dt = value.toDateTime();
            SQL_TIMESTAMP_STRUCT ts{};
            ts.year = SQLSMALLINT(dt.date().year());
            ts.month = SQLUSMALLINT(dt.date().month());
            ts.day = SQLUSMALLINT(dt.date().day());
            ts.hour = SQLUSMALLINT(dt.time().hour());
            ts.minute = SQLUSMALLINT(dt.time().minute());
            ts.second = SQLUSMALLINT(dt.time().second());
            // Milliseconds become nanoseconds: 250 ms is sent as fraction 250000000.
            ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
            bytes = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
            break;
        }
        case SQL_C_BIT:
            bytes = QByteArray(1, char(value.toBool() ? 1 : 0));
            break;
        case SQL_C_BINARY:
            bytes = value.toByteArray();
            break;
        default: {
            // Texts go straight into the buffer: there is one per field of every row.
            const QString text = value.toString();
            const qsizetype size = text.size() * 2;
            bool rebind = false;
            // A text longer than its column is declared at its own length, so the server
            // refuses it as too long instead of the driver cutting it to the column's width.
            if (b.size != kLongSize && SQLULEN(text.size()) > b.size) {
                b.size = text.size() > 4000 ? kLongSize : SQLULEN(text.size());
                if (b.size == kLongSize) b.sqlType = SQL_WLONGVARCHAR;
                rebind = true;
            }
            if (size + 2 > b.buffer.size()) {
                b.buffer.resize(size + 2);
                rebind = true;
            }
            if (rebind) bind(index);
            // No terminator is written; the indicator carries the byte length, twice the count of
            // UTF-16 units.
            std::memcpy(b.buffer.data(), text.utf16(), size_t(size));
            b.indicator = SQLLEN(size);
            return;
        }
    }
    // A buffer must exceed its value by two bytes, so the first timestamp or bit value, whose
    // buffer was sized exactly, also grows its buffer and rebinds once.
    if (bytes.size() + 2 > b.buffer.size()) {
        b.buffer.resize(bytes.size() + 2);
        bind(index);
    }
    std::memcpy(b.buffer.data(), bytes.constData(), size_t(bytes.size()));
    b.indicator = SQLLEN(bytes.size());
}

void AdoPreparedInsert::failAndClose() {
    // The diagnostics are read before the statement is closed for the next row.
    try {
        m_link->fail(*m_statement);
    } catch (...) {
        // SQL_CLOSE discards pending results so the prepared statement can run again; the error
        // thrown by fail is passed on.
        SQLFreeStmt(m_statement->get(), SQL_CLOSE);
        throw;
    }
}

void AdoPreparedInsert::Insert(const std::vector<QVariant>& values) { InsertRows({values}); }

void AdoPreparedInsert::InsertRows(const std::vector<std::vector<QVariant>>& rows) {
    const size_t n = m_fields.size();
    for (size_t r = 0; r < size_t(m_rows); ++r) {
        const std::vector<QVariant> none;
        // A field missing at the end of a row binds as NULL; each parameter's index is the row
        // times the field count plus the field.
        const std::vector<QVariant>& values = r < rows.size() ? rows[r] : none;
        for (size_t k = 0; k < n; ++k) fill(r * n + k, k < values.size() ? values[k] : QVariant());
    }
    execute();
}

void AdoPreparedInsert::execute() {
    SQLRETURN rc = SQLExecute(m_statement->get());
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) failAndClose();
    // Triggers may answer with further results; a failure among them counts.
    while ((rc = SQLMoreResults(m_statement->get())) != SQL_NO_DATA)
        if (!SQL_SUCCEEDED(rc)) failAndClose();
}
