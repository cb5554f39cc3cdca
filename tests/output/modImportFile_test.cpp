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
        const Outcome<QString> read = F_DecodeImportBytes(c.bytes);
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.failure().description.toStdString();
        EXPECT_EQ(read.value(), c.text) << c.name;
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
        const Outcome<QString> read = F_DecodeImportBytes(c.bytes);
        ASSERT_FALSE(read.ok()) << c.name;  // no text at all
        const QString refusal = read.failure().description;
        EXPECT_EQ(read.failure().number, 0) << c.name;
        EXPECT_TRUE(refusal.startsWith(c.start)) << c.name << ": " << refusal.toStdString();
        EXPECT_EQ(refusal.contains(QStringLiteral("BOM付き")), c.utf8Hint) << c.name;
    }
}

TEST(ImportFile, the_utf8_options_read_a_file_without_the_mark_as_utf8) {
    const QString text = QStringLiteral("番号,名前\r\n1,한국어 ①\r\n");
    for (const TextEncoding::Kind kind : {TextEncoding::Kind::Utf8, TextEncoding::Kind::Utf8Bom}) {
        const Outcome<QString> read = F_DecodeImportBytes(text.toUtf8(), TextEncoding(kind));
        ASSERT_TRUE(read.ok()) << int(kind);
        EXPECT_EQ(read.value(), text);
        const Outcome<QString> refused =
            F_DecodeImportBytes(toCp932(QStringLiteral("番号\r\n東京\r\n")), TextEncoding(kind));
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.failure().description.startsWith(
            QStringLiteral("1行目にUTF-8として読めない文字があります。インポートは行いません。")))
            << refused.failure().description.toStdString();
    }
}

TEST(ImportFile, a_missing_file_is_named) {
    const Outcome<QString> read = F_ReadImportFile(QStringLiteral("/nonexistent/x.csv"), TextEncoding());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure().number, 0);
    EXPECT_EQ(read.failure().description, QStringLiteral("/nonexistent/x.csvが見つかりません"));
}

}  // namespace
