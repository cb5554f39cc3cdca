/*
 * Checks the order in which F_SharedFilePath looks for a read-only file. The settings folder held
 * in gstrAppPath comes first, then share/velvane beside the given bin folder. If neither holds a
 * regular file, the path in the settings folder is returned. Install sets gstrAppPath for each
 * test and clears it on destruction.
 */
#include "basics/modSharedFiles.h"
#include "basics/modCommon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// An installation under a temporary prefix: the program in bin/, its read-only
// files in share/velvane/, and a settings folder elsewhere.
struct Install {
    QTemporaryDir prefix;
    QTemporaryDir appFolder;
    // Members are initialised in declaration order, so prefix exists before bin and share are
    // built from it.
    QString bin = prefix.filePath(QStringLiteral("bin"));
    QString share = prefix.filePath(QStringLiteral("share/velvane"));
    Install() {
        QDir().mkpath(bin);
        QDir().mkpath(share);
        gstrAppPath = appFolder.path() + QLatin1Char('/');
    }
    ~Install() { gstrAppPath.clear(); }
    // Opening for writing creates an empty file. A failed ASSERT here ends only put, not the test.
    static void put(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};
}  // namespace

TEST(SharedFiles, a_file_beside_the_program_comes_first) {
    Install install;
    Install::put(install.appFolder.filePath(QStringLiteral("Help_S.txt")));
    Install::put(install.share + QStringLiteral("/Help_S.txt"));
    EXPECT_EQ(F_SharedFilePath(QStringLiteral("Help_S.txt"), install.bin),
              install.appFolder.filePath(QStringLiteral("Help_S.txt")));
}

TEST(SharedFiles, an_installed_program_finds_its_file_in_share) {
    Install install;
    Install::put(install.share + QStringLiteral("/Help_S.txt"));
    EXPECT_EQ(F_SharedFilePath(QStringLiteral("Help_S.txt"), install.bin),
              QDir::cleanPath(install.share + QStringLiteral("/Help_S.txt")));
}

TEST(SharedFiles, a_missing_file_is_named_beside_the_program) {
    Install install;
    // A folder of that name is not the file.
    QDir().mkpath(install.share + QStringLiteral("/Readme_S.txt"));
    EXPECT_EQ(F_SharedFilePath(QStringLiteral("Readme_S.txt"), install.bin),
              install.appFolder.filePath(QStringLiteral("Readme_S.txt")));
}
