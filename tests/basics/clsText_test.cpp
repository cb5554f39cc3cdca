/*
 * Tests for clsText's file reading and writing. F_WriteText writes a QString as code page 932,
 * optionally followed by CR LF, and returns a MaybeFailure; mode 0 replaces the file, and the
 * other modes tried here (1 and -1) append to it. F_GetTextB reads a file back into an
 * Outcome<QString> and refuses files over 65536 bytes unless overOK is set. F_FailureText turns a
 * failure into the text a screen shows. Each test works in its own temporary folder through the
 * TextFiles fixture, and the helpers write and compare raw bytes, so encodings and line ends are
 * checked byte by byte.
 */
#include "basics/clsText.h"

#include "basics/Cp932.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never matches an expected empty result such as the "" case written without CR LF.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

// ASSERT_* in a void helper only returns from this helper on failure; the calling test carries on
// with whatever the file then holds.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Leaves only the read bits for owner, group and others, so opening the file for writing is
// refused by its permissions.
void makeReadOnly(const QString& path) {
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// What a screen shows for a write: "" when it worked, else the failure's text.
QString shown(const MaybeFailure& failure) { return failure ? clsText::F_FailureText(*failure) : QString(); }

// Each test gets a fresh temporary folder, which is removed with its files when the fixture is
// destroyed, and one clsText object that serves every call in that test.
class TextFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // The text read, with error set to what a screen shows ("" when it worked)
    // and number to the failure's number (-1 when it worked).
    QString readText(const QString& file, bool overOK, QString& error, long* number = nullptr) const {
        const Outcome<QString> read = text.F_GetTextB(file, overOK);
        error = read ? QString() : clsText::F_FailureText(read.failure());
        // -1 can stand for success because the failure numbers seen in these tests are 0 or a
        // QFileDevice error code, and neither is negative.
        if (number) *number = read ? -1 : read.failure().number;
        return read ? read.value() : QString();
    }
    QTemporaryDir dir;
    clsText text;
};

TEST_F(TextFiles, writes_in_code_page_932_with_an_optional_line_end) {
    struct Case {
        const char* text;
        bool crlf;
        QByteArray expected;
    } const cases[] = {
        {"表示", true, QByteArray("\x95\x5c\x8e\xa6\r\n")},
        {"表示", false, QByteArray("\x95\x5c\x8e\xa6")},
        {"ｶﾅ A", false, QByteArray("\xb6\xc5 A")},
        {"", true, QByteArray("\r\n")},
        {"", false, QByteArray()},
        // A text already ending in CR LF leaves an empty line at the end.
        {"a\r\n", true, QByteArray("a\r\n\r\n")},
        // What code page 932 cannot hold is written as "?".
        {"A한😀B", false, QByteArray("A??B")},
    };
    // Every case reuses the same file, so mode 0 must truncate it. For example, after the 6 bytes
    // of the first case, the "" case without CR LF expects an empty file.
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("out.txt"));
        EXPECT_EQ(shown(text.F_WriteText(file, QString::fromUtf8(c.text), 0, c.crlf)), QString()) << c.text;
        EXPECT_EQ(readBytes(file), c.expected) << c.text;
    }
}

// The file starts with 28 bytes so that mode 0 is shown to truncate rather than overwrite in
// place: "one\r\n" is only 5 bytes.
TEST_F(TextFiles, replace_mode_overwrites_and_append_mode_adds) {
    const QString file = path(QStringLiteral("log.txt"));
    writeBytes(file, "old content that is longer\r\n");
    EXPECT_EQ(shown(text.F_WriteText(file, QStringLiteral("one"), 0, true)), QString());
    EXPECT_EQ(shown(text.F_WriteText(file, QStringLiteral("two"), 1, true)), QString());
    // Mode -1 appends too, and with crlf false nothing follows "three", which gives the 15 bytes
    // expected below.
    EXPECT_EQ(shown(text.F_WriteText(file, QStringLiteral("three"), -1, false)), QString());
    EXPECT_EQ(readBytes(file), QByteArray("one\r\ntwo\r\nthree"));
}

TEST_F(TextFiles, append_creates_a_missing_file) {
    const QString file = path(QStringLiteral("new.txt"));
    // Append mode creates a file that does not exist instead of failing.
    EXPECT_EQ(shown(text.F_WriteText(file, QStringLiteral("x"), 1, true)), QString());
    EXPECT_EQ(readBytes(file), QByteArray("x\r\n"));
}

TEST_F(TextFiles, refuses_to_write_a_read_only_file_and_leaves_it_unchanged) {
    // Each mode gets its own file, so an attempt in one mode cannot affect the check for the
    // other.
    for (int mode : {0, 1}) {
        const QString file = path(QStringLiteral("ro%1.txt").arg(mode));
        writeBytes(file, "keep\r\n");
        makeReadOnly(file);
        const MaybeFailure failure = text.F_WriteText(file, QStringLiteral("changed"), mode, true);
        ASSERT_TRUE(failure.has_value());
        // A read-only refusal carries number 0, unlike an open failure, which carries a
        // QFileDevice code. With number 0, the shown text is the description alone.
        EXPECT_EQ(failure->number, 0);
        EXPECT_EQ(failure->description, QStringLiteral("読取専用ファイルです。"));
        // Shown as the description alone.
        EXPECT_EQ(shown(failure), QStringLiteral("読取専用ファイルです。"));
        EXPECT_EQ(readBytes(file), QByteArray("keep\r\n"));
    }
}

TEST_F(TextFiles, write_failure_reports_number_line_end_and_description) {
    const QString file = path(QStringLiteral("missing-folder/out.txt"));
    const MaybeFailure failure = text.F_WriteText(file, QStringLiteral("x"), 0, true);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, QFileDevice::OpenError);
    const QString error = shown(failure);
    // With a nonzero number, the shown text is the number, then CR LF, then the description. For a
    // one-digit code those first parts take 3 characters, so a size above 3 shows that a
    // description follows.
    EXPECT_EQ(error, failure->text());
    EXPECT_TRUE(error.startsWith(QString::number(QFileDevice::OpenError) + QStringLiteral("\r\n")))
        << error.toStdString();
    EXPECT_GT(error.size(), 3);
    // A failed open leaves nothing behind, and the missing folder is not created.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(TextFiles, reads_back_what_was_written_line_ends_included) {
    const QString file = path(QStringLiteral("round.txt"));
    // Mixes ASCII, kanji and half-width katakana and ends in a blank line. Written with crlf
    // false, the read must return it unchanged, line ends included.
    const QString original = QStringLiteral("SELECT *\r\n  FROM [dbo].[表]\r\n WHERE 名前 = 'ｶﾅ'\r\n\r\n");
    ASSERT_EQ(shown(text.F_WriteText(file, original, 0, false)), QString());
    // Starts non-empty to show that readText clears error on success rather than leaving a stale
    // value.
    QString error = QStringLiteral("stale");
    EXPECT_EQ(readText(file, false, error), original);
    EXPECT_EQ(error, QString());
}

TEST_F(TextFiles, missing_file_or_folder_is_reported_as_not_found) {
    // A missing file, an existing folder and an empty path all count as not found. The message is
    // the path followed by a fixed suffix, so for the empty path it is the suffix alone.
    for (const QString& missing : {path(QStringLiteral("none.txt")), dir.path(), QString()}) {
        QString error;
        long number = -1;
        EXPECT_EQ(readText(missing, true, error, &number), QString());
        EXPECT_EQ(error, missing + QStringLiteral("が見つかりません"));
        EXPECT_EQ(number, 0);
    }
}

TEST_F(TextFiles, read_only_and_hidden_files_are_read) {
    // A name starting with a dot, made read-only as well; neither stops the read.
    const QString file = path(QStringLiteral(".hidden.WHERE"));
    writeBytes(file, "A = 1");
    makeReadOnly(file);
    QString error;
    EXPECT_EQ(readText(file, false, error), QStringLiteral("A = 1"));
    EXPECT_EQ(error, QString());
}

TEST_F(TextFiles, size_limit_applies_from_65537_bytes_unless_over_is_allowed) {
    struct Case {
        QByteArray bytes;
        bool overOK;
        bool refused;
    } const cases[] = {
        {QByteArray(65536, 'a'), false, false},
        {QByteArray(65537, 'a'), false, true},
        {QByteArray(65537, 'a'), true, false},
        {QByteArray(200000, 'a'), true, false},
        // 32768 double-byte characters are exactly 65536 bytes.
        {toCp932(QString(32768, QChar(0x8868))), false, false},
        {toCp932(QString(32768, QChar(0x8868))) + "a", false, true},
    };
    // 65536 bytes is the largest size read without overOK, and one byte more is refused. The
    // results are compared through toCp932, so the limit is checked in file bytes, not characters.
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("size.txt"));
        writeBytes(file, c.bytes);
        QString error;
        long number = -1;
        const QString result = readText(file, c.overOK, error, &number);
        // A refused read gives an empty text, number 0 and the size message with its trailing CR
        // LF.
        if (c.refused) {
            EXPECT_EQ(result, QString()) << c.bytes.size();
            EXPECT_EQ(number, 0) << c.bytes.size();
            EXPECT_EQ(error, QStringLiteral("ファイルサイズが大きすぎます\r\n")) << c.bytes.size();
        } else {
            EXPECT_EQ(error, QString()) << c.bytes.size();
            EXPECT_EQ(toCp932(result), c.bytes) << c.bytes.size();
        }
    }
}

}  // namespace
