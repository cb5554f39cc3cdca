/*
 * Checks three helpers that turn Qt input into the numbers the list-view screens use. Key codes
 * become virtual-key numbers, modifier and button flags become bitmasks, and pixel counts become
 * twips at a given screen resolution.
 */
#include "controls/clsListViewEXKeys.h"

#include <gtest/gtest.h>

TEST(ListViewKeys, maps_the_keys_the_screens_handle_to_virtual_key_codes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int virtualKey;
    } cases[] = {
        {Qt::Key_Return, {}, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Delete, {}, 46},
        {Qt::Key_F1, {}, 112},
        {Qt::Key_F5, {}, 116},
        {Qt::Key_F12, {}, 123},
        {Qt::Key_A, {}, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, {}, 48},
        {Qt::Key_9, {}, 57},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Left, {}, 37},
        {Qt::Key_Up, {}, 38},
        {Qt::Key_Right, {}, 39},
        {Qt::Key_Down, {}, 40},
        {Qt::Key_Escape, {}, 27},
        {Qt::Key_Space, {}, 32},
        {Qt::Key_Home, {}, 36},
        {Qt::Key_PageDown, {}, 34},
        {Qt::Key_Alt, Qt::AltModifier, 18},
        {Qt::Key_Minus, {}, 189},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_unknown, {}, 0},
    };
    // The keypad flag changes the code: keypad 5 gives 101 while the main-row digits run 48 to 57,
    // and minus is 189 on the main keys but 109 on the keypad. An unknown key gives 0.
    for (const Case& c : cases) EXPECT_EQ(F_LvVirtualKey(c.qtKey, c.modifiers), c.virtualKey) << c.qtKey;
}

TEST(ListViewKeys, reports_shift_states_as_the_screens_expect) {
    // Shift, control and alt count as 1, 2 and 4, so all three together give 7.
    EXPECT_EQ(F_LvKeyShift({}), 0);
    EXPECT_EQ(F_LvKeyShift(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(F_LvKeyShift(Qt::ControlModifier), 2);
    EXPECT_EQ(F_LvMouseButton(Qt::RightButton), 2);
    EXPECT_EQ(F_LvMouseButton(Qt::MiddleButton), 4);
    EXPECT_EQ(F_LvMouseShift(Qt::RightButton, Qt::ShiftModifier), 2 + 4);
    EXPECT_EQ(F_LvMouseShift(Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier), 1 + 8 + 16);
}

TEST(ListViewKeys, converts_pixels_to_twips_at_the_screen_resolution) {
    // Twips are pixels × 1440 / dpi, so 10 px is 150 at 96 dpi and 120 at 120 dpi. A dpi of 0
    // gives the 96 dpi result.
    EXPECT_EQ(F_LvTwips(10, 96), 150);
    EXPECT_EQ(F_LvTwips(10, 120), 120);
    EXPECT_EQ(F_LvTwips(10, 0), 150);
}
