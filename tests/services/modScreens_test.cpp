#include "services/modScreens.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

const ScreenName<RenameRequest> kProbe{QStringLiteral("frmProbe")};

}  // namespace

TEST(ScreenRegistry, opens_a_registered_screen_with_its_request) {
    RenameRequest seen;
    S_RegisterScreen(kProbe, [&](const RenameRequest& request) {
        seen = request;
        return true;
    });
    EXPECT_TRUE(F_IsScreenAvailable(kProbe));
    EXPECT_TRUE(F_OpenScreen(kProbe, {.object = QStringLiteral("dbo.T1")}));
    EXPECT_EQ(seen.object, QStringLiteral("dbo.T1"));
    S_UnregisterScreen(kProbe);
}

TEST(ScreenRegistry, says_an_unregistered_screen_is_not_available) {
    ScriptedDialogsGuard dialogs;
    EXPECT_FALSE(F_IsScreenAvailable(QStringLiteral("frmMissing")));
    EXPECT_FALSE(F_OpenScreen(ScreenName<ScreenRequest>{QStringLiteral("frmMissing")}, {}));
    EXPECT_EQ(dialogs->messageTexts(), QStringList{QStringLiteral("この画面はまだ利用できません。")});
}

// A name registered with another request type is not the screen the caller
// asks for: it is refused as unavailable, never handed the wrong request.
TEST(ScreenRegistry, a_screen_registered_for_another_request_is_not_opened) {
    ScriptedDialogsGuard dialogs;
    bool opened = false;
    S_RegisterScreen(ScreenName<ScreenRequest>{kProbe.name}, [&](const ScreenRequest&) { return opened = true; });
    EXPECT_FALSE(F_OpenScreen(kProbe, {}));
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs->messageTexts(), QStringList{QStringLiteral("この画面はまだ利用できません。")});
    S_UnregisterScreen(kProbe);
}

TEST(ScreenRegistry, a_dialog_gives_its_text_back_to_the_asker) {
    S_RegisterScreen(kProbe, [](const RenameRequest& request) {
        request.answer(request.object + QStringLiteral("!"));
        return true;
    });
    EXPECT_EQ(F_AskScreen(kProbe, {.object = QStringLiteral("A")}), QStringLiteral("A!"));
    S_UnregisterScreen(kProbe);
    ScriptedDialogsGuard dialogs;
    EXPECT_EQ(F_AskScreen(kProbe, {.object = QStringLiteral("A")}), QString());
}
