/*
 * Runs a query's text on a statement handle set to forward-only and read-only, moves past results
 * that have no columns until one has them, and turns that result's column descriptions into
 * AdoFieldInfo records. F_StartQuery must be called first: F_DescribeColumns reads the result
 * F_StartQuery leaves current, and its count should be the number F_StartQuery returned. Each
 * driver failure is passed to link.fail together with the statement.
 */
#include "connection/AdoQueryStart.h"

#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

// The cursor attributes are set before execution because they only affect the next execute; their
// return codes are not checked. SQL_NO_DATA from the execute is accepted, which is what a
// statement touching no rows returns. In the loop, a result with zero columns (such as the row
// count of an earlier statement in a batch) is skipped with SQLMoreResults. When results run out,
// columns is still 0 and that is returned.
int F_StartQuery(const OdbcLink& link, const OdbcHandle& statement, const QString& sql) {
    SQLSetStmtAttr(statement.get(), SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
    SQLSetStmtAttr(statement.get(), SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
    SQLRETURN rc = SQLExecDirectW(statement.get(), const_cast<SQLWCHAR*>(sqlText(sql)), SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) link.fail(statement);
    SQLSMALLINT columns = 0;
    for (;;) {
        if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columns))) link.fail(statement);
        if (columns > 0) break;
        rc = SQLMoreResults(statement.get());
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) link.fail(statement);
    }
    return columns;
}

// ODBC numbers columns from 1. The name buffer holds 511 characters plus a terminator, so a longer
// reported nameLength is cut to 511. The type-name length is passed one character short, so the
// zeroed last character always remains a terminator. The three SQLColAttributeW calls are
// unchecked, so on failure their defaults stand. Any nullability except SQL_NO_NULLS, including
// unknown, marks the field nullable. A field is updatable unless it is auto-increment, a row
// version, or reported read-only; an unknown answer therefore counts as updatable.
std::vector<AdoFieldInfo> F_DescribeColumns(const OdbcLink& link, const OdbcHandle& statement, int count) {
    std::vector<AdoFieldInfo> fields;
    for (int i = 0; i < count; ++i) {
        const SQLUSMALLINT col = SQLUSMALLINT(i + 1);
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(
                SQLDescribeColW(statement.get(), col, name, 512, &nameLength, &dataType, &size, &digits, &nullable)))
            link.fail(statement);
        SQLWCHAR typeName[128] = {};
        SQLSMALLINT typeNameBytes = 0;
        SQLColAttributeW(statement.get(), col, SQL_DESC_TYPE_NAME, typeName, sizeof typeName - sizeof(SQLWCHAR),
                         &typeNameBytes, nullptr);
        SQLLEN autoUnique = SQL_FALSE;
        SQLColAttributeW(statement.get(), col, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique);
        SQLLEN updatable = SQL_ATTR_READWRITE_UNKNOWN;
        SQLColAttributeW(statement.get(), col, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &updatable);

        AdoFieldInfo info;
        info.name = fromSqlText(name, qMin<qsizetype>(nameLength, 511));
        info.typeName = fromSqlText(typeName);
        info.sqlType = dataType;
        info.columnSize = qint64(size);
        info.type = adoTypeOf(dataType, info.typeName, qint64(size), digits);
        info.autoIncrement =
            autoUnique == SQL_TRUE || info.typeName.contains(QLatin1String("identity"), Qt::CaseInsensitive);
        long attributes = info.type.attributes;
        if (nullable != SQL_NO_NULLS) attributes |= AdoAttr::IsNullable | AdoAttr::MayBeNull;
        if (!info.autoIncrement && !(attributes & AdoAttr::RowVersion) && updatable != SQL_ATTR_READONLY)
            attributes |= AdoAttr::Updatable;
        info.attributes = attributes;
        fields.push_back(std::move(info));
    }
    return fields;
}
