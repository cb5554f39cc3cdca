/*
 * ImportBatchWriter collects converted rows and sends them through prepared multi-row INSERTs,
 * preparing one statement per row count and reusing it. Add queues a row with its file line and
 * flushes once the batch is full or its text grows too large. Flush sends the queue in one
 * statement; if that statement is refused, it sends the rows again one by one, so every row before
 * the refused one is stored and counted. The refused row stays at the front of the queue and the
 * error is rethrown.
 */
#include "output/modImportBatch.h"

#include "connection/AdoError.h"

namespace {

// SQL Server takes at most 2,100 parameters in a statement and 1,000 rows in
// a VALUES list.
constexpr int kMaxParameters = 2000;
constexpr int kMaxRows = 1000;
// The texts a batch may hold before it is sent, in UTF-16 characters.
constexpr qint64 kMaxQueuedChars = 4 * 1024 * 1024;

qint64 charsOf(const std::vector<QVariant>& values) {
    qint64 chars = 0;
    for (const QVariant& value : values)
        if (value.typeId() == QMetaType::QString) chars += value.toString().size();
    return chars;
}

// With 7 columns and no requested size, a batch holds 2000 / 7 = 285 rows. With one column the
// 2000 is capped at 1000, and no columns gives 1.
int rowsPerBatch(int requested, size_t columns) {
    if (requested > 0) return requested;
    if (columns == 0) return 1;
    return qBound(1, kMaxParameters / int(columns), kMaxRows);
}

}  // namespace

ImportBatchWriter::ImportBatchWriter(std::shared_ptr<OdbcLink> link, QString strTable, std::vector<AdoFieldInfo> fields,
                                     int intRowsPerBatch)
    : m_link(std::move(link)),
      m_table(std::move(strTable)),
      m_fields(std::move(fields)),
      m_rowsPerBatch(rowsPerBatch(intRowsPerBatch, m_fields.size())) {
    m_queued.reserve(size_t(m_rowsPerBatch));
}

AdoPreparedInsert& ImportBatchWriter::statementFor(int intRows) {
    // A final short batch, say 40 rows after batches of 285, prepares its own statement once.
    auto& statement = m_statements[intRows];
    if (!statement) statement = std::make_unique<AdoPreparedInsert>(m_link, m_table, m_fields, intRows);
    return *statement;
}

void ImportBatchWriter::Add(std::vector<QVariant> values, int intLine) {
    m_queuedChars += charsOf(values);
    m_queued.push_back(std::move(values));
    m_lines.push_back(intLine);
    if (int(m_queued.size()) >= m_rowsPerBatch || m_queuedChars >= kMaxQueuedChars) Flush();
}

void ImportBatchWriter::Flush() {
    if (m_queued.empty()) return;
    const int rows = int(m_queued.size());
    if (rows == 1) {
        sendRowByRow();
        return;
    }
    try {
        statementFor(rows).InsertRows(m_queued);
    } catch (const AdoError&) {
        // Nothing of the batch was stored; find the row at fault.
        sendRowByRow();
        return;
    }
    m_stored += rows;
    clearQueue();
}

void ImportBatchWriter::clearQueue() {
    m_queued.clear();
    m_lines.clear();
    m_queuedChars = 0;
}

void ImportBatchWriter::sendRowByRow() {
    AdoPreparedInsert& single = statementFor(1);
    size_t sent = 0;
    try {
        for (; sent < m_queued.size(); ++sent) {
            single.Insert(m_queued[sent]);
            ++m_stored;
        }
    } catch (const AdoError&) {
        // Drop the stored rows so that the queue and m_lines both start at the refused row;
        // m_stored already counts the dropped rows.
        m_queued.erase(m_queued.begin(), m_queued.begin() + qsizetype(sent));
        m_lines.erase(m_lines.begin(), m_lines.begin() + qsizetype(sent));
        throw;
    }
    clearQueue();
}
