#pragma once
// Column buffers bound to a statement so that one SQLFetch brings a block of
// rows: a query read forward pays one driver call per block, not one per cell.
// Only columns of a known, bounded size can be bound, and only where the
// driver is SQL Server's, whose values never outgrow their declared size; a
// result with a long value or a sql_variant, or another driver, is read cell
// by cell instead.
#include "connection/AdoField.h"

#include <sql.h>
#include <QVariant>
#include <memory>
#include <vector>

class AdoRowStore;
class OdbcLink;
class OdbcHandle;

class AdoRowBlock {
public:
    // Binds every column, or returns null (and binds nothing) when one of
    // them cannot be bound. Throws AdoError when the driver refuses.
    static std::unique_ptr<AdoRowBlock> bind(const OdbcLink& link, const OdbcHandle& statement,
                                             const std::vector<AdoFieldInfo>& fields);

    // Fetches the next block; the number of rows in it, 0 after the last.
    qsizetype fetch();
    // The value of a row of the block; NULL is an invalid QVariant.
    QVariant value(qsizetype row, int column) const;
    // The row's cells appended to a store, as AdoRecordset keeps them.
    void appendRow(qsizetype row, AdoRowStore& store) const;

private:
    struct Column {
        AdoCellKind kind;
        int adoType;
        SQLSMALLINT cType;
        qsizetype width;
        std::unique_ptr<char[]> data;
        std::vector<SQLLEN> indicators;
    };

    // Buffers for `rows` rows, bound in place of the previous ones.
    void bindRows(qsizetype rows);

    // The value's bytes in the bound buffer: the whole width for fixed-size kinds.
    qsizetype valueSize(const Column& column, SQLLEN indicator) const;

    AdoRowBlock(const OdbcLink& link, const OdbcHandle& statement) : m_link(link), m_statement(statement) {}

    const OdbcLink& m_link;
    const OdbcHandle& m_statement;
    std::vector<Column> m_columns;
    std::vector<SQLUSMALLINT> m_rowStatus;
    qsizetype m_boundRows = 0;
    qsizetype m_maxRows = 0;
    SQLULEN m_fetched = 0;
};
