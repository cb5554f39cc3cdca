/*
 * Tests the history module through the globals it keeps: the gstrHistory slots, gintHistoryMax as
 * the index of the newest-to-oldest last entry (-1 when empty), gblnHistoryChanged, and
 * gstrHistoryPath. The History fixture clears the history and points the path at a fresh temporary
 * folder before each test. Adding finds a repeat by F_HistoryKey, moves it to the top and keeps at
 * most twenty entries; deleting shifts later entries up. Files hold each entry followed by a
 * separator line, in code page 932. A file loaded and left unchanged is never rewritten, passwords
 * are masked, and on POSIX the file is private and a failed write keeps the old file.
 */
#include "console/modHistory.h"

#include "basics/Cp932.h"
#include "basics/modCommon.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// In the saved file this follows every entry, the last included, and the file ends with one more
// CRLF after the last separator.
const QString kSep = QStringLiteral("[NEXT HISTORY]\r\n");

// Reads slots 0 to gintHistoryMax, so a max of -1 gives an empty list.
QStringList entries() {
    QStringList out;
    for (int i = 0; i <= gintHistoryMax; ++i) out << gstrHistory[size_t(i)];
    return out;
}

// A history the person made, as runs and deletions leave it.
void setHistory(const QStringList& entries) {
    for (QString& s : gstrHistory) s.clear();
    // An empty list sets the max to -1. The changed flag is set as a person's run or deletion
    // would set it, so the next save is not skipped.
    gintHistoryMax = int(entries.size()) - 1;
    for (int i = 0; i < entries.size(); ++i) gstrHistory[size_t(i)] = entries[i];
    gblnHistoryChanged = true;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // An unopenable file reads as a marker text, so a check against expected bytes fails visibly
    // instead of matching empty content.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class History : public ::testing::Test {
protected:
    void SetUp() override {
        setHistory({});
        // Each test gets its own QTemporaryDir, removed with the fixture, so no test sees
        // another's History.dat.
        gstrHistoryPath = dir.filePath(QStringLiteral("History.dat"));
    }
    QTemporaryDir dir;
};

// The cases show that case, outer spaces and an inner line break count as nothing ("select\r\n1"
// matches "SELECT 1"). A trailing CRLF and a leading tab still make two statements different.
TEST(HistoryKey, ignores_case_and_end_spaces_but_not_a_trailing_line_end) {
    struct Case {
        QString a, b;
        bool same;
    } const cases[] = {
        {"select * from t", "SELECT * FROM T", true},
        {"  select 1  ", "select 1", true},
        {"select\r\n1", "SELECT 1", true},
        {"select 1", "select 1\r\n", false},
        {"\tselect 1", "select 1", false},
        {"select 1", "select 2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(F_HistoryKey(c.a) == F_HistoryKey(c.b), c.same) << c.a.toStdString();
}

TEST_F(History, adds_newest_first_and_moves_a_repeated_statement_to_the_top) {
    S_AddHistory("select 1");
    S_AddHistory("select 1");
    EXPECT_EQ(entries(), QStringList{"select 1"});
    S_AddHistory("select 2");
    S_AddHistory("select 3");
    // " SELECT 1 " has the same key as "select 1". It moves to the top and the newer spelling
    // replaces the stored one.
    S_AddHistory(" SELECT 1 ");
    EXPECT_EQ(entries(), (QStringList{" SELECT 1 ", "select 3", "select 2"}));
    S_AddHistory("select 2");
    EXPECT_EQ(entries(), (QStringList{"select 2", " SELECT 1 ", "select 3"}));
}

TEST_F(History, the_twenty_first_statement_pushes_the_oldest_out) {
    // After 21 adds, slot 0 holds select 21 and slot 19 holds select 2; select 1 was pushed out.
    for (int i = 1; i <= 21; ++i) S_AddHistory(QStringLiteral("select %1").arg(i));
    ASSERT_EQ(gintHistoryMax, 19);
    EXPECT_EQ(gstrHistory[0], "select 21");
    EXPECT_EQ(gstrHistory[19], "select 2");
    S_AddHistory("select 10");  // found: moves, nothing falls out
    EXPECT_EQ(gintHistoryMax, 19);
    EXPECT_EQ(gstrHistory[0], "select 10");
    EXPECT_EQ(gstrHistory[19], "select 2");
}

TEST_F(History, deleting_moves_the_later_entries_up) {
    setHistory({"a", "b", "c"});
    // Deleting index 1 of a, b, c moves c up and clears slot 2. An index past the max, like 5,
    // changes nothing.
    S_DeleteHistory(1);
    EXPECT_EQ(entries(), (QStringList{"a", "c"}));
    EXPECT_TRUE(gstrHistory[2].isEmpty());
    S_DeleteHistory(5);
    EXPECT_EQ(gintHistoryMax, 1);
}

// The parser returns the index of the last entry and keeps each entry's trailing CRLF. A blank
// part ends the reading, so a blank first part gives no entries and the blank part in the last
// case hides "b".
TEST(HistoryFile, parses_entries_up_to_a_blank_part_and_at_most_twenty) {
    struct Case {
        QString text;
        QStringList expected;
    } const cases[] = {
        {"", {}},
        {"   ", {}},
        {"select 1\r\n" + kSep + "select\r\n2\r\n" + kSep + "\r\n", {"select 1\r\n", "select\r\n2\r\n"}},
        {"\r\n" + kSep + "select 1\r\n" + kSep, {}},
        {"a\r\n" + kSep + " \r\n\r\n" + kSep + "b\r\n" + kSep, {"a\r\n"}},
    };
    for (const auto& c : cases) {
        std::array<QString, kHistorySlots> parsed;
        const int max = F_ParseHistory(c.text, parsed);
        QStringList got;
        for (int i = 0; i <= max; ++i) got << parsed[size_t(i)];
        EXPECT_EQ(got, c.expected) << c.text.toStdString();
    }
    QString many;
    for (int i = 0; i < 25; ++i) many += QStringLiteral("select %1\r\n").arg(i) + kSep;
    std::array<QString, kHistorySlots> parsed;
    // 25 entries in the file, but only indexes 0 to 19 are filled, the last holding select 19.
    EXPECT_EQ(F_ParseHistory(many, parsed), 19);
    EXPECT_EQ(parsed[19], "select 19\r\n");
}

TEST_F(History, saves_in_code_page_932_and_loads_back_the_same_entries) {
    setHistory({"SELECT 名前\r\n\r\n  FROM 顧客", "select 1"});
    S_SaveHistory();
    // Saving drops the blank line inside the first entry and ends each entry with CRLF before its
    // separator. The bytes are the code page 932 form of that text.
    EXPECT_EQ(readBytes(gstrHistoryPath),
              toCp932("SELECT 名前\r\n  FROM 顧客\r\n" + kSep + "select 1\r\n" + kSep + "\r\n"));
    setHistory({"x"});
    S_LoadHistory();
    // Loaded entries come back with the CRLF the save added. Saving them again gives the same
    // bytes.
    EXPECT_EQ(entries(), (QStringList{"SELECT 名前\r\n  FROM 顧客\r\n", "select 1\r\n"}));
    // Saving what was loaded writes the same file again.
    const QByteArray before = readBytes(gstrHistoryPath);
    S_SaveHistory();
    EXPECT_EQ(readBytes(gstrHistoryPath), before);
}

TEST_F(History, a_missing_file_loads_an_empty_history) {
    // A missing file empties the history, replacing what memory held before.
    setHistory({"x"});
    S_LoadHistory();
    EXPECT_EQ(gintHistoryMax, -1);
}

TEST_F(History, deleting_every_entry_empties_the_file_so_they_stay_gone) {
    writeBytes(gstrHistoryPath, toCp932("select 1\r\n" + kSep + "\r\n"));
    S_LoadHistory();
    ASSERT_EQ(gintHistoryMax, 0);
    // Deleting the last entry and saving must still write the file. Otherwise the next load would
    // bring the deleted entry back.
    S_DeleteHistory(0);
    S_SaveHistory();
    S_LoadHistory();
    EXPECT_EQ(gintHistoryMax, -1);
}

// Each case is a file that parsing would not reproduce byte for byte: a blank first entry, only
// blank lines, a byte not valid in code page 932, and blank lines inside an entry. Loading and
// saving without a change must leave those bytes as found.
TEST_F(History, a_file_read_without_changes_is_never_rewritten) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"first_entry_blank", toCp932("\r\n" + kSep + "select 1\r\n" + kSep + "\r\n")},
        {"only_blank_lines", QByteArray("  \r\n\r\n")},
        {"not_code_page_932", QByteArray("select '\xFD'\r\n[NEXT HISTORY]\r\n\r\n")},
        {"blank_lines_inside", toCp932("select 1\r\n\r\n\r\nfrom t\r\n" + kSep + "\r\n")},
    };
    for (const Case& c : cases) {
        writeBytes(gstrHistoryPath, c.bytes);
        S_LoadHistory();
        S_SaveHistory();  // the console closed without a run
        EXPECT_EQ(readBytes(gstrHistoryPath), c.bytes) << c.name;
    }
    // A run is a change: the file is written then.
    S_AddHistory(QStringLiteral("select 2"));
    S_SaveHistory();
    EXPECT_TRUE(readBytes(gstrHistoryPath).startsWith("select 2\r\n[NEXT HISTORY]\r\n"));
}

// SetUp leaves gblnHistoryChanged true. This checks that an empty history writes no file even when
// marked changed.
TEST_F(History, an_empty_history_creates_no_file) {
    S_SaveHistory();
    EXPECT_FALSE(QFile::exists(gstrHistoryPath));
}

TEST_F(History, keeps_statements_with_their_passwords_masked_in_memory_and_on_disk) {
    // The N'...' value after PASSWORD = is masked as ******** already in memory. In the next
    // statement the word password as a column name and its compared value are kept.
    S_AddHistory(QStringLiteral("CREATE LOGIN u WITH PASSWORD = N'鍵pw'"));
    S_AddHistory(QStringLiteral("SELECT password FROM t WHERE password = 'x'"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("SELECT password FROM t WHERE password = 'x'"),
                                      QStringLiteral("CREATE LOGIN u WITH PASSWORD = ********")}));
    S_SaveHistory();
    EXPECT_FALSE(readBytes(gstrHistoryPath).contains(toCp932(QStringLiteral("鍵pw"))));
}

TEST_F(History, a_file_holding_a_password_loads_masked_and_is_written_again_masked) {
    writeBytes(gstrHistoryPath,
               "EXEC sp_password 'old', 'new'\r\n" + toCp932(kSep) + "select 1\r\n" + toCp932(kSep) + "\r\n");
    S_LoadHistory();
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("EXEC sp_password ********, ********\r\n"), QStringLiteral("select 1\r\n")}));
    S_SaveHistory();  // the console closed without a run
    EXPECT_EQ(readBytes(gstrHistoryPath),
              "EXEC sp_password ********, ********\r\n" + toCp932(kSep) + "select 1\r\n" + toCp932(kSep) + "\r\n");
}

#ifndef _WIN32
TEST_F(History, the_file_is_the_owners_alone_and_a_failed_write_leaves_the_old_one_whole) {
    // With umask 022 a newly created file would get mode 0644, so finding 0600 shows the save sets
    // the mode itself. The old umask is put back at the end.
    const mode_t oldMask = ::umask(022);
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    S_AddHistory(QStringLiteral("select 1"));
    S_SaveHistory();
    EXPECT_EQ(modeOf(gstrHistoryPath), 0600);

    // An older copy's file, open to everyone: tightened when written.
    ASSERT_EQ(::chmod(QFile::encodeName(gstrHistoryPath).constData(), 0644), 0);
    S_AddHistory(QStringLiteral("select 2"));
    S_SaveHistory();
    EXPECT_EQ(modeOf(gstrHistoryPath), 0600);

    const QByteArray old = readBytes(gstrHistoryPath);
    // A 4000-character entry makes the new file far larger than the limit set while full is in
    // scope, so this save cannot complete.
    S_AddHistory(QString(4000, u'x'));
    {
        const FileSizeLimit full(old.size() + 16);
        ASSERT_TRUE(full.active());
        S_SaveHistory();
    }
    // The failed save must leave the old bytes in place and no extra file in the folder. The flag
    // stays set, so a later save tries again.
    EXPECT_EQ(readBytes(gstrHistoryPath), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("History.dat")});
    // Still to be written: the next close tries again.
    EXPECT_TRUE(gblnHistoryChanged);
    ::umask(oldMask);
}
#endif

}  // namespace
