// Which bytes an import reads as text, and which it refuses before anything is stored.
#include "output/modImportFile.h"

#include "basics/Cp932.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The three-byte UTF-8 byte order mark. With the default encoding, bytes that begin with it are
// read as UTF-8 and the mark is dropped; bytes without it are read as code page 932, as the cases
// below show.
const QByteArray kMark("\xEF\xBB\xBF", 3);

// One read's result: each record reduced to its field texts, and the fault, if any, that ended the
// read.
struct Read {
    QList<QStringList> records;
    std::optional<ImportFault> fault;
};

// Every record of the bytes, fields as read; or the fault that ended them.
Read readAll(QByteArray bytes, TextEncoding encoding = TextEncoding()) {
    // The buffer reads the caller's copy of the bytes, so that copy must outlive the reader; both
    // are locals of this call.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A default-constructed TextEncoding is the choice by mark described above.
    ImportFormat format;
    format.encoding = encoding;
    ImportReader reader(buffer, format);
    Read read;
    ImportRecord record;
    // F_Next returns false both at the end and on a fault; only fault() tells them apart, so it is
    // read after the loop.
    while (reader.F_Next(record)) {
        QStringList fields;
        for (const ImportField& field : record.fields) fields << field.text;
        read.records << fields;
    }
    read.fault = reader.fault();
    return read;
}

// The same header and row come back from both encodings. The mark_only case shows that a file
// holding nothing but the mark gives no records and no fault.
TEST(ImportFile, reads_utf8_with_a_byte_order_mark_and_code_page_932_without_one) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QStringList> records;
    } const cases[] = {
        {"utf8_with_mark",
         kMark + QStringLiteral("番号,名前\r\n1,한국어 ①\r\n").toUtf8(),
         {{"番号", "名前"}, {"1", "한국어 ①"}}},
        {"cp932", toCp932(QStringLiteral("番号,名前\r\n1,東京ｶﾅ①\r\n")), {{"番号", "名前"}, {"1", "東京ｶﾅ①"}}},
        {"ascii", QByteArray("1,a\n"), {{"1", "a"}}},
        {"mark_only", kMark, {}},
    };
    for (const Case& c : cases) {
        const Read read = readAll(c.bytes);
        // The streamed strText is only evaluated when the assertion fails, that is, when a fault
        // is present, so the dereference happens only on a fault.
        ASSERT_FALSE(read.fault) << c.name << ": " << read.fault->strText.toStdString();
        EXPECT_EQ(read.records, c.records) << c.name;
    }
}

TEST(ImportFile, refuses_bytes_that_are_not_code_page_932_naming_the_line) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString start;  // the refusal begins with the line
        // Whether the refusal should suggest saving the file as UTF-8 with a mark. It is expected
        // only where the bytes really were UTF-8 without one.
        bool utf8Hint;
    } const cases[] = {
        {"utf8_without_mark", QStringLiteral("h\r\n1,a\r\n2,한국어\r\n").toUtf8(), QStringLiteral("3行目に"), true},
        {"lone_lead_byte_at_end", toCp932(QStringLiteral("a\r\nb\r\n")) + QByteArray("\x82", 1),
         QStringLiteral("3行目に"), false},
        {"bad_trail_byte", QByteArray("x\n\x82\x20y\n", 6), QStringLiteral("2行目に"), false},
        {"undefined_single_byte", QByteArray("\xFD\r\n", 3), QStringLiteral("1行目に"), false},
        {"unassigned_double_byte", QByteArray("ok\r\n\x85\x40\r\n", 6), QStringLiteral("2行目に"), false},
        {"broken_utf8_after_the_mark", kMark + QByteArray("a\r\n\xE3\x81\r\n"), QStringLiteral("2行目にUTF-8"), false},
        {"bad_byte_on_the_second_line_of_a_quoted_field", QByteArray("ok\r\n\"a\r\nb\xFD\"\r\n"),
         QStringLiteral("3行目に"), false},
    };
    for (const Case& c : cases) {
        const Read read = readAll(c.bytes);
        ASSERT_TRUE(read.fault) << c.name;
        EXPECT_EQ(read.fault->kind, ImportFault::Kind::Undecodable) << c.name;
        const QString refusal = F_ImportRefusalText(*read.fault);
        EXPECT_TRUE(refusal.startsWith(c.start)) << c.name << ": " << refusal.toStdString();
        // Compared as a bool both ways, so the hint must be absent from every other refusal, not
        // merely present where expected.
        EXPECT_EQ(refusal.contains(QStringLiteral("BOM付き")), c.utf8Hint) << c.name;
    }
}

TEST(ImportFile, the_utf8_options_read_a_file_without_the_mark_as_utf8) {
    for (const TextEncoding::Kind kind : {TextEncoding::Kind::Utf8, TextEncoding::Kind::Utf8Bom}) {
        const Read read = readAll(QStringLiteral("番号,名前\r\n1,한국어 ①\r\n").toUtf8(), TextEncoding(kind));
        ASSERT_FALSE(read.fault) << int(kind);
        EXPECT_EQ(read.records, (QList<QStringList>{{"番号", "名前"}, {"1", "한국어 ①"}}));
        const Read refused = readAll(toCp932(QStringLiteral("番号\r\n東京\r\n")), TextEncoding(kind));
        ASSERT_TRUE(refused.fault);
        EXPECT_TRUE(
            F_ImportRefusalText(*refused.fault)
                .startsWith(QStringLiteral("1行目にUTF-8として読めない文字があります。インポートは行いません。")))
            << F_ImportRefusalText(*refused.fault).toStdString();
    }
}

TEST(ImportFile, a_missing_file_is_named) {
    // A path that cannot exist, so opening fails with failure number 0 and a description made of
    // the path itself.
    const auto open = F_OpenImportFile(QStringLiteral("/nonexistent/x.csv"));
    ASSERT_FALSE(open.ok());
    EXPECT_EQ(open.failure().number, 0);
    EXPECT_EQ(open.failure().description, QStringLiteral("/nonexistent/x.csvが見つかりません"));
}

TEST(ImportFile, the_check_counts_the_data_records_or_names_the_refusal) {
    QTemporaryDir dir;
    // Every call writes the same path and truncates it, so each check sees only the bytes of its
    // own call.
    const auto write = [&](const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    };
    ImportFormat format;
    format.intColumns = 2;
    format.blnSkipHeader = true;
    const auto ready = F_CheckImportFile(write("h,h\r\n\r\n1,a\r\n2,\"b\r\nc\"\r\n"), format);
    ASSERT_TRUE(ready.ok());
    EXPECT_EQ(ready.value().status, ImportCheck::Status::Ready);
    EXPECT_EQ(ready.value().intRecords, 2);

    const auto refused = F_CheckImportFile(write("h,h\r\n1,a\r\n2,\"b\r\n3,c\r\n"), format);
    ASSERT_TRUE(refused.ok());
    ASSERT_EQ(refused.value().status, ImportCheck::Status::Refused);
    EXPECT_EQ(F_ImportRefusalText(*refused.value().fault),
              QStringLiteral("3行目で始まる項目の引用符(\")が閉じていません。インポートは行いません。"));

    int asked = 0;
    // The callback answers false on its first call, since ++asked makes it 1 and 1 < 1 fails. The
    // check reports Stopped, which still counts as ok().
    const auto stopped = F_CheckImportFile(write("1,a\r\n2,b\r\n"), format, [&] { return ++asked < 1; });
    ASSERT_TRUE(stopped.ok());
    EXPECT_EQ(stopped.value().status, ImportCheck::Status::Stopped);
}

}  // namespace
