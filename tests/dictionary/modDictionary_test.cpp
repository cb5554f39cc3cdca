/*
 * Checks the tab-separated column dictionary functions against a real file in a fresh temporary
 * folder for each test. Each test seeds the file through write, which stores the text as code page
 * 932 and adds no line end. It then calls the reading, saving or appending function and compares
 * what read decodes back. Read rows have six fields, with the marks × and ○ in the fourth and
 * sixth places, as the expected typDicRow values show. Appends report Added, Known or NoFile, or
 * carry a failure, and appended folds these into one comparable value.
 */
#include "dictionary/modDictionary.h"
#include "basics/Cp932.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {
// The kind of append, or nothing when it failed.
std::optional<DicAppend> appended(const Outcome<DicAppend>& outcome) {
    // Turns a failed outcome into nullopt, so EXPECT_EQ can compare directly with a DicAppend and
    // a failure fails the comparison.
    return outcome ? std::optional<DicAppend>(outcome.value()) : std::nullopt;
}

class DictionaryFile : public testing::Test {
protected:
    // A new folder for each test, so every test starts with no dictionary file.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("VLVN_S.dic")); }
    void write(const QString& text) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toCp932(text));
    }
    QString read() const {
        QFile file(path());
        // Returns the text <missing> when the file cannot be opened, so tests can assert that a
        // file was not created.
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
        return fromCp932(file.readAll());
    }
    // Fails the test if the read reports a failure, but still returns an empty list so that the
    // caller's size checks run.
    std::vector<typDicRow> rows() {
        const Outcome<std::vector<typDicRow>> read = F_ReadDictionary(path());
        EXPECT_TRUE(read.ok());
        return read ? read.value() : std::vector<typDicRow>{};
    }
};
}  // namespace

TEST_F(DictionaryFile, reads_five_and_six_field_lines_and_skips_bad_ones) {
    write(
        QStringLiteral("ID\tint\t4\tNOT NULL\t\r\n"
                       "# a comment without tab\r\n"
                       "\r\n"
                       "SHORT\tint\t4\t×\r\n"
                       " 氏名 \tvarchar\t 40 \t\t'' \tUNIQUE\r\n"
                       "ID\tint\t4\t\t0\t○"));
    const auto r = rows();
    // Only three of the six lines qualify. The comment line has one field, the blank line none,
    // and SHORT only four; lines with five or six fields are kept.
    ASSERT_EQ(r.size(), 3u);
    // NOT NULL is stored as the mark ×, and a five-field line gets an empty sixth field.
    EXPECT_EQ(r[0], (typDicRow{"ID", "int", "4", "×", "", ""}));
    // Fields are trimmed, so ' 氏名 ', ' 40 ' and the default lose their spaces, and UNIQUE becomes
    // ○.
    EXPECT_EQ(r[1], (typDicRow{QStringLiteral("氏名"), "varchar", "40", "", "''", QStringLiteral("○")}));
    // The last line was written without CRLF and is still read.
    EXPECT_EQ(r[2], (typDicRow{"ID", "int", "4", "", "0", QStringLiteral("○")}));  // duplicates stay
}

// A missing file is not a failure. rows() expects ok, so both the missing and the empty file must
// read as success with no rows.
TEST_F(DictionaryFile, a_missing_or_empty_file_has_no_rows) {
    EXPECT_TRUE(rows().empty());
    write(QString());
    EXPECT_TRUE(rows().empty());
}

TEST_F(DictionaryFile, saving_writes_six_fields_per_row_and_one_more_line_end) {
    // The two-field BAD line is dropped on reading, so rewriting the rows that were read removes
    // it from the file.
    write(QStringLiteral("ID\tint\t4\tNOT NULL\t\r\nBAD\tline\r\n"));
    ASSERT_FALSE(F_WriteDictionary(path(), rows()).has_value());
    // Each row is written as six tab-joined fields with CRLF, and one extra CRLF ends the file;
    // the null mark comes back as ×.
    EXPECT_EQ(read(), QStringLiteral("ID\tint\t4\t×\t\t\r\n\r\n"));
    // Even with no rows, the closing line end is still written.
    ASSERT_FALSE(F_WriteDictionary(path(), {}).has_value());
    EXPECT_EQ(read(), QStringLiteral("\r\n"));
}

TEST_F(DictionaryFile, saving_into_a_missing_folder_fails_and_says_why) {
    const MaybeFailure failure = F_WriteDictionary(dir.filePath(QStringLiteral("no/such/VLVN_S.dic")), {});
    ASSERT_TRUE(failure);
    // This failure carries a non-zero number and a text, unlike the read-only refusal further
    // down, whose number is 0.
    EXPECT_NE(failure->number, 0);
    EXPECT_FALSE(failure->description.isEmpty());
}

TEST_F(DictionaryFile, is_written_in_code_page_932) {
    ASSERT_FALSE(
        F_WriteDictionary(path(), {typDicRow{QStringLiteral("氏名"), "varchar", "40", "", "", ""}}).has_value());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Raw bytes are compared, so the name must be in code page 932 rather than UTF-8, followed by
    // the six-field row and the double line end.
    EXPECT_EQ(file.readAll(), QByteArray("\x8e\x81\x96\xbc\tvarchar\t40\t\t\t\r\n\r\n"));
}

TEST_F(DictionaryFile, appending_one_line_needs_the_file_and_a_new_name) {
    // Appending a single line never creates the file; it reports NoFile and the file stays absent.
    EXPECT_EQ(appended(F_AppendDicLine(path(), "CODE", "CODE\tchar\t6\t\t\t")), DicAppend::NoFile);
    EXPECT_EQ(read(), QStringLiteral("<missing>"));
    write(QStringLiteral("code\tchar\t6\t\t\t"));  // last line without line end
    // Names are compared without regard to case. The existing code row makes CODE Known, and
    // nothing is written.
    EXPECT_EQ(appended(F_AppendDicLine(path(), "CODE", "CODE\tchar\t6\t\t\t")), DicAppend::Known);
    EXPECT_EQ(appended(F_AppendDicLine(path(), "NAME", "NAME\tvarchar\t20\t\t\t")), DicAppend::Added);
    // A line end is inserted first because the file's last line had none. The appended line ends
    // with CRLF but no blank line, unlike a full save.
    EXPECT_EQ(read(), QStringLiteral("code\tchar\t6\t\t\t\r\nNAME\tvarchar\t20\t\t\t\r\n"));
}

TEST_F(DictionaryFile, appending_a_block_skips_known_names_and_creates_the_file) {
    const QStringList names{"Code", "NAME"};
    const QStringList lines{"Code\tchar\t6\t×\t\t", "NAME\tvarchar\t20\t\t\t"};
    // Unlike a single line, a block creates the missing file and ends it with a blank line.
    EXPECT_EQ(appended(F_AppendDicBlock(path(), names, lines)), DicAppend::Added);
    EXPECT_EQ(read(), QStringLiteral("Code\tchar\t6\t×\t\t\r\nNAME\tvarchar\t20\t\t\t\r\n\r\n"));
    // When every name is already present, nothing is written and Known is returned.
    EXPECT_EQ(appended(F_AppendDicBlock(path(), names, lines)), DicAppend::Known);

    write(QStringLiteral("CODE\tchar\t6\t\t\t\r\n"));
    // Code matches the file's CODE without regard to case, so only NAME's line is appended and the
    // result is Added.
    EXPECT_EQ(appended(F_AppendDicBlock(path(), names, lines)), DicAppend::Added);
    EXPECT_EQ(read(), QStringLiteral("CODE\tchar\t6\t\t\t\r\nNAME\tvarchar\t20\t\t\t\r\n\r\n"));
}

#ifndef _WIN32
TEST_F(DictionaryFile, saving_and_appending_leave_the_file_to_its_owner_alone) {
    // A umask of 022 still allows group and world read. The 0600 checks therefore show that the
    // mode is set by the functions, and each chmod to 0644 checks that an existing file is
    // narrowed again.
    const mode_t oldMask = ::umask(022);
    const auto mode = [this] {
        struct stat info {};
        // Keeps only the permission bits, or returns -1 if stat fails, which no expected mode
        // equals.
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    EXPECT_EQ(appended(F_AppendDicBlock(path(), {"NAME"}, {"NAME\tvarchar\t20\t\t\t"})), DicAppend::Added);
    EXPECT_EQ(mode(), 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    EXPECT_EQ(appended(F_AppendDicLine(path(), "CODE", "CODE\tchar\t6\t\t\t")), DicAppend::Added);
    EXPECT_EQ(mode(), 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    ASSERT_FALSE(F_WriteDictionary(path(), rows()).has_value());
    EXPECT_EQ(mode(), 0600);
    // Reading skips the blank line that the block append left, so the rewrite holds both rows and
    // one closing blank line.
    EXPECT_EQ(read(), QStringLiteral("NAME\tvarchar\t20\t\t\t\r\nCODE\tchar\t6\t\t\t\r\n\r\n"));
    ::umask(oldMask);
}
#endif

TEST_F(DictionaryFile, appending_to_a_read_only_file_gives_back_its_failure_and_leaves_it) {
    write(QStringLiteral("CODE\tchar\t6\t\t\t\r\n"));
    // The file is read-only for everyone, so opening it to append is refused.
    ASSERT_TRUE(
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Outcome<DicAppend> outcomes[] = {
        F_AppendDicLine(path(), "NAME", "NAME\tvarchar\t20\t\t\t"),
        F_AppendDicBlock(path(), {"NAME"}, {"NAME\tvarchar\t20\t\t\t"}),
    };
    for (const Outcome<DicAppend>& outcome : outcomes) {
        ASSERT_FALSE(outcome.ok());
        // Both appends hand back a refusal with number 0 and the fixed read-only text.
        EXPECT_EQ(outcome.failure().number, 0);
        EXPECT_EQ(outcome.failure().description, QStringLiteral("読取専用ファイルです。"));
    }
    // The refused appends leave the file byte for byte as it was.
    EXPECT_EQ(read(), QStringLiteral("CODE\tchar\t6\t\t\t\r\n"));
}
