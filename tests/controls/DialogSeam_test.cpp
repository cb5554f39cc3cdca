/*
 * Checks the dialog seam through ScriptedDialogs. While a ScriptedDialogsGuard lives, dialogs()
 * returns the scripted double, which records each call and answers from its script. The real
 * dialogs come back when the guard is destroyed. Error boxes, message boxes with a default button,
 * input boxes and the clipboard are covered.
 */
#include "controls/DialogSeam.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(Dialogs, error_box_shows_number_line_end_description_with_exclamation) {
    ScriptedDialogsGuard scripted;
    // S_ShowError joins the number and description with CR LF into one OK box with the exclamation
    // icon, e.g. "3704\r\n…".
    S_ShowError(nullptr, 3704, QStringLiteral("オブジェクトが閉じています。"));
    ASSERT_EQ(scripted->calls().size(), 1u);
    const DialogCall& call = scripted->calls().front();
    EXPECT_EQ(call.text, QStringLiteral("3704\r\nオブジェクトが閉じています。"));
    EXPECT_EQ(call.icon, MsgIcon::Exclamation);
    EXPECT_EQ(call.buttons, MsgButtons::OK);
}

TEST(Dialogs, message_box_passes_buttons_and_default_and_returns_the_answer) {
    ScriptedDialogsGuard scripted;
    scripted->answerMessage(MsgResult::Yes);
    EXPECT_EQ(F_MsgBox(nullptr, QStringLiteral("削除しますか？"), MsgIcon::Question, MsgButtons::YesNo, MsgResult::No),
              MsgResult::Yes);
    const DialogCall& call = scripted->calls().front();
    EXPECT_EQ(call.buttons, MsgButtons::YesNo);
    EXPECT_EQ(call.defaultButton, MsgResult::No);
    EXPECT_FALSE(call.unscripted);
}

// With nothing scripted, a question answers its default button, an input box answers its default
// text, and both mark the script as having unscripted calls. After cancelInput the input box
// yields nullopt.
TEST(Dialogs, unscripted_questions_answer_the_default_button_and_are_flagged) {
    ScriptedDialogsGuard scripted;
    EXPECT_EQ(F_MsgBox(nullptr, QStringLiteral("?"), MsgIcon::Question, MsgButtons::OKCancel, MsgResult::Cancel),
              MsgResult::Cancel);
    EXPECT_EQ(dialogs().inputBox(nullptr, QStringLiteral("名前"), QString(), QStringLiteral("T1")),
              QStringLiteral("T1"));
    EXPECT_TRUE(scripted->anyUnscripted());
    scripted->cancelInput();
    EXPECT_EQ(dialogs().inputBox(nullptr, QStringLiteral("名前"), QString(), QStringLiteral("T1")), std::nullopt);
}

TEST(Dialogs, guard_restores_the_real_dialogs) {
    {
        ScriptedDialogsGuard scripted;
        EXPECT_NE(dynamic_cast<ScriptedDialogs*>(&dialogs()), nullptr);
        // Clipboard text round-trips through the scripted double while the guard lives.
        dialogs().setClipboardText(QStringLiteral("dbo.T"));
        EXPECT_EQ(dialogs().clipboardText(), QStringLiteral("dbo.T"));
    }
    EXPECT_EQ(dynamic_cast<ScriptedDialogs*>(&dialogs()), nullptr);
}

}  // namespace
