/*
 * Collects one row's cells in a pending buffer. endRow copies the row's bytes into the last block,
 * records where the row starts, and appends the row's cell end offsets to a flat array indexed by
 * row times columns plus column. cell subtracts the previous cell's end from its own.
 */
#include "connection/AdoRowStore.h"

#include <cstring>
#include <stdexcept>

void AdoRowStore::appendCell(const char* data, qsizetype size) {
    // End offsets must stay below kNull, because the top bit is the NULL flag.
    if (m_pending.size() + size >= qsizetype(kNull)) throw std::length_error("row too large");
    m_pending.append(data, size);
    m_pendingEnds.push_back(quint32(m_pending.size()));
}

// A NULL keeps the current end offset so that the next cell can still find where it begins.
void AdoRowStore::appendNull() { m_pendingEnds.push_back(quint32(m_pending.size()) | kNull); }

void AdoRowStore::endRow() {
    while (int(m_pendingEnds.size()) < m_columns) appendNull();
    const qsizetype size = m_pending.size();
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < size) {
        Block block;
        // Blocks grow 16 KiB, 32 KiB, 64 KiB and so on up to 4 MiB. A row larger than that gets a
        // block of its own size.
        const qsizetype grown = m_blocks.empty() ? kFirstBlockSize : qMin(m_blocks.back().capacity * 2, kBlockSize);
        block.capacity = qMax(grown, size);
        block.data = std::make_unique_for_overwrite<char[]>(size_t(block.capacity));
        m_blocks.push_back(std::move(block));
    }
    Block& block = m_blocks.back();
    if (size > 0) std::memcpy(block.data.get() + block.used, m_pending.constData(), size_t(size));
    m_rowStart.push_back({quint32(m_blocks.size() - 1), quint32(block.used)});
    block.used += size;
    m_cellEnd.insert(m_cellEnd.end(), m_pendingEnds.begin(), m_pendingEnds.begin() + m_columns);
    m_pending.clear();
    m_pendingEnds.clear();
}

AdoRowStore::Cell AdoRowStore::cell(qsizetype row, int column) const {
    const size_t index = size_t(row) * size_t(m_columns) + size_t(column);
    const quint32 end = m_cellEnd[index];
    if (end & kNull) return {};
    // With ends 3, 3|kNull and 7, cell 2 spans bytes 3 to 7 of its row.
    const quint32 begin = column == 0 ? 0 : (m_cellEnd[index - 1] & ~kNull);
    const RowStart start = m_rowStart[size_t(row)];
    return {m_blocks[start.block].data.get() + start.offset + begin, qsizetype(end - begin), false};
}
