/*
 * Checks `F_CheckObjectName` on three names with the same third argument. "T2" passes without any
 * box. "#T2", which starts with a symbol, and "T'2", which holds a single quote, each fail with
 * one OK box and an exclamation icon. The box text is "オブジェクト" followed by the matching shared
 * message.
 */
#include "schema/screens/modObjectName_Shown.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

const QString kQuote = QStringLiteral("名にシングルクォーテ－ションは使えません！");
const QString kSymbol = QStringLiteral("名の１文字目は記号以外にして下さい！");

TEST(ObjectName, the_check_shows_its_message_once_with_an_exclamation_icon) {
    ScriptedDialogsGuard dialogs;
    EXPECT_TRUE(F_CheckObjectName(nullptr, QStringLiteral("T2"), 4));
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_FALSE(F_CheckObjectName(nullptr, QStringLiteral("#T2"), 4));
    ASSERT_EQ(dialogs->calls().size(), size_t(1));
    EXPECT_EQ(dialogs->calls()[0].text, QStringLiteral("オブジェクト") + kSymbol);
    EXPECT_EQ(dialogs->calls()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(dialogs->calls()[0].buttons, MsgButtons::OK);
    EXPECT_FALSE(F_CheckObjectName(nullptr, QStringLiteral("T'2"), 4));
    EXPECT_EQ(dialogs->messageTexts().last(), QStringLiteral("オブジェクト") + kQuote);
}

}  // namespace
