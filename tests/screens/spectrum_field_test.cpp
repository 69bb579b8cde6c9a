// The spectrum field for the five FFT methods: the windows, the unlit bar grids, where "Quit"
// and "Help" stand, and what a change of method redraws.

#include "gfx/plane_writes.h"
#include "screens/main_buttons.h"
#include "screens/screen_state.h"
#include "screens/spectrum_field.h"
#include "support/main_screen_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Place {
    int X1, Y1, X2, Y2;
};

constexpr Place MonoQuit = {1, 390, 51, 410};
constexpr Place MonoHelp = {589, 390, 639, 410};
constexpr Place StereoQuit = {295, 380, 345, 400};
constexpr Place StereoHelp = {295, 410, 345, 430};

void ExpectPlace(int x1, int y1, int x2, int y2, const Place& place) {
    EXPECT_EQ(x1, place.X1);
    EXPECT_EQ(y1, place.Y1);
    EXPECT_EQ(x2, place.X2);
    EXPECT_EQ(y2, place.Y2);
}

void ExpectAt(const Button& button, const Place& place) {
    SCOPED_TRACE(button.Caption);
    ExpectPlace(button.X1, button.Y1, button.X2, button.Y2, place);
    // The border's top row, one in from the rounded corner.
    EXPECT_EQ(PlanarPixel(place.X1 + 1, place.Y1), 5);
}

void ExpectMonoFrame() {
    EXPECT_EQ(PlanarPixel(60, 400), 4);
    EXPECT_EQ(PlanarPixel(61, 400), 5);
    EXPECT_EQ(PlanarPixel(63, 400), 5);
    EXPECT_EQ(PlanarPixel(64, 400), 0);
    EXPECT_EQ(PlanarPixel(579, 400), 7);
    EXPECT_EQ(PlanarPixel(580, 400), 4);
    EXPECT_EQ(PlanarPixel(320, 334), 5);
    EXPECT_EQ(PlanarPixel(320, 479), 7);
    ExpectAt(MainButtons[QuitButton], MonoQuit);
    ExpectAt(MainButtons[HelpButton], MonoHelp);
}

void ExpectStereoFrame() {
    EXPECT_EQ(PlanarPixel(4, 400), 4);
    EXPECT_EQ(PlanarPixel(5, 400), 5);
    EXPECT_EQ(PlanarPixel(267, 400), 7);
    EXPECT_EQ(PlanarPixel(268, 340), 4);
    EXPECT_EQ(PlanarPixel(372, 340), 4);
    EXPECT_EQ(PlanarPixel(373, 340), 5) << "the right window keeps its whole bevel";
    EXPECT_EQ(PlanarPixel(376, 340), 0);
    EXPECT_EQ(PlanarPixel(635, 400), 7);
    EXPECT_EQ(PlanarPixel(636, 400), 4);
    EXPECT_EQ(PlanarPixel(639, 479), 4);
    ExpectAt(MainButtons[QuitButton], StereoQuit);
    ExpectAt(MainButtons[HelpButton], StereoHelp);
}

// One level of the grid across a run of byte columns: the pixels of each byte that are set.
void ExpectGridLine(int line, int firstColumn, int lastColumn, bool wide, uint8_t colour) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int x = column * 8;
        const bool right = wide && (column - firstColumn) % 2 == 1;
        for (int bit = 0; bit < 8; ++bit) {
            bool set;
            if (!wide) {
                set = bit >= 1 && bit <= 6; // 0x7E
            } else if (right) {
                set = bit <= 6; // 0xFE
            } else {
                set = bit >= 1; // 0x7F
            }
            ASSERT_EQ(PlanarPixel(x + bit, line), set ? colour : 0)
                << "line " << line << " x " << x + bit;
        }
    }
}

void ExpectMonoGrid(bool wide) {
    ExpectGridLine(341, 8, 71, wide, 10);
    ExpectGridLine(385, 8, 71, wide, 10);
    ExpectGridLine(387, 8, 71, wide, 8);
    ExpectGridLine(475, 8, 71, wide, 8);
    EXPECT_EQ(PlanarPixel(100, 342), 0);
    EXPECT_EQ(PlanarPixel(100, 386), 0);
    EXPECT_EQ(PlanarPixel(100, 339), 0);
}

void ExpectStereoGrid() {
    for (const int line : {341, 385}) {
        ExpectGridLine(line, 1, 32, false, 10);
        ExpectGridLine(line, 47, 78, false, 10);
    }
    for (const int line : {387, 475}) {
        ExpectGridLine(line, 1, 32, false, 8);
        ExpectGridLine(line, 47, 78, false, 8);
    }
}

// Lights every level of every bar, as the analyser does in plane 0.
void LightAllBars() {
    WritePlaneBlock({1, 78, 341, 475, 2}, Plane0, 0xFF);
}

using SpectrumFieldTest = MainScreenTest;

TEST_F(SpectrumFieldTest, FirstDrawOfEachMethod) {
    for (uint8_t method = 1; method <= 5; ++method) {
        SCOPED_TRACE(int(method));
        BuildFor(method);
        EXPECT_EQ(Screen.LastSpectrumLayout, method);
        if (method <= 3) {
            ExpectMonoFrame();
            ExpectMonoGrid(method != 1);
        } else {
            ExpectStereoFrame();
            ExpectStereoGrid();
        }
    }
}

// Between two mono methods only the grid is redrawn and the bars switched off.
TEST_F(SpectrumFieldTest, MonoToMonoOnlySwitchesTheBarsOff) {
    LightAllBars();
    WritePlaneBytes(PlaneOffset(0, 400), Plane0 | Plane1, 0xFF); // a mark on the side panel
    DrawSpectrumField(2);
    ExpectMonoGrid(true);
    EXPECT_EQ(PlanarPixel(0, 400), 7) << "the side is not filled again";
    ExpectAt(MainButtons[QuitButton], MonoQuit);
    DrawSpectrumField(1);
    ExpectMonoGrid(false);
    EXPECT_EQ(Screen.LastSpectrumLayout, 1);
}

TEST_F(SpectrumFieldTest, StereoToStereoOnlySwitchesTheBarsOff) {
    BuildFor(4);
    LightAllBars();
    WritePlaneBytes(PlaneOffset(272, 340), Plane0, 0xFF); // a mark in the gap
    DrawSpectrumField(5);
    ExpectStereoGrid();
    EXPECT_EQ(PlanarPixel(272, 340), 5) << "the gap is not filled again";
    EXPECT_EQ(Screen.LastSpectrumLayout, 5);
}

// Mono to stereo and back: the windows are drawn afresh and "Quit" and "Help" move.
TEST_F(SpectrumFieldTest, MonoAndStereoSwitchesMoveQuitAndHelp) {
    LightAllBars();
    DrawSpectrumField(5);
    ExpectStereoFrame();
    ExpectStereoGrid();
    EXPECT_EQ(PlanarPixel(320, 340), 4) << "the mono window's middle is panel again";
    LightAllBars();
    DrawSpectrumField(3);
    ExpectMonoFrame();
    ExpectMonoGrid(true);
    EXPECT_EQ(PlanarPixel(300, 394), 0) << "the stereo buttons' place is inside the window";
}

TEST_F(SpectrumFieldTest, NothingIsDrawnOverThePicture) {
    Screen.BigPsycoMode = true;
    const ScreenSnapshot before = TakeSnapshot();
    DrawSpectrumField(4);
    EXPECT_TRUE(ChangedPixels(before).empty());
    EXPECT_EQ(Screen.LastSpectrumLayout, 1);
}

TEST(SpectrumLayouts, QuitAndHelpPlaces) {
    for (uint8_t method = 1; method <= 5; ++method) {
        const SpectrumLayout& layout = SpectrumLayoutOf(method);
        const Place quit = method <= 3 ? MonoQuit : StereoQuit;
        const Place help = method <= 3 ? MonoHelp : StereoHelp;
        ExpectPlace(layout.Quit.X1, layout.Quit.Y1, layout.Quit.X2, layout.Quit.Y2, quit);
        ExpectPlace(layout.Help.X1, layout.Help.Y1, layout.Help.X2, layout.Help.Y2, help);
    }
}

} // namespace
