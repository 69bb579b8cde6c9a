// Where the picture goes in the window: whole factors, the 4:3 shape, centred.

#include "platform/host/display_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DrawableToPicture;
using platform::PicturePlacement;
using platform::PicturePoint;
using platform::PlacePicture;
using platform::WindowScaleForDesktop;

struct DesktopCase {
    const char* Name;
    int UsableWidth, UsableHeight; // the desktop without its panels
    int Scale;                     // for the 640x480 screen
};

TEST(DisplayGeometry, TheWindowOpensAtTheLargestWholeScaleTheDesktopHolds) {
    const DesktopCase cases[] = {
        {"1080p with a panel", 1920, 1040, 2},
        {"1080p, no panel", 1920, 1080, 2},
        {"4K with a panel", 3840, 2112, 4},
        {"4K, no panel", 3840, 2160, 4},
        {"1440p", 2560, 1400, 2},
        {"5K", 5120, 2840, 5},
        {"1366x768 laptop", 1366, 738, 1},
        {"1280x1024", 1280, 994, 2},
        {"smaller than the screen", 600, 400, 1},
        {"portrait 1080p", 1080, 1880, 1},
        {"portrait 4K", 2160, 3800, 3},
    };
    for (const DesktopCase& c : cases) {
        EXPECT_EQ(WindowScaleForDesktop(c.UsableWidth, c.UsableHeight, 640, 480), c.Scale)
            << c.Name;
    }
}

struct PlacementCase {
    const char* Name;
    int DrawableWidth, DrawableHeight;
    int PictureWidth, PictureHeight; // 640x480 (mode 18), 320x200 (mode 19), 640x400 (text)
    int ScaleX, ScaleY;
};

TEST(DisplayGeometry, EachModeGetsWholeFactorsOfTheFourByThreeShape) {
    const PlacementCase cases[] = {
        // The 640x480 screen has square pixels: one factor both ways, the largest that fits.
        {"640x480 in its own size", 640, 480, 640, 480, 1, 1},
        {"640x480 in a 2x window", 1280, 960, 640, 480, 2, 2},
        {"640x480 full screen 1080p", 1920, 1080, 640, 480, 2, 2},
        {"640x480 full screen 4K", 3840, 2160, 640, 480, 4, 4},
        {"640x480 in a 4x window on a 200% desktop", 5120, 3840, 640, 480, 8, 8},
        {"640x480 in a 2x window at 150%", 1920, 1440, 640, 480, 3, 3},
        {"640x480 in a tall narrow window", 700, 2000, 640, 480, 1, 1},
        {"640x480 just short of 3x", 1919, 1500, 640, 480, 2, 2},
        // 320x200 fills 4:3 with pixels 5 across to 6 down; where that cannot be had at the
        // largest height that fits, the across factor nearest to the 4:3 width.
        {"320x200 where 5x6 fits exactly", 1600, 1200, 320, 200, 5, 6},
        {"320x200 full screen 1920x1200", 1920, 1200, 320, 200, 5, 6},
        {"320x200 in a 2x window", 1280, 960, 320, 200, 3, 4},
        {"320x200 full screen 1080p", 1920, 1080, 320, 200, 4, 5},
        {"320x200 full screen 4K", 3840, 2160, 320, 200, 8, 10},
        {"320x200 in a 1x window", 640, 480, 320, 200, 2, 2},
        {"320x200 in a 4x window", 2560, 1920, 320, 200, 8, 9},
        {"320x200 in 3200x2400", 3200, 2400, 320, 200, 10, 12},
        // The text screen of 640x400: 5 across to 6 down as well.
        {"text where 5x6 fits", 3200, 2400, 640, 400, 5, 6},
        {"text in a 1x window", 640, 480, 640, 400, 1, 1},
        {"text in a 2x window", 1280, 960, 640, 400, 2, 2},
        {"text full screen 4K", 3840, 2160, 640, 400, 4, 5},
        {"text in a narrow window: 640x800 would be further from 4:3", 700, 1300, 640, 400, 1, 1},
        // A drawable too small for even one of each still shows the picture, cut.
        {"smaller than the picture", 500, 300, 640, 480, 1, 1},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const PicturePlacement placed =
            PlacePicture(c.DrawableWidth, c.DrawableHeight, c.PictureWidth, c.PictureHeight);
        EXPECT_EQ(placed.ScaleX, c.ScaleX);
        EXPECT_EQ(placed.ScaleY, c.ScaleY);
        EXPECT_EQ(placed.Width, c.PictureWidth * c.ScaleX);
        EXPECT_EQ(placed.Height, c.PictureHeight * c.ScaleY);
        // Centred, the odd pixel of the border on the right or below.
        EXPECT_EQ(placed.X, (c.DrawableWidth - placed.Width) / 2);
        EXPECT_EQ(placed.Y, (c.DrawableHeight - placed.Height) / 2);
        if (c.DrawableWidth >= c.PictureWidth && c.DrawableHeight >= c.PictureHeight) {
            EXPECT_LE(placed.X + placed.Width, c.DrawableWidth);
            EXPECT_LE(placed.Y + placed.Height, c.DrawableHeight);
            EXPECT_GE(placed.X, 0);
            EXPECT_GE(placed.Y, 0);
        }
    }
}

TEST(DisplayGeometry, DrawablePointsMapToThePicturePixelShownThere) {
    // 320x200 at 5x6 in 1700x1300: the picture spans 50..1649 across and 50..1249 down.
    const PicturePlacement placed = PlacePicture(1700, 1300, 320, 200);
    ASSERT_EQ(placed.X, 50);
    ASSERT_EQ(placed.Y, 50);
    const struct {
        int X, Y;
        PicturePoint Pixel;
    } cases[] = {
        {50, 50, {0, 0}},         {54, 55, {0, 0}},       {55, 56, {1, 1}},
        {1649, 1249, {319, 199}}, {850, 650, {160, 100}}, {10, 10, {0, 0}},
        {1699, 1299, {319, 199}}, {-5, 700, {0, 108}},
    };
    for (const auto& c : cases) {
        const PicturePoint pixel = DrawableToPicture(placed, 320, 200, c.X, c.Y);
        EXPECT_EQ(pixel.X, c.Pixel.X) << c.X << "," << c.Y;
        EXPECT_EQ(pixel.Y, c.Pixel.Y) << c.X << "," << c.Y;
    }
}

} // namespace
