// Floats, milliseconds and Unicode texts as the output files and INSERT
// scripts write them.
#include "catalogue/modTypeTable.h"
#include "connection/AdoTypeMap.h"
#include "output/modOthers_S_Values.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

// Builds a column named C with the given ADO type and size, passing 0 for the other two type
// arguments.
typColumn columnOf(int adoType, long size) {
    typColumn col;
    col.strName = QStringLiteral("C");
    S_SetColumnType(col, adoType, size, 0, 0);
    return col;
}

}  // namespace

TEST(OutputValueTexts, floats_take_the_shortest_text_that_reads_back_and_unicode_texts_are_n_quoted) {
    const typColumn dbl = columnOf(AdoType::Double, 8);
    const typColumn single = columnOf(AdoType::Single, 4);
    const struct {
        const typColumn* col;
        QVariant value;
        QString text;
    } cases[] = {
        {&dbl, QVariant(1.7976931348623157e308), "1.7976931348623157E+308"},
        {&dbl, QVariant(0.1), "0.1"},
        {&dbl, QVariant(1.0 / 3.0), "0.3333333333333333"},
        {&dbl, QVariant(-1e-5), "-1E-05"},
        {&single, QVariant(0.1f), "0.1"},
    };
    // F_OutputText and F_InsertLiteral must agree on each value: the shortest digits that read
    // back, with an exponent written as E, a sign and two digits, as in -1E-05.
    for (const auto& c : cases) {
        EXPECT_EQ(F_OutputText(*c.col, c.value).value_or("<none>"), c.text) << c.text.toStdString();
        EXPECT_EQ(F_InsertLiteral(*c.col, c.value), c.text) << c.text.toStdString();
    }
    const QDateTime at(QDate(2024, 1, 5), QTime(9, 30, 0, 997));
    const typColumn when = columnOf(AdoType::DBTimeStamp, 16);
    // The 997 ms are kept, and the hour is written as 9 without a leading zero.
    EXPECT_EQ(F_InsertLiteral(when, QVariant(at)), "'2024/01/05 9:30:00.997'");
    // Both Unicode column types take the N prefix, even for text outside Japanese.
    EXPECT_EQ(F_InsertLiteral(columnOf(AdoType::VarWChar, 20), QVariant(QStringLiteral("한국어"))),
              QStringLiteral("N'한국어'"));
    EXPECT_EQ(F_InsertLiteral(columnOf(AdoType::WChar, 20), QVariant(QStringLiteral("あ"))), QStringLiteral("N'あ'"));
}
