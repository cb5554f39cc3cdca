#pragma once
// A query read forward one row at a time, for results too large to keep:
// one statement, rows fetched a block at a time where every column can be
// bound, values decoded as AdoRecordset decodes them. Nothing is kept but
// the current block.
#include "connection/AdoField.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class OdbcLink;
class OdbcHandle;
class AdoRowBlock;

class AdoRowReader {
public:
    AdoRowReader();
    ~AdoRowReader();
    AdoRowReader(const AdoRowReader&) = delete;
    AdoRowReader& operator=(const AdoRowReader&) = delete;

    // Runs the query on a connection of its own; throws AdoError.
    void Open(const QString& sql, const QString& connectString);
    void OpenOn(const QString& sql, std::shared_ptr<OdbcLink> link);
    void Close();
    bool IsOpen() const { return bool(m_statement); }

    int FieldCount() const { return int(m_fields.size()); }
    const AdoFieldInfo& FieldInfo(int index) const { return m_fields.at(size_t(index)); }

    // Moves to the next row; false after the last. Throws AdoError.
    bool Next();
    // Value of the current row; NULL is an invalid QVariant.
    const QVariant& Value(int index) const { return m_row.at(size_t(index)); }

private:
    bool nextCellByCell();

    std::shared_ptr<OdbcLink> m_link;
    std::unique_ptr<OdbcHandle> m_statement;
    std::unique_ptr<AdoRowBlock> m_block;
    qsizetype m_blockRows = 0;
    qsizetype m_blockRow = 0;
    std::vector<AdoFieldInfo> m_fields;
    std::vector<QVariant> m_row;
};
