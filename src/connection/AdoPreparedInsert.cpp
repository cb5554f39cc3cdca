#include "connection/AdoPreparedInsert.h"

#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <QDateTime>
#include <QStringList>

namespace {

enum class BindAs { Text, LongText, DateTime, Bit, Binary };

BindAs bindingOf(const AdoFieldInfo& field) {
    switch (field.type.kind) {
        case AdoCellKind::DateTime:
            return BindAs::DateTime;
        case AdoCellKind::Bool:
            return BindAs::Bit;
        case AdoCellKind::Binary:
            return BindAs::Binary;
        default:
            return (field.type.attributes & AdoAttr::Long) || field.columnSize > 4000 ? BindAs::LongText : BindAs::Text;
    }
}

QString bracket(const QString& name) {
    QString inner = name;
    inner.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return u'[' + inner + u']';
}

// Buffers of one row; they must live until SQLExecute returns.
struct RowBuffer {
    QByteArray data;
    SQLLEN indicator = 0;
};

}  // namespace

AdoPreparedInsert::AdoPreparedInsert(std::shared_ptr<OdbcLink> link, const QString& strTable,
                                     std::vector<AdoFieldInfo> fields)
    : m_link(std::move(link)), m_fields(std::move(fields)) {
    QStringList names;
    QStringList marks;
    for (const auto& field : m_fields) {
        names << bracket(field.name);
        marks << QStringLiteral("?");
    }
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(strTable, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    m_statement = std::make_unique<OdbcHandle>(m_link->newStatement());
    const SQLRETURN rc =
        SQLPrepareW(m_statement->get(), const_cast<SQLWCHAR*>(sqlText(m_sql)), SQLINTEGER(m_sql.size()));
    if (!SQL_SUCCEEDED(rc)) m_link->fail(*m_statement);
}

AdoPreparedInsert::~AdoPreparedInsert() = default;

void AdoPreparedInsert::Insert(const std::vector<QVariant>& values) {
    std::vector<RowBuffer> buffers(m_fields.size());
    for (size_t k = 0; k < m_fields.size(); ++k) {
        const AdoFieldInfo& field = m_fields[k];
        const QVariant value = k < values.size() ? values[k] : QVariant();
        const bool isNull = !value.isValid() || value.isNull();
        RowBuffer& buffer = buffers[k];
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN size = 4000;
        SQLSMALLINT digits = 0;
        switch (bindingOf(field)) {
            case BindAs::DateTime: {
                cType = SQL_C_TYPE_TIMESTAMP;
                sqlType = SQL_TYPE_TIMESTAMP;
                size = 23;
                digits = 3;
                SQL_TIMESTAMP_STRUCT ts{};
                if (!isNull) {
                    const QDateTime dt = value.toDateTime();
                    ts.year = SQLSMALLINT(dt.date().year());
                    ts.month = SQLUSMALLINT(dt.date().month());
                    ts.day = SQLUSMALLINT(dt.date().day());
                    ts.hour = SQLUSMALLINT(dt.time().hour());
                    ts.minute = SQLUSMALLINT(dt.time().minute());
                    ts.second = SQLUSMALLINT(dt.time().second());
                    ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
                }
                buffer.data = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
                buffer.indicator = sizeof ts;
                break;
            }
            case BindAs::Bit:
                cType = SQL_C_BIT;
                sqlType = SQL_BIT;
                size = 1;
                buffer.data = QByteArray(1, char(!isNull && value.toBool() ? 1 : 0));
                buffer.indicator = 1;
                break;
            case BindAs::Binary:
                cType = SQL_C_BINARY;
                sqlType = SQL_LONGVARBINARY;
                size = 0x7fffffff;
                if (!isNull) buffer.data = value.toByteArray();
                buffer.indicator = SQLLEN(buffer.data.size());
                break;
            case BindAs::Text:
            case BindAs::LongText: {
                if (bindingOf(field) == BindAs::LongText) {
                    sqlType = SQL_WLONGVARCHAR;
                    size = 0x3fffffff;
                }
                const QString text = isNull ? QString() : value.toString();
                buffer.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
                buffer.indicator = SQLLEN(buffer.data.size());
                break;
            }
        }
        if (isNull) buffer.indicator = SQL_NULL_DATA;
        buffer.data.append(2, '\0');  // never a null pointer, and text ends
        const SQLRETURN rc =
            SQLBindParameter(m_statement->get(), SQLUSMALLINT(k + 1), SQL_PARAM_INPUT, cType, sqlType, size, digits,
                             buffer.data.data(), SQLLEN(buffer.data.size()), &buffer.indicator);
        if (!SQL_SUCCEEDED(rc)) m_link->fail(*m_statement);
    }
    // The diagnostics are read before the statement is closed for the next row.
    const auto failAndClose = [this] {
        try {
            m_link->fail(*m_statement);
        } catch (...) {
            SQLFreeStmt(m_statement->get(), SQL_CLOSE);
            throw;
        }
    };
    SQLRETURN rc = SQLExecute(m_statement->get());
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) failAndClose();
    // Triggers may answer with further results; a failure among them counts.
    while ((rc = SQLMoreResults(m_statement->get())) != SQL_NO_DATA)
        if (!SQL_SUCCEEDED(rc)) failAndClose();
    SQLFreeStmt(m_statement->get(), SQL_CLOSE);
}
