/*
 * Runs one query on an ODBC statement and reads its result forward. OpenOn starts the query,
 * describes its columns and sizes the current-row buffer, and binds a row block when there are
 * columns. Next copies each row out of that block and fetches a new block when the current one
 * runs out; with no block it reads each cell separately. Close drops the block, the statement and
 * then the link.
 */
#include "connection/AdoRowReader.h"

#include "connection/AdoCellCodec.h"
#include "connection/AdoQueryStart.h"
#include "connection/AdoRowBlock.h"
#include "connection/OdbcLink.h"

AdoRowReader::AdoRowReader() = default;
AdoRowReader::~AdoRowReader() { Close(); }

void AdoRowReader::Open(const QString& sql, const QString& connectString) {
    OpenOn(sql, OdbcLink::open(connectString));
}

void AdoRowReader::OpenOn(const QString& sql, std::shared_ptr<OdbcLink> link) {
    // Closing first drops any earlier statement before the new link replaces the old one.
    Close();
    m_link = std::move(link);
    try {
        m_statement = std::make_unique<OdbcHandle>(m_link->newStatement());
        const int columns = F_StartQuery(*m_link, *m_statement, sql);
        m_fields = F_DescribeColumns(*m_link, *m_statement, columns);
        m_row.assign(size_t(columns), QVariant());
        if (columns > 0) m_block = AdoRowBlock::bind(*m_link, *m_statement, m_fields);
    } catch (...) {
        // Any failure leaves nothing half open, so IsOpen is false once the error is rethrown.
        Close();
        throw;
    }
}

void AdoRowReader::Close() {
    m_block.reset();
    m_blockRows = m_blockRow = 0;
    m_statement.reset();  // the statement goes before its connection
    m_link.reset();
    m_fields.clear();
    m_row.clear();
}

bool AdoRowReader::Next() {
    if (!m_statement || m_fields.empty()) return false;
    if (!m_block) return nextCellByCell();
    // Both counters are 0 after opening, so the first call fetches. If fetch returns 3, rows 0, 1
    // and 2 are read, and the fourth call fetches again.
    if (++m_blockRow >= m_blockRows) {
        m_blockRows = m_block->fetch();
        m_blockRow = 0;
        if (m_blockRows == 0) return false;
    }
    for (int c = 0; c < FieldCount(); ++c) m_row[size_t(c)] = m_block->value(m_blockRow, c);
    return true;
}

bool AdoRowReader::nextCellByCell() {
    const SQLRETURN rc = SQLFetch(m_statement->get());
    if (rc == SQL_NO_DATA) return false;
    // fail always throws, so a failed fetch never reaches the cell loop.
    if (!SQL_SUCCEEDED(rc)) m_link->fail(*m_statement);
    QByteArray cell;
    for (int c = 0; c < FieldCount(); ++c) {
        const AdoFieldInfo& f = m_fields[size_t(c)];
        // A cell that fetchCell does not fill is stored as an invalid QVariant, the reader's NULL.
        if (fetchCell(*m_link, *m_statement, c, f.type.kind, cell))
            m_row[size_t(c)] = decodeCell(f.type.kind, f.type.type, cell.constData(), cell.size());
        else
            m_row[size_t(c)] = QVariant();
    }
    return true;
}
