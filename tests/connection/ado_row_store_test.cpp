/*
 * Checks that AdoRowStore keeps each cell as bytes with a size and a null flag, row by row, for
 * the column count it was given, and that endRow fills a short row with NULLs.
 */
#include "connection/AdoRowStore.h"

#include <gtest/gtest.h>

namespace {

TEST(AdoRowStore, keeps_null_apart_from_empty_and_rows_apart_from_each_other) {
    AdoRowStore store(3);
    store.appendCell("ab", 2);
    store.appendNull();
    store.appendCell("", 0);
    store.endRow();
    store.appendNull();  // a short row is padded with NULLs
    store.endRow();
    ASSERT_EQ(store.rows(), 2);
    EXPECT_EQ(QByteArray(store.cell(0, 0).data, store.cell(0, 0).size), QByteArray("ab"));
    EXPECT_TRUE(store.cell(0, 1).null);
    EXPECT_FALSE(store.cell(0, 2).null);
    EXPECT_EQ(store.cell(0, 2).size, 0);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(store.cell(1, c).null);
}

TEST(AdoRowStore, rows_larger_than_a_block_and_many_rows_stay_intact) {
    AdoRowStore store(2);
    // 5 << 20 is 5,242,880 bytes for one cell. Row 0 holds that big cell, so row i + 1 holds the
    // number i: row 200000 holds "199999" and row 77 holds "76".
    const QByteArray big(5 << 20, 'x');
    store.appendCell(big.constData(), big.size());
    store.appendCell("tail", 4);
    store.endRow();
    for (int i = 0; i < 200000; ++i) {
        const QByteArray n = QByteArray::number(i);
        store.appendCell(n.constData(), n.size());
        store.appendNull();
        store.endRow();
    }
    EXPECT_EQ(store.cell(0, 0).size, big.size());
    EXPECT_EQ(QByteArray(store.cell(0, 1).data, 4), QByteArray("tail"));
    EXPECT_EQ(QByteArray(store.cell(200000, 0).data, store.cell(200000, 0).size), QByteArray("199999"));
    EXPECT_EQ(QByteArray(store.cell(77, 0).data, store.cell(77, 0).size), QByteArray("76"));
}

}  // namespace
