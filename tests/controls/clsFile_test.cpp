/*
 * Exercises the file and folder helpers in a fresh temporary directory that holds one empty file,
 * a.txt. The existence checks must tell files from folders. The file and folder dialogs go through
 * the scripted double so the request each helper builds can be read back. qtFileFilter, which
 * turns "description|pattern" pairs into Qt filter syntax, is checked on its own.
 */
#include "controls/clsFile.h"
#include "controls/clsFolder.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FilesAndFolders : public ::testing::Test {
protected:
    // An empty a.txt is enough for the existence checks; if it cannot be created the test stops
    // before any case runs. The directory and file are removed when the fixture is destroyed.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        filePath = dir.filePath(QStringLiteral("a.txt"));
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    QString filePath;
    clsFile files;
    clsFolder folders;
};

TEST_F(FilesAndFolders, existence_tests_tell_files_from_folders) {
    struct Case {
        QString path;
        bool isFile;
        bool isFolder;
    } const cases[] = {
        {filePath, true, false},
        {filePath + QStringLiteral("/"), false, false},
        {dir.path(), false, true},
        {dir.path() + QStringLiteral("/"), false, true},
        {dir.filePath(QStringLiteral("none")), false, false},
        {dir.filePath(QStringLiteral("none/")), false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.F_ExistFile(c.path), c.isFile) << c.path.toStdString();
        EXPECT_EQ(folders.F_ExistFolder(c.path), c.isFolder) << c.path.toStdString();
    }
}

TEST_F(FilesAndFolders, save_dialog_gets_title_start_folder_filters_and_default_extension) {
    ScriptedDialogsGuard scripted;
    // The scripted answer carries spaces on both sides, and the helper returns it trimmed.
    scripted->answerFile(QStringLiteral("  /tmp/list.txt  "));
    const QString chosen =
        files.F_GetFileDialog(false, nullptr, QStringLiteral("テキストファイル (*.txt)|*.txt|すべてのファイル|*.*"),
                              dir.path(), QStringLiteral("テキストに名前を付けて保存"), QStringLiteral("txt"));
    EXPECT_EQ(chosen, QStringLiteral("/tmp/list.txt"));
    ASSERT_EQ(scripted->calls().size(), 1u);
    const FileDialogRequest& request = scripted->calls().front().file;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("テキストに名前を付けて保存"));
    EXPECT_EQ(request.startDir, dir.path());
    // Each "text|pattern" pair becomes one Qt filter, joined by ";;". "*.*" becomes "*", and a
    // description without its pattern in parentheses gets one appended.
    EXPECT_EQ(request.filter, QStringLiteral("テキストファイル (*.txt);;すべてのファイル (*)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
}

TEST_F(FilesAndFolders, open_dialog_asks_for_an_existing_file_without_suffix) {
    ScriptedDialogsGuard scripted;
    scripted->answerFile(filePath);
    EXPECT_EQ(files.F_GetFileDialog(true, nullptr, QStringLiteral("SQLファイル (*.sql)|*.sql"), QString(),
                                    QStringLiteral("開く"), QStringLiteral("sql")),
              filePath);
    const FileDialogRequest& request = scripted->calls().front().file;
    EXPECT_TRUE(request.open);
    // An open dialog asks for an existing file, so no default suffix is sent even though "sql" was
    // passed.
    EXPECT_EQ(request.defaultSuffix, QString());
}

TEST_F(FilesAndFolders, long_chosen_paths_are_kept_whole) {
    ScriptedDialogsGuard scripted;
    // A 300-character file name must come back whole, with no length cut.
    const QString longPath = QStringLiteral("/data/") + QString(300, QLatin1Char('x')) + QStringLiteral(".csv");
    scripted->answerFile(longPath);
    EXPECT_EQ(files.F_GetFileDialog(false, nullptr, QString(), QString(), QString(), QStringLiteral("csv")), longPath);
}

// Empty answers stand for a cancelled dialog, and both helpers return an empty path. Both answers
// were scripted, so nothing counts as unscripted.
TEST_F(FilesAndFolders, cancelled_dialogs_give_an_empty_path) {
    ScriptedDialogsGuard scripted;
    scripted->answerFile(QString());
    scripted->answerFolder(QString());
    EXPECT_EQ(files.F_GetFileDialog(true, nullptr, QString(), QString(), QString(), QString()), QString());
    EXPECT_EQ(folders.F_GetFolder(nullptr, QStringLiteral("フォルダを選択してください"), QString()), QString());
    EXPECT_FALSE(scripted->anyUnscripted());
}

// The first call starts at the existing temporary directory; the second names a missing folder, so
// its request carries no root path. The padded answer " /srv/out " also comes back trimmed.
TEST_F(FilesAndFolders, folder_dialog_starts_at_the_root_only_when_it_exists) {
    ScriptedDialogsGuard scripted;
    scripted->answerFolder(QStringLiteral(" /srv/out "));
    scripted->answerFolder(QStringLiteral("/srv/out"));
    EXPECT_EQ(folders.F_GetFolder(nullptr, QStringLiteral("出力先"), dir.path()), QStringLiteral("/srv/out"));
    EXPECT_EQ(folders.F_GetFolder(nullptr, QStringLiteral("出力先"), dir.filePath(QStringLiteral("gone"))),
              QStringLiteral("/srv/out"));
    const auto calls = scripted->callsOf(DialogCall::Kind::FolderDialog);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].title, QStringLiteral("出力先"));
    EXPECT_EQ(calls[0].rootPath, dir.path());
    EXPECT_EQ(calls[1].rootPath, QString());
}

// A description that already shows its pattern in parentheses is kept as it is. Patterns separated
// by ";" are joined by spaces inside one pair of parentheses, and an empty string stays empty.
TEST(FileFilters, pairs_become_qt_filters) {
    struct Case {
        const char* input;
        const char* expected;
    } const cases[] = {
        {"CSVファイル(*.csv)|*.csv", "CSVファイル(*.csv)"},
        {"すべてのファイル|*.*", "すべてのファイル (*)"},
        {"テキスト (*.txt)|*.txt|SQL|*.sql", "テキスト (*.txt);;SQL (*.sql)"},
        {"区切り|*.csv;*.txt", "区切り (*.csv *.txt)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

}  // namespace
