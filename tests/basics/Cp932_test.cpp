#include "basics/Cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, characters_it_cannot_hold_become_question_marks_and_the_rest_keep_their_bytes) {
    struct Case {
        const char* text;
        QByteArray expected;
    } const cases[] = {
        {"A한B", QByteArray("A?B")},
        {"😀", QByteArray("?")},
        {"表€", QByteArray("\x95\x5c?")},
        // FC 4B is a real character of the last row and stays as it is.
        {"黑", QByteArray("\xfc\x4b")},
        {"ｱ①", QByteArray("\xb1\x87\x40")},
    };
    for (const auto& c : cases) EXPECT_EQ(toCp932(QString::fromUtf8(c.text)), c.expected) << c.text;
}

}  // namespace
