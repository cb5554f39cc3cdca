#include "services/modScreens.h"

#include <gtest/gtest.h>

TEST(ScreenRegistry, opens_a_registered_screen_with_the_request) {
    ScreenRequest seen;
    S_RegisterScreen(QStringLiteral("frmProbe"), [&](const ScreenRequest& request) {
        seen = request;
        return true;
    });
    ScreenRequest request;
    request.object = QStringLiteral("dbo.T1");
    request.mode = 2;
    EXPECT_TRUE(F_IsScreenAvailable(QStringLiteral("frmProbe")));
    EXPECT_TRUE(F_OpenScreen(QStringLiteral("frmProbe"), request));
    EXPECT_EQ(seen.object, QStringLiteral("dbo.T1"));
    EXPECT_EQ(seen.mode, 2);
    S_UnregisterScreen(QStringLiteral("frmProbe"));
}

TEST(ScreenRegistry, hands_an_unregistered_screen_to_the_missing_screen_handler) {
    QStringList missing;
    S_SetMissingScreenHandler([&](const ScreenRequest& request) { missing << request.object; });
    ScreenRequest request;
    request.object = QStringLiteral("dbo.T1");
    EXPECT_FALSE(F_IsScreenAvailable(QStringLiteral("frmMissing")));
    EXPECT_FALSE(F_OpenScreen(QStringLiteral("frmMissing"), request));
    EXPECT_EQ(missing, QStringList{QStringLiteral("dbo.T1")});
    S_SetMissingScreenHandler(nullptr);
    EXPECT_FALSE(F_OpenScreen(QStringLiteral("frmMissing"), request));
    EXPECT_EQ(missing.size(), 1);
}

TEST(ScreenRegistry, a_dialog_gives_its_text_back_to_the_asker) {
    S_RegisterScreen(QStringLiteral("frmAnswer"), [](const ScreenRequest& request) {
        *request.answer = request.extra.value(QStringLiteral("attr")).toString() + QStringLiteral("!");
        return true;
    });
    ScreenRequest request;
    request.extra.insert(QStringLiteral("attr"), QStringLiteral("A"));
    EXPECT_EQ(F_AskScreen(QStringLiteral("frmAnswer"), request), QStringLiteral("A!"));
    S_UnregisterScreen(QStringLiteral("frmAnswer"));
    EXPECT_EQ(F_AskScreen(QStringLiteral("frmAnswer"), request), QString());
}
