/*
 * Checks that, once the failure boxes are installed, an unregistered screen is reported as
 * unavailable, and that opening it fails with exactly one message box saying it cannot be used
 * yet.
 */
#include "services/screens/modFailureBoxes.h"

#include "services/modScreens.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST(FailureBoxes, an_unregistered_screen_is_said_to_be_not_available) {
    S_InstallFailureBoxes();
    ScriptedDialogsGuard dialogs;
    EXPECT_FALSE(F_IsScreenAvailable(QStringLiteral("frmMissing")));
    EXPECT_FALSE(F_OpenScreen(ScreenName<ScreenRequest>{QStringLiteral("frmMissing")}, {}));
    EXPECT_EQ(dialogs->messageTexts(), QStringList{QStringLiteral("この画面はまだ利用できません。")});
}
