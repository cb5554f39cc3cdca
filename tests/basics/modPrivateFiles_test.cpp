/*
 * Checks, on non-Windows systems only, that files and folders the program makes get owner-only
 * permission bits. A umask of 022 is set for each test; without the program's own tightening, that
 * umask would leave files group- and world-readable. Helpers write a file with a chosen mode and
 * read back its bytes and stat mode bits. As the assertions show, F_SaveFileAtomically returns
 * false on success and true on failure. A failed save must leave the old file intact and no other
 * file in the folder.
 */
#include "basics/modPrivateFiles.h"
#include "basics/modINI.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#ifndef _WIN32
namespace {

// The permission bits as the system holds them.
int mode(const QString& path) {
    struct stat info {};
    // Masking with 07777 drops the file-type bits and keeps the special and permission bits. A
    // failed stat gives -1, so a missing file never matches an expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void put(const QString& path, const QByteArray& bytes, int intMode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // The mode is set after writing because the mode given at creation is reduced by the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(intMode)), 0);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>", so it never equals an expected content, including
    // empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class PrivateFiles : public ::testing::Test {
protected:
    // Fixes the umask so results don't depend on the test runner's. TearDown restores the old
    // value.
    void SetUp() override { oldMask = ::umask(022); }
    void TearDown() override { ::umask(oldMask); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
    mode_t oldMask = 0;
};

TEST_F(PrivateFiles, a_saved_file_is_the_owners_alone_new_or_old) {
    const QString fresh = path("new.ini");
    ASSERT_FALSE(F_SaveFileAtomically(fresh, "a"));
    EXPECT_EQ(mode(fresh), 0600);

    const QString loose = path("loose.ini");
    put(loose, "old", 0664);
    // An existing file that was group-writable must be tightened too, not only new files.
    ASSERT_FALSE(F_SaveFileAtomically(loose, "new"));
    EXPECT_EQ(mode(loose), 0600);
    EXPECT_EQ(bytesOf(loose), QByteArray("new"));
}

TEST_F(PrivateFiles, the_settings_writer_makes_and_tightens_its_file) {
    const QString ini = path("VLVN_S.ini");
    ASSERT_TRUE(F_WriteIni(QStringLiteral("Option"), QStringLiteral("TRACE"), QStringLiteral("TRUE"), ini));
    EXPECT_EQ(mode(ini), 0600);
    // The file is loosened between the two writes to show that every write tightens it again, not
    // only the first.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
    ASSERT_TRUE(F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("User"), QStringLiteral("sa"), ini));
    EXPECT_EQ(mode(ini), 0600);
}

TEST_F(PrivateFiles, a_failed_save_leaves_the_old_file_whole) {
    const QString file = path("VLVN_S.ini");
    const QByteArray old = QByteArray("[Option]\r\nTRACE=TRUE\r\n");
    put(file, old, 0600);
    {
        const FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        // A 4096-byte save must fail while `full` is in scope. The assertion before it stops the
        // test if the limit could not be made active.
        EXPECT_TRUE(F_SaveFileAtomically(file, QByteArray(4096, 'x')));
    }
    EXPECT_EQ(bytesOf(file), old);
    // Only the original file is listed, so the failed save left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("VLVN_S.ini")});
}

TEST_F(PrivateFiles, folders_made_are_0700_and_folders_there_are_left_alone) {
    const QString there = path("there");
    ASSERT_TRUE(QDir().mkdir(there));
    ASSERT_EQ(::chmod(QFile::encodeName(there).constData(), 0755), 0);
    ASSERT_TRUE(F_MakePrivatePath(there + QStringLiteral("/a/b/")));
    EXPECT_EQ(mode(there), 0755);
    EXPECT_EQ(mode(there + QStringLiteral("/a")), 0700);
    EXPECT_EQ(mode(there + QStringLiteral("/a/b")), 0700);

    EXPECT_TRUE(F_MakePrivateFolder(there + QStringLiteral("/c/")));
    EXPECT_EQ(mode(there + QStringLiteral("/c")), 0700);
    // Only the last folder level is made; with the parent d missing, the call fails.
    EXPECT_FALSE(F_MakePrivateFolder(there + QStringLiteral("/d/e/")));  // one level only
}

TEST_F(PrivateFiles, a_file_prepared_for_appending_is_private_and_keeps_its_text) {
    const QString fresh = path("SQLS20091104.log");
    S_PreparePrivateFile(fresh);
    EXPECT_EQ(mode(fresh), 0600);
    EXPECT_EQ(bytesOf(fresh), QByteArray());

    const QString loose = path("old.log");
    put(loose, "kept", 0666);
    S_PreparePrivateFile(loose);
    EXPECT_EQ(mode(loose), 0600);
    EXPECT_EQ(bytesOf(loose), QByteArray("kept"));

    // Read-only stays read-only: the trace writer skips such a file.
    const QString readOnly = path("ro.log");
    put(readOnly, "ro", 0444);
    S_PreparePrivateFile(readOnly);
    // A 0444 file ends at 0400: group and other bits are removed, but no write bit is added.
    EXPECT_EQ(mode(readOnly), 0400);
}

}  // namespace
#endif
