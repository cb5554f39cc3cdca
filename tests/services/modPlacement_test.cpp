/*
 * Tests window placement in twips. F_ComputePlacement combines the placement kind, whether saved
 * placements are on, the stored text values, the screen size and the design size into a rectangle.
 * F_PlacementToSave and S_SavePlacement turn a rectangle into stored text or INI keys, and
 * F_LoadPlacement reads those keys back through the same rules. The screen used here is 19200 by
 * 14400 twips, which is 1280 by 960 pixels at 15 twips per pixel.
 */
#include "services/modPlacement.h"
#include "basics/modTwips.h"

#include "basics/modINI.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Converts UTF-8 literals, including the Japanese ones, to QString.
QString u(const char* text) { return QString::fromUtf8(text); }

// A 1280 x 960 pixel screen at 96 dpi.
constexpr TwipSize kScreen{19200, 14400};
// The main window's design size.
constexpr TwipSize kMainDesign{8820, 5970};
// (19200 - 8820) / 2 = 5190, and the top is (14400 - 5970) / 2 = 4215.
constexpr int kCentredLeft = (19200 - 8820) / 2;
constexpr int kCentredTop = (14400 - 5970) / 2;

// Width and height default to empty, which means no size is stored.
StoredPlacement stored(const char* left, const char* top, const char* width = "", const char* height = "") {
    return {u(left), u(top), u(width), u(height)};
}

// A twip is 1/1440 inch, so 1440 / 96 = 15 and 1440 / 144 = 10.
TEST(Placement, fifteen_twips_per_pixel_at_96_dpi) {
    EXPECT_DOUBLE_EQ(F_TwipsPerPixel(96), 15.0);
    EXPECT_DOUBLE_EQ(F_TwipsPerPixel(144), 10.0);
}

// With placements off, the stored values are ignored and the window is centred at its design size.
TEST(Placement, placements_off_centre_with_the_design_size_whatever_is_stored) {
    const TwipRect rect =
        F_ComputePlacement(kPlaceMain, false, stored("100", "200", "12000", "9000"), kScreen, kMainDesign);
    EXPECT_EQ(rect.left, kCentredLeft);
    EXPECT_EQ(rect.top, kCentredTop);
    EXPECT_EQ(rect.width, 8820);
    EXPECT_EQ(rect.height, 5970);
}

// Each text reads as zero or less ("-0.4" rounds to 0), so the design size is used. kPlaceExeSQL
// has its own default of 10995 by 7050 and ignores the {1, 1} design size passed in.
TEST(Placement, a_size_of_zero_or_less_restores_the_design_default) {
    for (const char* text : {"0", "-1", "", "abc", "-0.4"}) {
        const TwipRect main = F_ComputePlacement(kPlaceMain, true, stored("0", "0", text, text), kScreen, kMainDesign);
        EXPECT_EQ(main.width, 8820) << text;
        EXPECT_EQ(main.height, 5970) << text;
        const TwipRect console = F_ComputePlacement(kPlaceExeSQL, true, stored("0", "0", text, text), kScreen, {1, 1});
        EXPECT_EQ(console.width, 10995) << text;
        EXPECT_EQ(console.height, 7050) << text;
    }
}

// The left is (19200 - 8820) / 2 = 5190, not the (19200 - 12000) / 2 = 3600 the stored width would
// give.
TEST(Placement, a_negative_left_centres_across_while_the_stored_top_applies) {
    const TwipRect rect =
        F_ComputePlacement(kPlaceMain, true, stored("-1", "300", "12000", "9000"), kScreen, kMainDesign);
    // Centred with the size the window had before the stored size was applied.
    EXPECT_EQ(rect.left, kCentredLeft);
    EXPECT_EQ(rect.top, 300);
    EXPECT_EQ(rect.width, 12000);
    EXPECT_EQ(rect.height, 9000);
}

// Only the leading number is read and it is rounded to a whole twip: "1530.6" gives 1531 and
// "1.5E3" gives 1500. Leading spaces are skipped, and text with no number reads as 0.
TEST(Placement, stored_texts_are_read_as_their_leading_number_rounded_to_a_twip) {
    struct Case {
        const char* text;
        int twips;
    } const cases[] = {{"1530", 1530},  {"1530.6", 1531}, {"1530abc", 1530}, {"  1530 ", 1530},
                       {"1.5E3", 1500}, {"abc", 0},       {"", 0},           {"-0", 0}};
    for (const Case& c : cases) {
        const TwipRect rect =
            F_ComputePlacement(kPlaceMain, true, stored(c.text, c.text, "1", "1"), kScreen, kMainDesign);
        EXPECT_EQ(rect.left, c.twips) << c.text;
        EXPECT_EQ(rect.top, c.twips) << c.text;
    }
}

// The login screen centres at (19200 - 6000) / 2 = 6600. Another screen with the same empty left
// gets 0.
TEST(Placement, only_the_login_screen_centres_on_an_empty_left) {
    const TwipSize design{6000, 4000};
    const TwipRect login = F_ComputePlacement(kPlaceLogin, true, stored("", "120"), kScreen, design);
    EXPECT_EQ(login.left, (19200 - 6000) / 2);
    EXPECT_EQ(login.top, 120);
    EXPECT_EQ(login.width, 6000);  // no size stored: the design size stays
    const TwipRect editor = F_ComputePlacement(kPlaceMasterB, true, stored("", "120"), kScreen, design);
    EXPECT_EQ(editor.left, 0);
}

// The second argument says whether placements are on and the third whether the window is
// minimised. When the window can be saved, each value is stored as its decimal text.
TEST(Placement, nothing_is_saved_when_minimised_or_when_placements_are_off) {
    const TwipRect current{100, 200, 9000, 6000};
    EXPECT_FALSE(F_PlacementToSave(kPlaceMain, true, true, current).has_value());
    EXPECT_FALSE(F_PlacementToSave(kPlaceMain, false, false, current).has_value());

    const auto main = F_PlacementToSave(kPlaceMain, true, false, current);
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->left, u("100"));
    EXPECT_EQ(main->top, u("200"));
    EXPECT_EQ(main->width, u("9000"));
    EXPECT_EQ(main->height, u("6000"));
}

// Saving while off or minimised must not even create the INI file. The login screen stores only
// its left and top, so its width key is missing and reads as the "?" default.
TEST(Placement, saved_keys_read_back_as_the_same_window) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(u("VLVN_S.ini"));
    S_SavePlacement(kPlaceMain, false, false, {1, 2, 3, 4}, ini);
    S_SavePlacement(kPlaceMain, true, true, {1, 2, 3, 4}, ini);
    EXPECT_FALSE(QFile::exists(ini));

    S_SavePlacement(kPlaceLogin, true, false, {1530, 1245, 6000, 4000}, ini);
    S_SavePlacement(kPlaceMain, true, false, {-60, 0, 19320, 14040}, ini);  // maximised: its own values
    EXPECT_EQ(F_ReadIni(kIniSectionPosition, u("LOGIN_LEFT"), u("?"), ini), u("1530"));
    EXPECT_EQ(F_ReadIni(kIniSectionPosition, u("LOGIN_WIDTH"), u("?"), ini), u("?"));

    const TwipRect main = F_LoadPlacement(kPlaceMain, true, ini, kScreen, kMainDesign);
    // A maximised frame starts a little off the screen; a stored -60 centres.
    EXPECT_EQ(main.left, kCentredLeft);
    EXPECT_EQ(main.top, 0);
    EXPECT_EQ(main.width, 19320);
    EXPECT_EQ(main.height, 14040);
    const TwipRect login = F_LoadPlacement(kPlaceLogin, true, ini, kScreen, {6000, 4000});
    EXPECT_EQ(login.left, 1530);
    EXPECT_EQ(login.top, 1245);
}

}  // namespace
