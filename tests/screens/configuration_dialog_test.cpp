// The Configuration dialog on the main screen, driven through the mouse driver as a hand would
// and served as the main loop serves it: its window and pages drawn, the page buttons, and every
// control reaching the setting it edits.

#include "screens/configuration_dialog.h"

#include <gtest/gtest.h>

#include <array>

#include "app/program.h"
#include "app/settings.h"
#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "screens/config_pages.h"
#include "screens/labelled_slider.h"
#include "screens/main_buttons.h"
#include "screens/main_palette.h"
#include "screens/main_screen.h"
#include "screens/screen_state.h"
#include "support/main_screen_fixture.h"
#include "visual/band_levels.h"
#include "visual/spectrum_settings.h"
#include "widgets/buttons.h"
#include "widgets/colour_grid.h"
#include "widgets/slider.h"

namespace {

uint32_t Ticks = 0;
uint32_t TestClock() {
    return Ticks;
}

// Where the page buttons are clicked.
struct Point {
    int X, Y;
};
constexpr Point PaletteButton{62, 575}, SpectrumButton{62, 630}, PsycoButton{62, 685};
constexpr Point MiscButton{62, 740}, OkButton{62, 780};
constexpr Point ConfigMenuButton{580, 735};

class ConfigurationDialogTest : public MainScreenTest {
protected:
    void SetUp() override {
        savedGrid = GridColourTable;
        MainScreenTest::SetUp();
        InitScreens();
        // The event handler in the driver, and the main screen's pointer limits again after the
        // driver's reset.
        const MouseRange range = GetMouseRange();
        ASSERT_EQ(MouseInit(), 0xFFFF);
        SetMouseRangeRec(range);
        SetOnPress(OnPress);
        SetOnRelease(OnRelease);
        Ticks = 1000;
        SetMouseClock(TestClock);
        ConfigDialog = ConfigDialogState{};
        ScreenPalette = DefaultPalette;
        LoadPalette(ScreenPalette);
    }
    void TearDown() override {
        MouseDriverButton(MouseLeftButton, false);
        SetMouseClock(nullptr);
        ConfigDialog = ConfigDialogState{};
        ScreenPalette = DefaultPalette;
        SpectrumSettings = SpectrumSettingsBlock{};
        ColourEffectSettings = ColourEffectSettingsBlock{};
        DisplayOptions = DisplayOptionsBlock{};
        Player.LoopSong = 0;
        Player.AllowBackwardJumps = 0;
        Player.StereoMixing = 0;
        SliderStyle = SliderStyleRecord{};
        GridColourTable = savedGrid;
        MainScreenTest::TearDown();
    }

    // Each step is followed by one pass of the main loop's mouse handling.
    static void Press(int x, int y) {
        Ticks += 100; // never a double click
        MouseDriverMoveTo(x, y);
        MouseDriverButton(MouseLeftButton, true);
        HandleMouse();
    }
    static void MoveTo(int x, int y) {
        MouseDriverMoveTo(x, y);
        HandleMouse();
    }
    static void Release(int x, int y) {
        MouseDriverMoveTo(x, y);
        MouseDriverButton(MouseLeftButton, false);
        HandleMouse();
    }
    static void Click(Point at) {
        Press(at.X, at.Y);
        Release(at.X, at.Y);
    }
    // Presses on a slider's knob at (x, y) and lets go `rows` rows higher.
    static void Drag(int x, int y, int rows) {
        Press(x, y);
        MoveTo(x, y - rows / 2);
        MoveTo(x, y - rows);
        Release(x, y - rows);
    }

    std::array<uint8_t, GridCellLimit> savedGrid{};
};

// Pixels of a colour inside a rectangle.
int CountColour(int x1, int y1, int x2, int y2, uint8_t colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += PlanarPixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// A page button shows its caption in red (11) while its page is shown, black (12) otherwise.
void ExpectPageButtonsFor(int shown) {
    const std::array<int, 4> tops = {565, 620, 675, 730};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(testing::Message() << "page button " << page);
        const int highlighted = CountColour(27, tops[page] + 2, 98, tops[page] + 18, 11);
        const int black = CountColour(27, tops[page] + 2, 98, tops[page] + 18, 12);
        if (page == shown) {
            EXPECT_GT(highlighted, 15);
            EXPECT_EQ(black, 0);
        } else {
            EXPECT_EQ(highlighted, 0);
            EXPECT_GT(black, 15);
        }
    }
}

// The top light row of a slider's knob at column x whose track starts at y with range r shows
// value v.
void ExpectKnob(int x, int y, int range, int value) {
    const int top = y + range - 5 - value;
    EXPECT_EQ(PlanarPixel(x + 2, top), 7) << "knob top at " << x << "," << top;
    EXPECT_EQ(PlanarPixel(x + 2, top - 1), 4) << "above the knob at " << x << "," << top - 1;
}

TEST_F(ConfigurationDialogTest, OpensOnThePalettePageWithItsWindowAndButtons) {
    OpenConfiguration();
    EXPECT_EQ(Screen.ActiveDialog, Dialog::Configuration);
    EXPECT_TRUE(MainButtons[ConfigButton].Highlighted);
    EXPECT_LE(MainButtons[ConfigButton].State, 0);
    // The window's raised edge, the title, the two sunken frames (dark 5 top left, light 7
    // bottom right).
    EXPECT_EQ(PlanarPixel(0, 525), 7);
    EXPECT_EQ(PlanarPixel(404, 800), 5);
    EXPECT_GT(CountColour(170, 535, 280, 549, 12), 40) << "Configuration";
    EXPECT_EQ(PlanarPixel(15, 555), 5);
    EXPECT_EQ(PlanarPixel(110, 760), 7);
    EXPECT_EQ(PlanarPixel(120, 600), 5);
    EXPECT_EQ(PlanarPixel(389, 760), 7);
    EXPECT_EQ(PlanarPixel(388, 759), 4) << "the page area's face";
    ExpectPageButtonsFor(0);
    EXPECT_GT(CountColour(27, 772, 98, 788, 12), 10) << "Ok";
    EXPECT_GT(CountColour(305, 772, 376, 788, 12), 10) << "Save";

    // The grid's raised frame and its eleven cells: colours 0, 1, 4, 5, 7, 8, 9, 10, 11, 12 and
    // 14, colour 1 selected (white line inside its black outline).
    EXPECT_EQ(PlanarPixel(135, 575), 7);
    EXPECT_EQ(PlanarPixel(371, 624), 5);
    const std::array<uint8_t, 11> cells = {0, 1, 4, 5, 7, 8, 9, 10, 11, 12, 14};
    for (int cell = 0; cell < 11; ++cell) {
        EXPECT_EQ(PlanarPixel(143 + 20 * cell + 10, 599), cells[cell]) << "cell " << cell;
    }
    EXPECT_EQ(PlanarPixel(164, 590), 15) << "the selection";
    EXPECT_EQ(PlanarPixel(184, 590), 0) << "cell 2's inner frame";
    // Red, Grn. and Blue of colour 1 (28, 63, 37), in their labelled frames.
    EXPECT_EQ(PlanarPixel(135, 643), 7);
    EXPECT_EQ(PlanarPixel(371, 753), 5);
    ExpectKnob(140, 675, 63, 28);
    ExpectKnob(240, 675, 63, 63);
    ExpectKnob(340, 675, 63, 37);
}

TEST_F(ConfigurationDialogTest, TheOtherPagesDrawTheirControlsFromTheSettings) {
    SpectrumSettings.FftMethod = 3;
    SpectrumSettings.PeakHoldTime = 128; // Slw. 15
    SpectrumSettings.BarFallGain = 200;  // Bar 17
    DisplayOptions.LogScale = 0;
    ColourEffectSettings.MidCalibration = 20480; // 20
    Player.AllowBackwardJumps = 1;
    DisplayOptions.DefectiveModPolicy = DefectiveModChoice::LoadAlways;
    OpenConfiguration();

    Click(SpectrumButton);
    ExpectPageButtonsFor(1);
    EXPECT_GT(CountColour(175, 562, 300, 575, 12), 60) << "Spectrum Analyser options:";
    EXPECT_GT(CountColour(150, 600, 220, 613, 12), 30) << "FFT method:";
    EXPECT_GT(CountColour(138, 655, 200, 668, 12), 30) << "Bars speed:";
    // The method list: a black frame on 7, the dot of item 3 only (marks at x 253, rows 595,
    // 609, 623, 637, 651).
    EXPECT_EQ(PlanarPixel(240, 585), 0);
    EXPECT_EQ(PlanarPixel(245, 590), 7);
    for (int item = 1; item <= 5; ++item) {
        EXPECT_EQ(PlanarPixel(253, 595 + 14 * (item - 1)), item == 3 ? 0 : 7) << "item " << item;
    }
    ExpectKnob(135, 705, 31, 15);
    ExpectKnob(195, 705, 31, 17);
    EXPECT_EQ(PlanarPixel(166, 751), 5) << "the short track's frame";
    EXPECT_EQ(PlanarPixel(263, 700), 7) << "Log. scale unchecked";
    EXPECT_EQ(PlanarPixel(258, 695), 0) << "its box";

    Click(PsycoButton);
    ExpectPageButtonsFor(2);
    EXPECT_GT(CountColour(165, 562, 330, 575, 12), 80) << "Psichedelic lights calibration:";
    const std::array<int, 3> swatches = {135, 228, 323};
    const std::array<uint8_t, 3> colours = {6, 3, 2};
    for (int i = 0; i < 3; ++i) {
        const int x = swatches[i];
        EXPECT_EQ(PlanarPixel(x, 590), 7) << "raised frame " << i;
        EXPECT_EQ(PlanarPixel(x + 50, 630), 5);
        EXPECT_EQ(PlanarPixel(x + 9, 599), 5) << "sunken frame " << i;
        EXPECT_EQ(PlanarPixel(x + 41, 621), 7);
        EXPECT_EQ(CountColour(x + 10, 600, x + 40, 620, colours[i]), 31 * 21) << "swatch " << i;
    }
    ExpectKnob(147, 675, 63, 9);  // 10000 / 1024
    ExpectKnob(240, 675, 63, 20); // 20480 / 1024
    ExpectKnob(335, 675, 63, 29); // 30000 / 1024

    Click(MiscButton);
    ExpectPageButtonsFor(3);
    EXPECT_GT(CountColour(185, 562, 320, 575, 12), 60) << "Miscellaneous options:";
    EXPECT_GT(CountColour(140, 665, 290, 678, 12), 60) << "Defective MOD loading:";
    // Items 16 rows apart: boxes at rows 604, 620, 636; dots at rows 696, 712, 728.
    EXPECT_EQ(PlanarPixel(153, 604), 7) << "Loop MOD";
    EXPECT_EQ(PlanarPixel(153, 620), 0) << "Allow backward jumps";
    EXPECT_EQ(PlanarPixel(153, 636), 7) << "Stereo mixing";
    EXPECT_EQ(PlanarPixel(153, 696), 7) << "Skip always";
    EXPECT_EQ(PlanarPixel(153, 712), 0) << "Load always";
    EXPECT_EQ(PlanarPixel(153, 728), 7) << "Ask";
    EXPECT_EQ(PlanarPixel(148, 599), 0) << "the first box's corner";
}

TEST_F(ConfigurationDialogTest, ReopensOnThePageItClosedOn) {
    Click(ConfigMenuButton);
    EXPECT_EQ(Screen.ActiveDialog, Dialog::Configuration);
    Click(PsycoButton);
    Click(OkButton);
    EXPECT_EQ(Screen.ActiveDialog, Dialog::None);
    EXPECT_FALSE(MainButtons[ConfigButton].Highlighted);
    EXPECT_GT(MainButtons[ConfigButton].State, 0);
    EXPECT_EQ(CountColour(165, 600, 200, 620, 6), 0) << "the sample list back";
    Click(ConfigMenuButton);
    ExpectPageButtonsFor(2);
    EXPECT_EQ(PlanarPixel(160, 610), 6) << "the low light's swatch";
    // Clicks on the shown page's own button and on "Config" do nothing: both are disabled.
    FillBox(122, 557, 388, 759, 1);
    Click(PsycoButton);
    Click(ConfigMenuButton);
    EXPECT_EQ(ConfigDialog.ConfigPage, ConfigPageId::Psyco);
    EXPECT_EQ(PlanarPixel(160, 610), 1) << "the page not drawn again";
}

// Picking a colour moves the sliders to it; dragging a slider changes the colour on screen at
// once, and colour 12 takes 13 with it, 14 takes 15, the others go alone.
TEST_F(ConfigurationDialogTest, ColourEditingFollowsTheSliders) {
    struct Case {
        int Cell;
        uint8_t Colour, Follower; // Follower 0: none
    };
    for (const Case c : {Case{9, 12, 13}, Case{10, 14, 15}, Case{2, 4, 0}}) {
        SCOPED_TRACE(testing::Message() << "colour " << int(c.Colour));
        ScreenPalette = DefaultPalette;
        LoadPalette(ScreenPalette);
        ConfigDialog = ConfigDialogState{};
        OpenConfiguration();
        const int cellX = 143 + 20 * c.Cell + 10;
        Press(cellX, 599);
        Release(cellX, 599);
        EXPECT_EQ(ConfigDialog.SelectedColour, c.Colour);
        const uint8_t red = DefaultPalette[c.Colour * 3];
        const uint8_t green = DefaultPalette[c.Colour * 3 + 1];
        ExpectKnob(140, 675, 63, red);
        ExpectKnob(240, 675, 63, green);
        // Red moved by 20, pressed on its knob's centre row, 738 - red.
        const int newRed = red >= 40 ? red - 20 : red + 20;
        Drag(153, 738 - red, newRed - red);
        ExpectKnob(140, 675, 63, newRed);
        EXPECT_EQ(ScreenPalette[c.Colour * 3], newRed);
        EXPECT_EQ(Video.Dac[c.Colour].Red, newRed);
        EXPECT_EQ(Video.Dac[c.Colour].Green, green);
        if (c.Follower != 0) {
            EXPECT_EQ(ScreenPalette[c.Follower * 3], newRed);
            EXPECT_EQ(Video.Dac[c.Follower].Red, newRed);
        }
        for (int other = 0; other < 16; ++other) {
            if (other != c.Colour && other != c.Follower) {
                EXPECT_EQ(Video.Dac[other].Red, DefaultPalette[other * 3]) << "colour " << other;
            }
        }
        Click(OkButton);
    }
}

TEST_F(ConfigurationDialogTest, ColoursTheGridDoesNotOfferKeepTheirOwnCells) {
    const std::array<uint8_t, 16> cells = {0, 1, 2, 3, 2, 3, 6, 4, 5, 6, 7, 8, 9, 13, 10, 15};
    for (uint8_t colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(ColourCellOf(colour), cells[colour]) << "colour " << int(colour);
    }
}

// Picking a stereo method rebuilds the spectrum field for two windows, with "Quit" and "Help"
// between them; back to a mono method they go to the sides again.
TEST_F(ConfigurationDialogTest, AnFftMethodIsDrawnTheMomentItIsPicked) {
    ConfigDialog.ConfigPage = ConfigPageId::Spectrum;
    OpenConfiguration();
    Press(253, 637);
    Release(253, 637);
    EXPECT_EQ(SpectrumSettings.FftMethod, 4);
    const Button& quit = MainButtons[QuitButton];
    const Button& help = MainButtons[HelpButton];
    EXPECT_EQ(quit.X1, 295);
    EXPECT_EQ(quit.Y1, 380);
    EXPECT_EQ(help.Y1, 410);
    EXPECT_EQ(PlanarPixel(296, 381), 7) << "Quit drawn in the gap";
    Press(253, 609);
    Release(253, 609);
    EXPECT_EQ(SpectrumSettings.FftMethod, 2);
    EXPECT_EQ(quit.X1, 1);
    EXPECT_EQ(help.X1, 589);
    EXPECT_EQ(PlanarPixel(2, 391), 7) << "Quit at the left side again";
}

TEST_F(ConfigurationDialogTest, TheBarSlidersSetHoldAndFallSpeed) {
    ConfigDialog.ConfigPage = ConfigPageId::Spectrum;
    OpenConfiguration();
    // Slw. starts at 21 (hold 75), Bar at 8 (gain 128). Knob centre rows: 736 - value.
    Drag(148, 736 - 21, 10); // to 31
    EXPECT_EQ(SpectrumSettings.PeakHoldTime, 0);
    Drag(148, 736 - 31, -31); // to 0
    EXPECT_EQ(SpectrumSettings.PeakHoldTime, 248);
    Drag(208, 736 - 8, 16); // to 24
    EXPECT_EQ(SpectrumSettings.BarFallGain, 255);
    Drag(208, 736 - 24, -1); // to 23
    EXPECT_EQ(SpectrumSettings.BarFallGain, 248);
    Drag(208, 736 - 23, -23); // to 0
    EXPECT_EQ(SpectrumSettings.BarFallGain, 64);
    Press(263, 700);
    Release(263, 700);
    EXPECT_EQ(DisplayOptions.LogScale, 0);
}

TEST_F(ConfigurationDialogTest, TheLightSlidersSetTheCalibrations) {
    ConfigDialog.ConfigPage = ConfigPageId::Psyco;
    OpenConfiguration();
    Drag(160, 738 - 9, 30); // Low to 39
    EXPECT_EQ(ColourEffectSettings.LowCalibration, 39 * 1024);
    Drag(348, 738 - 29, 34); // High to 63
    EXPECT_EQ(ColourEffectSettings.HighCalibration, 63 * 1024);
    EXPECT_EQ(ColourEffectSettings.MidCalibration, 9 * 1024) << "stored on every pass";
}

TEST_F(ConfigurationDialogTest, TheMiscOptionsReachThePlayerAndThePolicyTheSettings) {
    ConfigDialog.ConfigPage = ConfigPageId::Misc;
    OpenConfiguration();
    Click({153, 604});
    EXPECT_EQ(Player.LoopSong, 1);
    Click({153, 620});
    EXPECT_EQ(Player.AllowBackwardJumps, 1);
    Click({153, 636});
    EXPECT_EQ(Player.StereoMixing, 1);
    Click({153, 604});
    EXPECT_EQ(Player.LoopSong, 0);
    EXPECT_EQ(Player.AllowBackwardJumps, 1);
    EXPECT_EQ(PlanarPixel(153, 604), 7);
    EXPECT_EQ(PlanarPixel(153, 636), 0);
    Click({153, 696});
    EXPECT_EQ(DisplayOptions.DefectiveModPolicy, DefectiveModChoice::SkipAlways);
    Click({153, 712});
    EXPECT_EQ(DisplayOptions.DefectiveModPolicy, DefectiveModChoice::LoadAlways);
    Click({153, 728});
    EXPECT_EQ(DisplayOptions.DefectiveModPolicy, DefectiveModChoice::Ask);
}

} // namespace
