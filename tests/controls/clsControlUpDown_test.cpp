/*
 * Runs a table of cases through F_UpDownStep, which moves a value one step between two bounds and
 * wraps at either end.
 */
#include "controls/clsControlUpDown.h"

#include <gtest/gtest.h>

TEST(UpDownStep, steps_by_one_and_wraps_from_one_end_to_the_other) {
    struct Case {
        long current, min, max;
        bool up;
        long next;
    } cases[] = {
        {5, 1, 10, true, 6},
        {5, 1, 10, false, 4},
        {10, 1, 10, true, 1},
        {1, 1, 10, false, 10},
        {0, 0, 0, true, 0},
        {99, 1, 10, true, 1},
        {-5, 1, 10, false, 10},
        // Up moves towards the maximum even when it is the smaller number.
        {5, 10, 1, true, 4},
        {1, 10, 1, true, 10},
        {10, 10, 1, false, 1},
    };
    // Values already outside the range wrap as if past an end: 99 going up in 1..10 gives 1, and
    // -5 going down gives 10.
    for (const Case& c : cases)
        EXPECT_EQ(F_UpDownStep(c.current, c.min, c.max, c.up), c.next)
            << c.current << " in " << c.min << ".." << c.max << (c.up ? " up" : " down");
}
