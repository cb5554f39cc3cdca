// The encodings of the files written for the user and read from the user.
#include "basics/TextEncoding.h"

#include "basics/Cp932.h"
#include "basics/clsText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using Kind = TextEncoding::Kind;
// The three-byte UTF-8 byte order mark. It is the file start expected for Utf8Bom and the prefix
// that makes a file read as UTF-8 whatever the option.
const QByteArray kMark("\xEF\xBB\xBF", 3);
// 한 and 𠮷 (outside the BMP) are not in code page 932.
const QString kText = QStringLiteral("番号,名前\r\n1,東京ｶﾅ한𠮷\r\n");

// Reads a whole file for comparison; a file that can't be opened gives an empty array instead of
// failing here.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Setting texts are the display names in a fixed order and round-trip through F_FromSettingText.
// Command-line words are lower-case, and neither lookup folds case, so UTF-8 is no word and utf-8
// is no setting text.
TEST(TextEncoding, settings_words_and_command_line_words_name_the_three_encodings) {
    EXPECT_EQ(TextEncoding::F_SettingTexts(),
              (QStringList{QStringLiteral("CP932"), QStringLiteral("UTF-8"), QStringLiteral("UTF-8 (BOM)")}));
    for (const Kind kind : {Kind::Cp932, Kind::Utf8, Kind::Utf8Bom})
        EXPECT_EQ(TextEncoding::F_FromSettingText(TextEncoding(kind).F_SettingText()), TextEncoding(kind));
    EXPECT_EQ(TextEncoding::F_FromWord(QStringLiteral("cp932")), TextEncoding(Kind::Cp932));
    EXPECT_EQ(TextEncoding::F_FromWord(QStringLiteral("utf8")), TextEncoding(Kind::Utf8));
    EXPECT_EQ(TextEncoding::F_FromWord(QStringLiteral("utf8-bom")), TextEncoding(Kind::Utf8Bom));
    EXPECT_FALSE(TextEncoding::F_FromWord(QStringLiteral("UTF-8")).has_value());
    EXPECT_FALSE(TextEncoding::F_FromSettingText(QStringLiteral("utf-8")).has_value());
}

TEST(TextEncoding, utf8_writes_every_character_and_code_page_932_a_question_mark) {
    // The Hangul and the supplementary character each become one question mark; everything else
    // keeps its CP932 bytes.
    EXPECT_EQ(TextEncoding(Kind::Cp932).F_Encode(kText), toCp932(QStringLiteral("番号,名前\r\n1,東京ｶﾅ??\r\n")));
    EXPECT_EQ(TextEncoding(Kind::Utf8).F_Encode(kText), kText.toUtf8());
    EXPECT_EQ(TextEncoding(Kind::Utf8Bom).F_Encode(kText), kText.toUtf8());  // the mark starts a file, not a text
    // Only Utf8Bom has a file start; the other two write nothing before the text.
    EXPECT_EQ(TextEncoding(Kind::Utf8Bom).F_FileStart(), kMark);
    EXPECT_TRUE(TextEncoding(Kind::Utf8).F_FileStart().isEmpty());
    EXPECT_TRUE(TextEncoding(Kind::Cp932).F_FileStart().isEmpty());
}

// Each row gives the expected counts per encoding. The last check also ties the UTF-8 count to
// what toUtf8 produces, so the two can't drift apart.
TEST(TextEncoding, byte_lengths_count_in_the_encoding) {
    struct Case {
        QString text;
        qsizetype cp932, utf8;
    } const cases[] = {
        {QStringLiteral("abc"), 3, 3}, {QStringLiteral("ｶﾅ"), 2, 6}, {QStringLiteral("東京"), 4, 6},
        {QStringLiteral("é"), 2, 2},   {QStringLiteral("𠮷"), 2, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextEncoding(Kind::Cp932).F_ByteLength(c.text), c.cp932) << c.text.toStdString();
        EXPECT_EQ(TextEncoding(Kind::Utf8).F_ByteLength(c.text), c.utf8) << c.text.toStdString();
        EXPECT_EQ(TextEncoding(Kind::Utf8).F_ByteLength(c.text), c.text.toUtf8().size()) << c.text.toStdString();
    }
}

TEST(TextEncoding, a_file_with_the_mark_is_utf8_and_one_without_is_read_as_the_option_says) {
    const QString inCp932 = QStringLiteral("番号,名前\r\n1,東京ｶﾅ①\r\n");
    struct Case {
        const char* name;
        Kind option;
        QByteArray bytes;
        QString text;
    } const cases[] = {
        {"cp932_file_cp932_option", Kind::Cp932, toCp932(inCp932), inCp932},
        {"marked_utf8_cp932_option", Kind::Cp932, kMark + kText.toUtf8(), kText},
        {"utf8_file_utf8_option", Kind::Utf8, kText.toUtf8(), kText},
        {"utf8_file_utf8_bom_option", Kind::Utf8Bom, kText.toUtf8(), kText},
        {"marked_utf8_utf8_option", Kind::Utf8, kMark + kText.toUtf8(), kText},
        {"ascii_any_option", Kind::Utf8, QByteArray("1,a\n"), QStringLiteral("1,a\n")},
        {"mark_only", Kind::Cp932, kMark, QString()},
    };
    // A mark forces UTF-8 even under the CP932 option and is dropped from the text. A file holding
    // only the mark decodes to an empty string, and unmarked UTF-8 is read under the Utf8Bom
    // option too.
    for (const Case& c : cases) {
        // The second argument is the suffix a refusal carries, so it is left empty where no
        // refusal is expected.
        const Outcome<QString> read = TextEncoding(c.option).F_Decode(c.bytes, QString());
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.failure().description.toStdString();
        EXPECT_EQ(read.value(), c.text) << c.name;
    }
}

// Each case holds bytes that are broken in the encoding used. The refusal names the first bad
// line, counted from 1, and the two cross-encoding cases also suggest the other encoding.
TEST(TextEncoding, a_file_not_valid_in_its_encoding_is_refused_naming_the_line) {
    struct Case {
        const char* name;
        Kind option;
        QByteArray bytes;
        QString start;  // the refusal begins with the line and the encoding
        const char* hint;
    } const cases[] = {
        {"utf8_without_mark_cp932_option", Kind::Cp932, QStringLiteral("h\r\n1,a\r\n2,한국어\r\n").toUtf8(),
         QStringLiteral("3行目にShift_JIS"), "UTF-8にして"},
        {"cp932_file_utf8_option", Kind::Utf8, toCp932(QStringLiteral("h\r\n東京\r\n")), QStringLiteral("2行目にUTF-8"),
         "CP932にして"},
        {"lone_lead_byte_at_end", Kind::Cp932, QByteArray("a\r\nb\r\n\x82", 7), QStringLiteral("3行目に"), nullptr},
        {"bad_trail_byte", Kind::Cp932, QByteArray("x\n\x82\x20y\n", 6), QStringLiteral("2行目に"), nullptr},
        {"unassigned_double_byte", Kind::Cp932, QByteArray("ok\r\n\x85\x40\r\n", 6), QStringLiteral("2行目に"),
         nullptr},
        {"broken_utf8_after_the_mark", Kind::Cp932, kMark + QByteArray("a\r\n\xE3\x81\r\n"),
         QStringLiteral("2行目にUTF-8"), nullptr},
        {"cut_utf8_at_the_end", Kind::Utf8Bom, QByteArray("a\n\xE6\x9D"), QStringLiteral("2行目にUTF-8"), nullptr},
    };
    for (const Case& c : cases) {
        // The suffix passed here must reappear right after the fixed sentence, as the contains
        // check below shows.
        const Outcome<QString> read = TextEncoding(c.option).F_Decode(c.bytes, QStringLiteral("[続き]"));
        ASSERT_FALSE(read.ok()) << c.name;  // no text at all
        const QString refusal = read.failure().description;
        // Refusals carry number 0; only the description tells them apart.
        EXPECT_EQ(read.failure().number, 0) << c.name;
        // Example: in the first case the Hangul sits on the third line after two CR LF ends, so
        // the refusal must start with 3行目.
        EXPECT_TRUE(refusal.startsWith(c.start)) << c.name << ": " << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("として読めない文字があります。[続き]"))) << c.name;
        if (c.hint) {
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.hint))) << c.name << ": " << refusal.toStdString();
        }
    }
}

// F_WriteText returns an empty optional on success. The call with 0 and true writes the text plus
// CR LF from scratch, and the call with 1 and false adds x with no line end.
TEST(TextEncoding, the_text_writer_starts_a_file_with_the_mark_once) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.txt"));
    struct Case {
        Kind kind;
        QByteArray once;  // one write of kText with CR LF
    } const cases[] = {
        {Kind::Cp932, toCp932(QStringLiteral("番号,名前\r\n1,東京ｶﾅ??\r\n\r\n"))},
        {Kind::Utf8, (kText + QStringLiteral("\r\n")).toUtf8()},
        {Kind::Utf8Bom, kMark + (kText + QStringLiteral("\r\n")).toUtf8()},
    };
    const clsText text;
    for (const Case& c : cases) {
        const TextEncoding e(c.kind);
        ASSERT_FALSE(text.F_WriteText(file, kText, 0, true, e).has_value());
        EXPECT_EQ(bytesOf(file), c.once) << int(c.kind);
        ASSERT_FALSE(text.F_WriteText(file, QStringLiteral("x"), 1, false, e).has_value());
        EXPECT_EQ(bytesOf(file), c.once + "x") << int(c.kind);  // an append adds no second mark
        QFile::remove(file);
        ASSERT_FALSE(text.F_WriteText(file, QStringLiteral("x"), 1, false, e).has_value());
        EXPECT_EQ(bytesOf(file), e.F_FileStart() + "x") << int(c.kind);  // a new file gets one
        QFile::remove(file);
    }
}

// A missing file fails with a message ending in its file name and the not-found phrase. A
// 65537-byte file is refused when the second argument is false and read whole when it is true.
TEST(TextEncoding, the_user_text_reader_keeps_the_size_and_missing_file_rules) {
    QTemporaryDir dir;
    const clsText text;
    const Outcome<QString> missing =
        text.F_GetTextB(dir.filePath(QStringLiteral("none.sql")), true, TextEncoding(Kind::Utf8), QString());
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.failure().description.endsWith(QStringLiteral("none.sqlが見つかりません")));
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(65537, 'a'));
    file.close();
    EXPECT_FALSE(text.F_GetTextB(big, false, TextEncoding(Kind::Utf8), QString()).ok());
    EXPECT_EQ(text.F_GetTextB(big, true, TextEncoding(Kind::Utf8), QString()).value().size(), 65537);
}

}  // namespace
