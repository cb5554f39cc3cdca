// The import file read a block at a time: every record whole or a refusal
// naming its line, never a field that ran on into the rest of the file, and
// never more than one record held, however the file ends.
#include "output/modImportReader.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QStringList>

namespace {

// One read's result, with each record's starting file line kept alongside its fields.
struct Read {
    QList<QStringList> records;
    QList<int> lines;
    std::optional<ImportFault> fault;
};

// block is the size of each read the reader makes from the device. The extra F_Next after the loop
// checks that a reader, once it has returned false through end or refusal, keeps returning false.
Read readWith(QIODevice& device, const ImportFormat& format, qsizetype block) {
    ImportReader reader(device, format, block);
    Read read;
    ImportRecord record;
    while (reader.F_Next(record)) {
        QStringList fields;
        for (const ImportField& field : record.fields) fields << field.text;
        read.records << fields;
        read.lines << record.lineNumber;
    }
    read.fault = reader.fault();
    // Once refused, the reader gives nothing more.
    EXPECT_FALSE(reader.F_Next(record));
    return read;
}

// Wraps a copy of the bytes; the buffer lives only for this call, which is long enough because
// readWith reads everything before returning.
Read readBytes(QByteArray bytes, const ImportFormat& format, qsizetype block = ImportReader::kBlockBytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readWith(buffer, format, block);
}

// Fixed UTF-8, so the byte cases below are not decoded as code page 932, which is what the default
// does without a mark.
ImportFormat utf8Format() {
    ImportFormat format;
    format.encoding = TextEncoding(TextEncoding::Kind::Utf8);
    return format;
}

// A file that never ends, repeating one byte: what a reader holds of it is
// what it holds of any line too long or with too many fields.
class EndlessFile : public QIODevice {
public:
    // Hands out the start bytes, then the fill byte forever. Being sequential, it gives the reader
    // no size to learn the length from.
    EndlessFile(char fill, QByteArray start) : m_fill(fill), m_start(std::move(start)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 handed() const { return m_handed; }

protected:
    // Every call fills all max bytes and never reports an end. m_handed counts every byte given
    // out, which is what the bound at the end of the endless-line test checks.
    qint64 readData(char* data, qint64 max) override {
        for (qint64 i = 0; i < max; ++i, ++m_handed) data[i] = m_handed < m_start.size() ? m_start[m_handed] : m_fill;
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    char m_fill;
    QByteArray m_start;
    qint64 m_handed = 0;
};

// One broken file, the records expected before its refusal, and the refusal's kind, line and exact
// text.
struct FaultCase {
    const char* name;
    const char* bytes;
    int columns;        // ImportFormat::kAnyFieldCount for any
    int recordsBefore;  // the whole records given before the refusal
    ImportFault::Kind kind;
    int line;
    const char* text;  // "" when the line and kind say enough
};

class RefusesABrokenFile : public ::testing::TestWithParam<FaultCase> {};

// The limits are cut to 32 bytes per record and 6 fields, so each limit case stays a short
// literal.
TEST_P(RefusesABrokenFile, naming_its_line_after_the_whole_records_before_it) {
    const FaultCase& c = GetParam();
    ImportFormat format = utf8Format();
    format.intColumns = c.columns;
    format.lngMaxRecordBytes = 32;
    format.intMaxFields = 6;
    // Block sizes that cut the file at every place, and the usual one.
    for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), ImportReader::kBlockBytes}) {
        SCOPED_TRACE(block);
        const Read read = readBytes(QByteArray(c.bytes), format, block);
        EXPECT_EQ(read.records.size(), c.recordsBefore);
        ASSERT_TRUE(read.fault);
        EXPECT_EQ(read.fault->kind, c.kind);
        EXPECT_EQ(read.fault->intLine, c.line);
        // An empty expected text skips the exact comparison; the kind and the line are still
        // checked.
        if (*c.text) { EXPECT_EQ(read.fault->strText, QString::fromUtf8(c.text)); }
    }
}

using Kind = ImportFault::Kind;
constexpr int kAny = ImportFormat::kAnyFieldCount;

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesABrokenFile,
    ::testing::Values(
        FaultCase{"unclosed_quote_opening_the_file", "\"abc,def\r\nghi\r\n", kAny, 0, Kind::UnclosedQuote, 1,
                  "1行目で始まる項目の引用符(\")が閉じていません。"},
        FaultCase{"unclosed_quote_after_two_records", "1,a\r\n2,b\r\n3,\"c\r\n4,d\r\n", 2, 2, Kind::UnclosedQuote, 3,
                  ""},
        FaultCase{"unclosed_quote_in_the_last_field_without_line_break", "1,a\r\n2,\"b", 2, 1, Kind::UnclosedQuote, 2,
                  ""},
        FaultCase{"unclosed_quote_starting_on_the_second_line_of_its_record", "1,\"x\r\ny\",\"z\r\n", 3, 0,
                  Kind::UnclosedQuote, 2, ""},
        FaultCase{"unclosed_quote_ending_in_a_doubled_quote", "1,\"a\"\"\r\n", 2, 0, Kind::UnclosedQuote, 1, ""},
        FaultCase{"a_lone_quote", "\"", kAny, 0, Kind::UnclosedQuote, 1, ""},
        FaultCase{"text_after_the_closing_quote", "1,a\r\n2,\"say \"hi\"\"\r\n", 2, 1, Kind::TextAfterQuote, 2,
                  "2行目で、引用符(\")で囲まれた項目の閉じる引用符の後に区切り以外の文字があります。"},
        FaultCase{"a_space_after_the_closing_quote", "\"a\" ,b\r\n", 2, 0, Kind::TextAfterQuote, 1, ""},
        FaultCase{"a_lone_cr_after_the_closing_quote", "\"a\"\rb\r\n", kAny, 0, Kind::TextAfterQuote, 1, ""},
        FaultCase{"a_record_beyond_its_length", "1,a\r\n2,0123456789012345678901234567890123\r\n", 2, 1,
                  Kind::LongRecord, 2, "2行目から始まるデータが32バイトを超えています。"},
        FaultCase{"an_open_quote_running_beyond_the_length", "1,\"a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n7,g\r\n", 2,
                  0, Kind::LongRecord, 1,
                  "1行目から始まるデータが32バイトを超えています。引用符(\")が閉じていない可能性があります。"},
        FaultCase{"more_fields_than_the_limit", "a,b\r\n,,,,,,\r\n", kAny, 1, Kind::ManyFields, 2,
                  "2行目のデータの項目数が6を超えています。"},
        FaultCase{"a_wrong_field_count", "a,b\r\na,b\r\na,b,c\r\n", 2, 2, Kind::FieldCount, 3,
                  "3行目のデータがカラム数と異なっています！"},
        FaultCase{"a_wrong_field_count_after_a_quoted_line_break", "\"a\r\nb\",c\r\nd\r\n", 2, 1, Kind::FieldCount, 3,
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportReader, reads_the_same_records_whatever_the_block_size) {
    const QByteArray bytes(
        "id,name\r\n\r\n1,\"a,\"\"b\"\"\r\nc\"\r\n2,\xE6\x9D\xB1\xE4\xBA\xAC\r\n3,x\ry\n4,\"\"\r\n5,\r\n6,\"z\"");
    const QList<QStringList> expected{
        {"1", "a,\"b\"\r\nc"}, {"2", QStringLiteral("東京")}, {"3", "x\ry"}, {"4", ""}, {"5", ""}, {"6", "z"}};
    ImportFormat format = utf8Format();
    format.intColumns = 2;
    format.blnSkipHeader = true;
    // Sizes 1, 2, 3 and 5 split the CRLFs, the doubled quotes and the two three-byte characters at
    // different points; every size must give the same records and lines.
    for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5), ImportReader::kBlockBytes}) {
        const Read read = readBytes(bytes, format, block);
        EXPECT_FALSE(read.fault) << block << ": " << read.fault->strText.toStdString();
        EXPECT_EQ(read.records, expected) << block;
        EXPECT_EQ(read.lines, (QList<int>{3, 5, 6, 7, 8, 9})) << block;
    }
}

TEST(ImportReader, keeps_a_byte_order_mark_inside_the_file_as_a_character_of_its_field) {
    // Only the file's first mark is taken off; one at the start of a later field is data.
    const QByteArray bytes(
        "\xEF\xBB\xBF"
        "a,b\r\n\xEF\xBB\xBF\"x\",y\r\n");
    // The second mark opens its field, so that field does not begin with a quote and its quotes
    // are kept as text: the expected value is the mark followed by "x" in its quotes.
    const QString mark(QChar(0xFEFF));
    for (const qsizetype block : {qsizetype(1), ImportReader::kBlockBytes}) {
        const Read read = readBytes(bytes, utf8Format(), block);
        EXPECT_FALSE(read.fault) << block;
        EXPECT_EQ(read.records, (QList<QStringList>{{"a", "b"}, {mark + QStringLiteral("\"x\""), "y"}})) << block;
    }
}

// With the default limits, 4,096 fields and 64MB per record, an endless run of commas hits the
// field limit and an endless run of letters hits the length limit. A quote still open when the
// length limit is hit gets the extra hint. In every case only the first whole record is given.
TEST(ImportReader, refuses_an_endless_line_before_it_is_read_whole) {
    struct Case {
        const char* name;
        char fill;
        QByteArray start;
        ImportFault::Kind kind;
        QString text;
    } const cases[] = {
        {"commas", ',', "1,a\r\n", ImportFault::Kind::ManyFields,
         QStringLiteral("2行目のデータの項目数が4,096を超えています。")},
        {"letters", 'x', "1,a\r\n", ImportFault::Kind::LongRecord,
         QStringLiteral("2行目から始まるデータが64MBを超えています。")},
        {"an_open_quote", 'x', "1,a\r\n2,\"", ImportFault::Kind::LongRecord,
         QStringLiteral("2行目から始まるデータが64MBを超えています。引用符(\")が閉じていない可能性があります。")},
    };
    for (const Case& c : cases) {
        EndlessFile file(c.fill, c.start);
        ImportFormat format;
        format.intColumns = 2;
        // The default encoding is used here, and the endless bytes are all ASCII.
        const Read read = readWith(file, format, ImportReader::kBlockBytes);
        EXPECT_EQ(read.records, (QList<QStringList>{{"1", "a"}})) << c.name;
        ASSERT_TRUE(read.fault) << c.name;
        EXPECT_EQ(read.fault->kind, c.kind) << c.name;
        EXPECT_EQ(read.fault->strText, c.text) << c.name;
        // No more than the limit and a block beyond it was taken from the file.
        EXPECT_LE(file.handed(), format.lngMaxRecordBytes + 3 * ImportReader::kBlockBytes) << c.name;
    }
}

// The limits are inclusive: "12345678" is exactly 8 bytes, "a,b,c" exactly 3 fields, and
// "\"123456\"" exactly 8 bytes with its quotes. All three pass, read in blocks of 3 that fall
// across each record.
TEST(ImportReader, takes_exactly_the_limits) {
    ImportFormat format = utf8Format();
    format.lngMaxRecordBytes = 8;
    format.intMaxFields = 3;
    const Read read = readBytes("12345678\r\na,b,c\r\n\"123456\"\r\n", format, 3);
    EXPECT_FALSE(read.fault) << read.fault->strText.toStdString();
    EXPECT_EQ(read.records, (QList<QStringList>{{"12345678"}, {"a", "b", "c"}, {"123456"}}));
}

}  // namespace
