#include "services/modScreens.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const ScreenName<RenameRequest> kProbe{QStringLiteral("frmProbe")};

// Records the asking screens the missing-screen handler was given, as the
// screens' handler shows its box over them.
struct MissingScreens {
    std::vector<QWidget*> parents;
    MissingScreens() {
        S_SetMissingScreenHandler([this](QWidget* parent) { parents.push_back(parent); });
    }
    ~MissingScreens() { S_SetMissingScreenHandler(nullptr); }
};

// Stands for an asking screen; only its address is used.
QWidget* asker() { return reinterpret_cast<QWidget*>(0x1000); }

}  // namespace

TEST(ScreenRegistry, opens_a_registered_screen_with_its_request) {
    RenameRequest seen;
    S_RegisterScreen(kProbe, [&](const RenameRequest& request) {
        seen = request;
        return true;
    });
    EXPECT_TRUE(F_IsScreenAvailable(kProbe));
    EXPECT_TRUE(F_OpenScreen(kProbe, {.object = {QStringLiteral("dbo"), QStringLiteral("T1")}}));
    EXPECT_EQ(seen.object, (ObjectName{QStringLiteral("dbo"), QStringLiteral("T1")}));
    S_UnregisterScreen(kProbe);
}

TEST(ScreenRegistry, hands_an_unregistered_screen_to_the_missing_screen_handler) {
    {
        MissingScreens missing;
        EXPECT_FALSE(F_IsScreenAvailable(QStringLiteral("frmMissing")));
        EXPECT_FALSE(F_OpenScreen(ScreenName<ScreenRequest>{QStringLiteral("frmMissing")}, {.parent = asker()}));
        EXPECT_EQ(missing.parents, std::vector<QWidget*>{asker()});
    }
    // With no handler set nothing is said, and the screen still does not open.
    EXPECT_FALSE(F_OpenScreen(ScreenName<ScreenRequest>{QStringLiteral("frmMissing")}, {}));
}

// A name registered with another request type is not the screen the caller
// asks for: it is refused as unavailable, never handed the wrong request.
TEST(ScreenRegistry, a_screen_registered_for_another_request_is_not_opened) {
    MissingScreens missing;
    bool opened = false;
    S_RegisterScreen(ScreenName<ScreenRequest>{kProbe.name}, [&](const ScreenRequest&) { return opened = true; });
    EXPECT_FALSE(F_OpenScreen(kProbe, {}));
    EXPECT_FALSE(opened);
    EXPECT_EQ(missing.parents.size(), 1u);
    S_UnregisterScreen(kProbe);
}

TEST(ScreenRegistry, a_dialog_gives_its_text_back_to_the_asker) {
    S_RegisterScreen(kProbe, [](const RenameRequest& request) {
        request.answer(request.object.name + QStringLiteral("!"));
        return true;
    });
    EXPECT_EQ(F_AskScreen(kProbe, {.object = {QString(), QStringLiteral("A")}}), QStringLiteral("A!"));
    S_UnregisterScreen(kProbe);
    MissingScreens missing;
    EXPECT_EQ(F_AskScreen(kProbe, {.object = {QString(), QStringLiteral("A")}}), QString());
    EXPECT_EQ(missing.parents.size(), 1u);
}
