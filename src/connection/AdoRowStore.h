#pragma once
// All rows of a record set, kept compactly: the cells of a row lie back to
// back in large blocks, each cell found by a 32-bit end offset whose top bit
// marks NULL. No per-cell heap object, so a million rows stay cheap.
#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

class AdoRowStore {
public:
    explicit AdoRowStore(int columns = 0) : m_columns(columns) {}

    int columns() const { return m_columns; }
    qsizetype rows() const { return qsizetype(m_rowStart.size()); }

    // Building one row: the cells in column order, then endRow().
    void appendCell(const char* data, qsizetype size);
    void appendNull();
    void endRow();

    struct Cell {
        const char* data = nullptr;
        qsizetype size = 0;
        bool null = true;
    };
    Cell cell(qsizetype row, int column) const;

private:
    static constexpr quint32 kNull = 0x80000000u;
    // Blocks start small and double: most catalogue results are a few rows.
    static constexpr qsizetype kFirstBlockSize = 16 << 10;
    static constexpr qsizetype kBlockSize = 4 << 20;
    struct Block {
        std::unique_ptr<char[]> data;
        qsizetype capacity = 0;
        qsizetype used = 0;
    };
    struct RowStart {
        quint32 block;
        quint32 offset;
    };

    int m_columns;
    QByteArray m_pending;
    std::vector<quint32> m_pendingEnds;
    std::vector<Block> m_blocks;
    std::vector<RowStart> m_rowStart;
    std::vector<quint32> m_cellEnd;
};
