/*
 * Covers the progress bar's range rules and F_PrgBarScale, which maps a range and value onto a
 * display range of at most 0..65535.
 */
#include "controls/clsPrgBar.h"

#include <gtest/gtest.h>

TEST(PrgBar, a_new_bar_runs_from_0_to_100) {
    clsPrgBar bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
}

TEST(PrgBar, clamps_the_value_to_the_range_and_reads_back_the_clamped_value) {
    clsPrgBar bar;
    bar.Value(150);
    EXPECT_EQ(bar.Value(), 100);
    bar.Value(-5);
    EXPECT_EQ(bar.Value(), 0);
    bar.Value(42);
    EXPECT_EQ(bar.Value(), 42);
}

TEST(PrgBar, ignores_a_maximum_of_zero_or_less) {
    clsPrgBar bar;
    // SetRange takes the maximum first; a maximum of zero or less is ignored and the maximum stays
    // 100.
    bar.SetRange(0, 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.SetRange(-10, 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.SetRange(500, 10);
    EXPECT_EQ(bar.Max(), 500);
    EXPECT_EQ(bar.Min(), 10);
}

TEST(PrgBar, leaves_the_minimum_alone_once_it_is_not_below_the_maximum) {
    clsPrgBar bar;
    // After SetRange(100, 100) the bar sits at 100..100, and a later SetRange(100, 0) keeps the
    // minimum at 100. Only raising the maximum to 200 lets the minimum drop to 0.
    bar.SetRange(100, 100);
    EXPECT_EQ(bar.Min(), 100);
    bar.SetRange(100, 0);
    EXPECT_EQ(bar.Min(), 100);
    bar.SetRange(200, 0);
    EXPECT_EQ(bar.Min(), 0);
}

TEST(PrgBar, shows_ranges_beyond_16_bits_in_proportion_instead_of_cutting_them) {
    const PrgBarScale small = F_PrgBarScale(0, 100, 40);
    EXPECT_EQ(small.min, 0);
    EXPECT_EQ(small.max, 100);
    EXPECT_EQ(small.value, 40);
    // 200000 is beyond 16 bits, so the range becomes 0..65535 and the halfway value 100000 maps to
    // about 32767.
    const PrgBarScale large = F_PrgBarScale(0, 200000, 100000);
    EXPECT_EQ(large.min, 0);
    EXPECT_EQ(large.max, 65535);
    EXPECT_NEAR(large.value, 65535 / 2, 1);
    // A value at the top of a range that starts below zero still maps to the scaled maximum.
    const PrgBarScale negative = F_PrgBarScale(-50, 50, 50);
    EXPECT_EQ(negative.value, negative.max);
}
