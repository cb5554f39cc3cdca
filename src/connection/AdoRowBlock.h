#pragma once
// Column buffers bound to a statement so that one SQLFetch brings a block of
// rows: a query read forward pays one driver call per block, not one per cell.
// Only columns of a known, bounded size can be bound; a result with a long
// value or a sql_variant is read cell by cell instead.
#include "connection/AdoField.h"

#include <sql.h>
#include <QVariant>
#include <memory>
#include <vector>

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

private:
    struct Column {
        AdoCellKind kind;
        int adoType;
        qsizetype width;
        std::vector<char> data;
        std::vector<SQLLEN> indicators;
    };

    AdoRowBlock(const OdbcLink& link, const OdbcHandle& statement) : m_link(link), m_statement(statement) {}

    const OdbcLink& m_link;
    const OdbcHandle& m_statement;
    std::vector<Column> m_columns;
    std::vector<SQLUSMALLINT> m_rowStatus;
    SQLULEN m_fetched = 0;
};
