// Which bytes an import reads as text, and which it refuses before anything is stored.
#include "output/modImportFile.h"

#include "basics/Cp932.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kMark("\xEF\xBB\xBF", 3);

TEST(ImportFile, reads_utf8_with_a_byte_order_mark_and_code_page_932_without_one) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    } const cases[] = {
        {"utf8_with_mark", kMark + QStringLiteral("番号,名前\r\n1,한국어 ①\r\n").toUtf8(),
         QStringLiteral("番号,名前\r\n1,한국어 ①\r\n")},
        {"cp932", toCp932(QStringLiteral("番号,名前\r\n1,東京ｶﾅ①\r\n")), QStringLiteral("番号,名前\r\n1,東京ｶﾅ①\r\n")},
        {"ascii", QByteArray("1,a\n"), QStringLiteral("1,a\n")},
        {"mark_only", kMark, QString()},
    };
    for (const Case& c : cases) {
        const ImportFileText read = F_DecodeImportBytes(c.bytes);
        EXPECT_EQ(read.strError, QString()) << c.name;
        EXPECT_EQ(read.text, c.text) << c.name;
    }
}

TEST(ImportFile, refuses_bytes_that_are_not_code_page_932_naming_the_line) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString start;  // the refusal begins with the line
        bool utf8Hint;
    } const cases[] = {
        {"utf8_without_mark", QStringLiteral("h\r\n1,a\r\n2,한국어\r\n").toUtf8(), QStringLiteral("3行目に"), true},
        {"lone_lead_byte_at_end", toCp932(QStringLiteral("a\r\nb\r\n")) + QByteArray("\x82", 1),
         QStringLiteral("3行目に"), false},
        {"bad_trail_byte", QByteArray("x\n\x82\x20y\n", 6), QStringLiteral("2行目に"), false},
        {"undefined_single_byte", QByteArray("\xFD\r\n", 3), QStringLiteral("1行目に"), false},
        {"unassigned_double_byte", QByteArray("ok\r\n\x85\x40\r\n", 6), QStringLiteral("2行目に"), false},
        {"broken_utf8_after_the_mark", kMark + QByteArray("a\r\n\xE3\x81\r\n"), QStringLiteral("2行目にUTF-8"), false},
    };
    for (const Case& c : cases) {
        const ImportFileText read = F_DecodeImportBytes(c.bytes);
        EXPECT_TRUE(read.strError.startsWith(c.start)) << c.name << ": " << read.strError.toStdString();
        EXPECT_EQ(read.strError.contains(QStringLiteral("BOM付き")), c.utf8Hint) << c.name;
        EXPECT_TRUE(read.text.isEmpty()) << c.name;
    }
}

TEST(ImportFile, a_missing_file_is_named) {
    const ImportFileText read = F_ReadImportFile(QStringLiteral("/nonexistent/x.csv"));
    EXPECT_EQ(read.strError, QStringLiteral("/nonexistent/x.csvが見つかりません"));
}

}  // namespace
