// Where the program keeps its files: beside itself, in VELVANE_HOME, or in the
// user's XDG folders.
#include "basics/modAppPaths.h"

#include "basics/modCommon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace {

// The folders in the results end in '/', so the expected values are built with it.
QString slash(const QString& folder) { return folder + QLatin1Char('/'); }

// These paths are process-wide globals that S_SetAppPaths fills in. Clearing them keeps one test's
// values from reaching the next.
void forgetPaths() {
    for (QString* path : {&gstrAppPath, &gstrIniPath, &gstrDicPath, &gstrStatePath, &gstrOutputPath}) path->clear();
}

// A program folder of each kind under one temporary root: a build folder, an
// installation (bin/ beside share/velvane/) and a home folder.
struct Places {
    QTemporaryDir root;
    QString build = root.filePath(QStringLiteral("build/bin"));
    QString installedBin = root.filePath(QStringLiteral("prefix/bin"));
    QString home = root.filePath(QStringLiteral("home"));
    // Only the layout tells the kinds apart: an installation is a bin folder with share/velvane
    // under the same prefix, and the build folder has no such sibling.
    Places() {
        QDir().mkpath(build);
        QDir().mkpath(installedBin);
        QDir().mkpath(root.filePath(QStringLiteral("prefix/share/velvane")));
        QDir().mkpath(home);
    }
    // Clears the globals on destruction, so a test that calls S_SetAppPaths leaves nothing set
    // even when an assertion ends it early.
    ~Places() { forgetPaths(); }
};

TEST(AppPaths, the_rule_follows_the_program_folder_and_the_environment) {
    Places p;
    const QString userConfig = slash(p.home) + QStringLiteral(".config/velvane/");
    const QString userState = slash(p.home) + QStringLiteral(".local/state/velvane/");
    const QString custom = p.root.filePath(QStringLiteral("custom"));
    const QString docs = p.root.filePath(QStringLiteral("docs"));
    // As these cases use it, AppEnvironment holds, in order: VELVANE_HOME, the home folder, the
    // XDG config folder, the XDG state folder and a documents folder.
    struct Case {
        const char* name;
        QString program;
        AppEnvironment environment;
        AppFolderRule rule;
        QString config, state, output;
    } const cases[] = {
        {"build_folder",
         p.build,
         {{}, p.home, {}, {}, {}},
         AppFolderRule::ProgramFolder,
         slash(p.build),
         slash(p.build),
         slash(p.build)},
        {"installed",
         p.installedBin,
         {{}, p.home, {}, {}, {}},
         AppFolderRule::UserFolders,
         userConfig,
         userState,
         userState},
        {"installed_with_documents",
         p.installedBin,
         {{}, p.home, {}, {}, docs},
         AppFolderRule::UserFolders,
         userConfig,
         userState,
         slash(docs)},
        {"system_folder",
         QStringLiteral("/usr/bin"),
         {{}, p.home, {}, {}, {}},
         AppFolderRule::UserFolders,
         userConfig,
         userState,
         userState},
        {"xdg_variables",
         p.installedBin,
         {{}, p.home, custom + QStringLiteral("/c"), custom + QStringLiteral("/s"), {}},
         AppFolderRule::UserFolders,
         custom + QStringLiteral("/c/velvane/"),
         custom + QStringLiteral("/s/velvane/"),
         custom + QStringLiteral("/s/velvane/")},
        // The XDG rules ignore a relative path.
        {"relative_xdg_variables",
         p.installedBin,
         {{}, p.home, QStringLiteral("rel/c"), QStringLiteral("rel/s"), {}},
         AppFolderRule::UserFolders,
         userConfig,
         userState,
         userState},
        {"velvane_home_over_a_build_folder",
         p.build,
         {custom, p.home, {}, {}, docs},
         AppFolderRule::VelvaneHome,
         slash(custom),
         slash(custom),
         slash(custom)},
        {"velvane_home_over_an_installation",
         p.installedBin,
         {custom, p.home, {}, {}, {}},
         AppFolderRule::VelvaneHome,
         slash(custom),
         slash(custom),
         slash(custom)},
    };
    // A set VELVANE_HOME wins over both layouts and puts config, state and output all in that
    // folder, even when a documents folder is given. Without it, a build folder keeps everything
    // beside the program, while an installation or /usr/bin uses home-based XDG folders, with
    // output in the documents folder when one is given and otherwise in the state folder.
    for (const Case& c : cases) {
        const AppFolders folders = F_ChooseAppFolders(c.program, c.environment);
        EXPECT_EQ(folders.rule, c.rule) << c.name;
        EXPECT_EQ(folders.strConfig, c.config) << c.name;
        EXPECT_EQ(folders.strState, c.state) << c.name;
        EXPECT_EQ(folders.strOutput, c.output) << c.name;
    }
}

TEST(AppPaths, an_installation_is_known_by_its_layout_even_to_root) {
    Places p;
    // Writable for whoever runs the test, root included, and still not the place for the user's files.
    EXPECT_TRUE(QFileInfo(p.installedBin).isWritable());
    EXPECT_TRUE(F_IsInstalledProgramFolder(p.installedBin));
    // Being writable on disk is not enough here: an installed layout counts as not writable, and
    // so does a folder that does not exist.
    EXPECT_FALSE(F_ProgramFolderIsWritable(p.installedBin));
    EXPECT_FALSE(F_IsInstalledProgramFolder(p.build));
    EXPECT_TRUE(F_ProgramFolderIsWritable(p.build));
    EXPECT_FALSE(F_ProgramFolderIsWritable(p.root.filePath(QStringLiteral("missing"))));
}

TEST(AppPaths, a_first_start_in_the_user_folders_makes_empty_folders_and_copies_nothing) {
    Places p;
    // Chooses the installed rule and applies it. S_SetAppPaths creates the config and state
    // folders but, as the iterator below checks, writes no file anywhere under the root.
    S_SetAppPaths(F_ChooseAppFolders(p.installedBin, {{}, p.home, {}, {}, {}}));
    EXPECT_EQ(gstrIniPath, slash(p.home) + QStringLiteral(".config/velvane/VLVN_S.ini"));
    EXPECT_EQ(gstrDicPath, slash(p.home) + QStringLiteral(".config/velvane/VLVN_S.dic"));
    EXPECT_EQ(F_StateFolder(), slash(p.home) + QStringLiteral(".local/state/velvane/"));
    EXPECT_EQ(F_OutputFolder(), F_StateFolder());
    EXPECT_TRUE(QFileInfo(gstrAppPath).isDir());
    EXPECT_TRUE(QFileInfo(F_StateFolder()).isDir());
    QDirIterator files(p.root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // gtest evaluates the streamed message only when the expectation fails, that is when a file
    // exists, so next() then names the first stray file.
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

TEST(AppPaths, the_program_folder_rule_keeps_everything_beside_the_program) {
    // The overload taking a single folder applies the program-folder rule, so the settings, state
    // and output all land under "/".
    S_SetAppPaths(QStringLiteral("/"));
    EXPECT_EQ(gstrIniPath, QStringLiteral("/VLVN_S.ini"));
    EXPECT_EQ(F_StateFolder(), QStringLiteral("/"));
    EXPECT_EQ(F_OutputFolder(), QStringLiteral("/"));
    // This test has no Places to clean up after it, so it clears the globals itself.
    forgetPaths();
}

}  // namespace
