/*
 * Tests the start-up sequence with its messages captured. RecordingDialogs replaces the dialog
 * seam and stores each message together with the global title at that moment, so a test can tell
 * whether the title was already set. The fixture points the program and lock folders at temporary
 * directories and supplies a data-access probe that succeeds. TearDown ends the program so the
 * global helpers do not carry over between tests. The cases cover a normal start, a second copy, a
 * failing probe, and failures inside the login screen's own steps.
 */
#include "services/screens/modStartUpShown.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/clsControl.h"
#include "controls/clsFile.h"
#include "controls/clsFolder.h"
#include "controls/clsListBoxEX.h"
#include "services/clsSingleInstance.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdexcept>
#include <vector>

namespace {

// Turns the UTF-8 literals holding the Japanese message texts into QString.
QString u(const char* text) { return QString::fromUtf8(text); }

const QString kTwice = u("二重起動はできません。");
const QString kNoDataAccess = u("お使いのマシンにはMDACが正しくインストールされていません！");

struct Shown {
    QString text;
    QString caption;
    MsgIcon icon;
};

// Records each message with the caption it would carry.
class RecordingDialogs final : public DialogSeam {
public:
    explicit RecordingDialogs(std::vector<Shown>& shown) : shown_(shown) {}
    // Records gstrTitle rather than any caption argument, and answers with the default button so
    // the code under test carries on as if the user had accepted.
    MsgResult message(QWidget*, const QString& text, MsgIcon icon, MsgButtons, MsgResult defaultButton) override {
        shown_.push_back({text, gstrTitle, icon});
        return defaultButton;
    }
    // The other dialog kinds answer as if cancelled or empty.
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString fileDialog(QWidget*, const FileDialogRequest&) override { return {}; }
    QString folderDialog(QWidget*, const QString&, const QString&) override { return {}; }
    void setClipboardText(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool openTextViewer(const QString&) override { return false; }

private:
    std::vector<Shown>& shown_;
};

// True while any of the four control helpers is alive; the tests check gclsString separately.
bool anyControlHelper() { return gclsFile || gclsFolder || gclsControl || gclsListBoxEX; }

class StartUpShown : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    QTemporaryDir lockDir;
    std::vector<Shown> shown;
    StartUpSettings settings;

    void SetUp() override {
        setDialogs(std::make_unique<RecordingDialogs>(shown));
        settings.programFolder = programDir.path();
        settings.lockFolder = lockDir.path();
        settings.probeDataAccess = [] { return u("ODBC 03.52 / FreeTDS 1.3"); };
        // Cleared so a test can see that the title is still empty when an early message appears.
        gstrTitle.clear();
    }
    void TearDown() override {
        // Ends the program even after a failed start, so one test's globals do not leak into the
        // next.
        S_EndProgramShown();
        setDialogs(nullptr);
    }
};

TEST_F(StartUpShown, a_first_start_makes_the_control_helpers_before_the_login_screen_prepares) {
    bool helpersWhilePreparing = false;
    // Records whether all four helpers already exist at the moment the login screen is prepared.
    settings.prepareLoginScreen = [&] {
        helpersWhilePreparing = gclsFile && gclsFolder && gclsControl && gclsListBoxEX;
        return true;
    };
    ASSERT_EQ(F_StartUpShown(settings), StartUpResult::Started);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(helpersWhilePreparing);
    EXPECT_TRUE(gclsString && gclsFile && gclsFolder && gclsControl && gclsListBoxEX);

    S_EndProgramShown();
    EXPECT_FALSE(gclsString || anyControlHelper());
}

TEST_F(StartUpShown, a_second_copy_is_told_once_before_the_title_is_set) {
    // Another holder of the same lock folder makes this start the second copy.
    clsSingleInstance other(settings.lockFolder);
    ASSERT_EQ(other.F_Acquire(), clsSingleInstance::Result::Acquired);
    EXPECT_EQ(F_StartUpShown(settings), StartUpResult::AlreadyRunning);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kTwice);
    EXPECT_EQ(shown[0].caption, QString()) << "the title is not set yet";
    EXPECT_EQ(shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(anyControlHelper());
}

TEST_F(StartUpShown, a_missing_data_access_library_is_told_once_without_a_caption) {
    // A throwing probe stands for a missing data-access library. It is reported before the title
    // is set, so the caption is empty.
    settings.probeDataAccess = []() -> QString { throw std::runtime_error("no driver manager"); };
    EXPECT_EQ(F_StartUpShown(settings), StartUpResult::DataAccessBroken);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kNoDataAccess);
    EXPECT_EQ(shown[0].caption, QString());
    EXPECT_EQ(shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(StartUpShown, a_failure_in_the_login_screens_own_steps_carries_the_title_and_frees_the_helpers) {
    // A throw from placement and a false from preparation both count as the data-access failure.
    // Both come after the title is set, and the helpers are freed either way.
    settings.placeLoginScreen = []() -> bool { throw std::runtime_error("placement"); };
    EXPECT_EQ(F_StartUpShown(settings), StartUpResult::DataAccessBroken);
    EXPECT_FALSE(anyControlHelper());
    // Removes the throwing placement so the second start reaches preparation.
    settings.placeLoginScreen = nullptr;
    settings.prepareLoginScreen = [] { return false; };
    EXPECT_EQ(F_StartUpShown(settings), StartUpResult::DataAccessBroken);
    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.text, kNoDataAccess);
        EXPECT_EQ(s.caption, u("Velvane for SQL Server(MSDE)"));
    }
    EXPECT_FALSE(gclsString || anyControlHelper());
}

}  // namespace
