/*
 * Tests F_ClientRectOnScreen, which places a client rectangle so that the rectangle plus its frame
 * margins lies inside the work area. The rectangle is moved as little as needed and is shrunk only
 * when it cannot fit, but never below the given minimum size.
 */
#include "controls/modOnScreen.h"

#include <gtest/gtest.h>

TEST(OnScreen, a_window_moves_as_little_as_needed_and_shrinks_only_when_larger_than_the_screen) {
    const QRect area(0, 0, 1024, 738);  // 1024x768 less a 30-pixel panel
    const QMargins frame(4, 24, 4, 4);
    const QSize none(1, 1);
    struct Case {
        const char* what;
        QRect client;
        QSize minimum;
        QRect placed;
    };
    // Worked example for the second case. The frame reaches 512+760+4=1276 across and
    // 384+500+4=888 down. Both exceed 1024 and 738, so x becomes 1024-4-760=260 and y becomes
    // 738-4-500=234. In the last case the 1200x800 minimum wins over the 1016x710 fit, and the
    // rectangle is pinned at the top-left frame edge (4, 24).
    const Case cases[] = {
        {"already on the screen", {100, 100, 400, 300}, none, {100, 100, 400, 300}},
        {"top-left corner at the centre of a wide window", {512, 384, 760, 500}, none, {260, 234, 760, 500}},
        {"frame above the top edge", {10, 5, 200, 100}, none, {10, 24, 200, 100}},
        {"left of the screen", {-50, 100, 200, 100}, none, {4, 100, 200, 100}},
        {"wider and taller than the screen", {0, 0, 1400, 900}, none, {4, 24, 1016, 710}},
        {"larger than the screen even at its smallest", {300, 300, 1400, 900}, {1200, 800}, {4, 24, 1200, 800}},
    };
    // The case text is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(F_ClientRectOnScreen(c.client, frame, area, c.minimum), c.placed) << c.what;
}
