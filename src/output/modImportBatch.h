#pragma once
// Import rows sent a batch at a time, each batch one multi-row INSERT, so a
// file costs a round trip per batch rather than per row. A batch the server
// refuses is undone whole by the server (one statement); its rows are then
// sent again one by one, so the rows before the faulty one are stored and the
// fault is the one that row alone draws, as a row-by-row import would have it.
// A batch is also sent once its texts reach a limit, so that long texts do
// not pile up a thousand rows deep.
#include "connection/AdoField.h"
#include "connection/AdoPreparedInsert.h"

#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class OdbcLink;

class ImportBatchWriter {
public:
    // intRowsPerBatch 0: as many rows as a statement's parameters allow.
    ImportBatchWriter(std::shared_ptr<OdbcLink> link, QString strTable, std::vector<AdoFieldInfo> fields,
                      int intRowsPerBatch);
    ImportBatchWriter(const ImportBatchWriter&) = delete;
    ImportBatchWriter& operator=(const ImportBatchWriter&) = delete;

    // Queues one row, from file line intLine; sends the batch once it is
    // full. Throws AdoError with stored() rows stored: the row at fault is the
    // next one, and failedLine() its line.
    void Add(std::vector<QVariant> values, int intLine = 0);
    // Sends the queued rows. Throws AdoError as Add does.
    void Flush();
    int stored() const { return m_stored; }
    int failedLine() const { return m_lines.empty() ? 0 : m_lines.front(); }

private:
    AdoPreparedInsert& statementFor(int intRows);
    void sendRowByRow();
    void clearQueue();

    std::shared_ptr<OdbcLink> m_link;
    QString m_table;
    std::vector<AdoFieldInfo> m_fields;
    int m_rowsPerBatch = 1;
    std::vector<std::vector<QVariant>> m_queued;
    std::vector<int> m_lines;  // of the queued rows
    qint64 m_queuedChars = 0;
    std::map<int, std::unique_ptr<AdoPreparedInsert>> m_statements;  // by rows per run
    int m_stored = 0;
};
