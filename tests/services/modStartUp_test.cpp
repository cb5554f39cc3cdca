/*
 * Tests the program start. S_SetAppPaths derives the settings and dictionary paths, and
 * clsSingleInstance takes a lock in a folder. F_StartUp runs steps in a fixed order: take the
 * lock, probe data access, set the title, prepare the login screen, load the INI options, then
 * place the login screen. F_StartUpMessage turns a result into the text to show. The fixture
 * points programFolder and lockFolder at temporary folders and calls S_EndProgram after each test.
 */
#include "services/modStartUp.h"

#include "basics/clsString.h"
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "services/clsSingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

const QString kTwice = u("二重起動はできません。");
const QString kNoDataAccess = u("お使いのマシンにはMDACが正しくインストールされていません！");

// Whether or not the folder ends in a slash, gstrAppPath ends in exactly one, and the file names
// are appended to it.
TEST(AppPaths, settings_and_dictionary_sit_in_the_program_folder_with_one_separator) {
    struct Case {
        const char* folder;
        const char* app;
        const char* ini;
        const char* dic;
    } const cases[] = {
        {"/opt/velvane", "/opt/velvane/", "/opt/velvane/VLVN_S.ini", "/opt/velvane/VLVN_S.dic"},
        {"/opt/velvane/", "/opt/velvane/", "/opt/velvane/VLVN_S.ini", "/opt/velvane/VLVN_S.dic"},
        {"/", "/", "/VLVN_S.ini", "/VLVN_S.dic"},
    };
    for (const Case& c : cases) {
        S_SetAppPaths(u(c.folder));
        EXPECT_EQ(gstrAppPath, u(c.app)) << c.folder;
        EXPECT_EQ(gstrIniPath, u(c.ini)) << c.folder;
        EXPECT_EQ(gstrDicPath, u(c.dic)) << c.folder;
    }
}

// Both holders use the same lock folder. Once the first releases, the second can acquire.
TEST(SingleInstance, a_second_holder_is_refused_until_the_first_lets_go) {
    QTemporaryDir dir;
    clsSingleInstance first(dir.path());
    clsSingleInstance second(dir.path());
    ASSERT_EQ(first.F_Acquire(), clsSingleInstance::Result::Acquired);
    EXPECT_EQ(second.F_Acquire(), clsSingleInstance::Result::HeldByAnother);
    first.S_Release();
    EXPECT_EQ(second.F_Acquire(), clsSingleInstance::Result::Acquired);
}

class StartUp : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    QTemporaryDir lockDir;
    StartUpSettings settings;

    // The probe returns a fixed version text. gstrTitle is cleared so a test can tell whether the
    // start set it.
    void SetUp() override {
        settings.programFolder = programDir.path();
        settings.lockFolder = lockDir.path();
        settings.probeDataAccess = [] { return u("ODBC 03.52 / FreeTDS 1.3"); };
        gstrTitle.clear();
    }
    void TearDown() override { S_EndProgram(); }
};

// The INI turns on saved positions and tracing. The callbacks record gstrTitle and gblnSavePos at
// the moment each login-screen step runs, which shows the order of the steps.
TEST_F(StartUp, a_first_start_sets_the_session_up_and_loads_the_options) {
    QFile ini(programDir.filePath(u("VLVN_S.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Option]\r\nSAVEP=TRUE\r\nTRACE=TRUE\r\n");
    ini.close();
    gstrDefaultOwner = u("left over");
    QString titleWhilePreparing;
    bool savePosWhilePreparing = true;
    bool savePosWhilePlacing = false;
    settings.prepareLoginScreen = [&] {
        titleWhilePreparing = gstrTitle;
        savePosWhilePreparing = gblnSavePos;
        return true;
    };
    settings.placeLoginScreen = [&] {
        savePosWhilePlacing = gblnSavePos;
        return true;
    };
    // gblnSavePos starts false, so a true value seen while placing can only come from the loaded
    // INI.
    gblnSavePos = false;

    ASSERT_EQ(F_StartUp(settings), StartUpResult::Started);

    EXPECT_EQ(F_StartUpMessage(StartUpResult::Started), QString());
    EXPECT_EQ(gstrAdoVersion, u("ODBC 03.52 / FreeTDS 1.3"));
    EXPECT_EQ(gstrTitle, u("Velvane for SQL Server(MSDE)"));
    EXPECT_EQ(gstrDBKind, u("S"));
    EXPECT_EQ(gstrDefaultOwner, QString());
    EXPECT_EQ(gstrIniPath, programDir.path() + u("/VLVN_S.ini"));
    EXPECT_TRUE(gblnTrace);
    EXPECT_EQ(titleWhilePreparing, gstrTitle);
    EXPECT_FALSE(savePosWhilePreparing) << "options load after the login screen's preparation";
    EXPECT_TRUE(savePosWhilePlacing) << "the login screen is placed with the options loaded";
    EXPECT_TRUE(gclsString);

    S_EndProgram();
    EXPECT_FALSE(gclsString);
}

// A forked child takes the lock and reports 'y' through the ready pipe, then blocks until the
// parent closes its end of the quit pipe. While the lock is held, the start is refused before the
// probe runs or the title is set. After the child dies without releasing, a new start succeeds.
TEST_F(StartUp, a_second_copy_is_refused_and_a_crashed_one_blocks_nothing) {
    int ready[2];
    int quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t other = fork();
    ASSERT_NE(other, -1);
    if (other == 0) {
        // Another copy of the program that holds the lock and then dies without letting go.
        close(ready[0]);
        close(quit[1]);
        clsSingleInstance lock(settings.lockFolder);
        const char state = lock.F_Acquire() == clsSingleInstance::Result::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        char dummy;
        (void)!read(quit[0], &dummy, 1);
        // _exit ends the child without running destructors, so the lock is never released by the
        // child's own code.
        _exit(0);
    }
    close(ready[1]);
    close(quit[0]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');

    bool probed = false;
    settings.probeDataAccess = [&] {
        probed = true;
        return u("x");
    };
    EXPECT_EQ(F_StartUp(settings), StartUpResult::AlreadyRunning);
    EXPECT_EQ(F_StartUpMessage(StartUpResult::AlreadyRunning), kTwice);
    EXPECT_EQ(gstrTitle, QString()) << "the title is not set yet";
    EXPECT_FALSE(probed);

    // Closing the write end makes the child's read return at end-of-file, so the child exits.
    close(quit[1]);
    int status = 0;
    // Waits until the child is gone before trying to start again.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    close(ready[0]);

    EXPECT_EQ(F_StartUp(settings), StartUpResult::Started);
}

// A probe that throws ends the start before the title is set. The lock is freed, since a second
// start in the same test succeeds without S_EndProgram running in between.
TEST_F(StartUp, a_missing_data_access_library_ends_the_start_and_frees_the_lock) {
    settings.probeDataAccess = []() -> QString { throw std::runtime_error("no driver manager"); };
    EXPECT_EQ(F_StartUp(settings), StartUpResult::DataAccessBroken);
    EXPECT_EQ(F_StartUpMessage(StartUpResult::DataAccessBroken), kNoDataAccess);
    EXPECT_EQ(gstrTitle, QString());

    settings.probeDataAccess = [] { return u("ok"); };
    EXPECT_EQ(F_StartUp(settings), StartUpResult::Started);
}

// Both a throw from the place step and a false return from the prepare step give DataAccessBroken
// after the title has been set, and gclsString is not left set.
TEST_F(StartUp, a_failure_in_the_login_screens_own_steps_carries_the_title) {
    settings.placeLoginScreen = []() -> bool { throw std::runtime_error("placement"); };
    EXPECT_EQ(F_StartUp(settings), StartUpResult::DataAccessBroken);
    EXPECT_EQ(gstrTitle, u("Velvane for SQL Server(MSDE)"));
    // An empty place callback is allowed.
    settings.placeLoginScreen = nullptr;
    settings.prepareLoginScreen = [] { return false; };
    gstrTitle.clear();
    EXPECT_EQ(F_StartUp(settings), StartUpResult::DataAccessBroken);
    EXPECT_EQ(gstrTitle, u("Velvane for SQL Server(MSDE)"));
    EXPECT_FALSE(gclsString);
}

}  // namespace
