// The main screen's geometry, as the display shows it at the top (ViewTop 0) and at the bottom
// (ViewTop 330) of the virtual screen: chosen pixels of every element against the numbers of
// the screen's layout.

#include "engine/player_state.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/view_window.h"
#include "modules/sound_blaster_config.h"
#include "platform/dos/video_memory.h"
#include "screens/fades.h"
#include "screens/main_buttons.h"
#include "screens/main_palette.h"
#include "screens/main_screen.h"
#include "screens/screen_state.h"
#include "support/main_screen_fixture.h"
#include "support/test_mouse.h"
#include "widgets/buttons.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One expected colour at one point of the virtual screen. Where names the element in failure
// messages, and Line counts from the top of the virtual screen, not the display, so one table
// serves every view top.
struct ChosenPixel {
    const char* Where;
    int X;
    int Line; // of the virtual screen
    uint8_t Colour;
};

// Colours: 0 window interior, 4 panel, 5 dark edge, 7 light edge, 8 and 10 unlit grids and LEDs,
// 11 lit LED, 12 captions; the lamps 6, 2 and 3.
constexpr ChosenPixel Geometry[] = {
    {"panel, top left", 0, 0, 4},
    {"panel between the first two scopes", 160, 60, 4},
    {"panel under the voice row", 320, 160, 4},
    {"panel, bottom left", 0, 809, 4},
    {"panel, bottom right", 639, 809, 4},

    {"scope 1, outer dark edge", 4, 0, 5},
    {"scope 1, top right corner", 156, 0, 5},
    {"scope 1, third dark edge", 6, 2, 5},
    {"scope 1, interior corner", 7, 3, 0},
    {"scope 1, bottom left corner", 4, 136, 7},
    {"scope 1, bottom right corner", 156, 136, 7},
    {"scope 1, third light edge", 154, 60, 7},
    {"scope 1, interior right", 153, 60, 0},
    {"scope 2, outer dark edge", 164, 0, 5},
    {"scope 2, interior", 240, 60, 0},
    {"scope 2, bottom right corner", 316, 136, 7},
    {"panel right of scope 2", 317, 60, 4},
    {"scope 3, outer dark edge", 324, 0, 5},
    {"scope 3, bottom right corner", 476, 136, 7},
    {"scope 4, outer dark edge", 484, 0, 5},
    {"scope 4, bottom right corner", 636, 136, 7},
    {"panel right of scope 4", 637, 60, 4},

    {"voice LED 1 frame, top left", 29, 141, 7},
    {"voice LED 1 frame, top right", 43, 141, 7},
    {"voice LED 1 frame, bottom left", 29, 155, 5},
    {"voice LED 1 frame, bottom right", 43, 155, 5},
    {"voice LED 1, socket", 32, 145, 4},
    {"voice LED 1, dark rim", 35, 145, 5},
    {"voice LED 1, light rim", 39, 147, 7},
    {"voice LED 1, lit lamp", 34, 147, 11},
    {"voice LED 2 (player voice 3, muted), unlit lamp", 194, 147, 10},
    {"voice LED 3 (player voice 1), lit lamp", 354, 147, 11},
    {"voice LED 4 (player voice 2), lit lamp", 514, 147, 11},
    {"voice LED 4 frame, bottom right", 523, 155, 5},

    {"Voice 1 button, rounded corner", 53, 140, 4},
    {"Voice 1 button, border", 54, 140, 5},
    {"Voice 1 button, bevel", 60, 141, 7},
    {"Voice 1 button, dark bevel", 112, 150, 5},
    {"Voice 4 button, border", 534, 140, 5},
    {"Voice 4 button, right border", 593, 150, 5},

    {"big scope, outer dark edge", 188, 166, 5},
    {"big scope, interior corner", 191, 169, 0},
    {"big scope, middle", 320, 240, 0},
    {"big scope, bottom right corner", 451, 302, 7},

    {"left VU window, outer dark edge", 144, 226, 5},
    {"left VU window, bottom right corner", 183, 302, 7},
    {"left VU window, interior", 150, 240, 0},
    {"left VU grid, first column top", 152, 233, 10},
    {"left VU grid, first column last red line", 159, 253, 10},
    {"left VU grid, first column first blue line", 152, 254, 8},
    {"left VU grid, first column bottom", 159, 295, 8},
    {"left VU grid, above the top", 152, 232, 0},
    {"left VU grid, below the bottom", 152, 296, 0},
    {"left VU grid, between the columns", 163, 240, 0},
    {"left VU grid, second column top", 168, 233, 10},
    {"left VU grid, second column bottom", 175, 295, 8},
    {"right VU window, outer dark edge", 456, 226, 5},
    {"right VU window, bottom right corner", 495, 302, 7},
    {"right VU grid, first column", 464, 233, 10},
    {"right VU grid, first column lower", 471, 290, 8},
    {"right VU grid, second column", 480, 253, 10},
    {"right VU grid, second column lower", 487, 254, 8},
    {"right VU grid, between", 476, 260, 0},

    {"lights window, outer dark edge", 522, 183, 5},
    {"lights window, bottom right corner", 629, 304, 7},
    {"lights window, interior corner", 526, 187, 0},
    {"left lamp, centre", 552, 223, 6},
    {"left lamp, top", 552, 203, 6},
    {"above the left lamp", 552, 202, 0},
    {"middle lamp, centre", 598, 223, 2},
    {"lower lamp, centre", 575, 263, 3},
    {"lower lamp, bottom", 575, 283, 3},
    {"below the lower lamp", 575, 284, 0},

    {"InfoPanel, outer dark edge", 10, 183, 5},
    {"InfoPanel, bottom right corner", 117, 304, 7},
    {"InfoPanel, interior", 14, 300, 0},
    {"\"Freq:\", top of the F", 16, 207, 7},
    {"\"Freq:\", end of the F's bar", 22, 207, 7},
    {"\"Freq:\", inside the F", 18, 208, 0},
    {"\"Seq:\", top of the S", 17, 239, 7},
    {"\"Seq:\", beside the S", 16, 239, 0},
    {"\"Pattern:\", top of the P", 16, 255, 7},
    {"\"Note:\", top of the N", 16, 271, 7},

    {"left of the logo", 207, 318, 4},
    {"right of the logo", 424, 318, 4},

    {"panel left of the spectrum window", 0, 334, 4},
    {"panel left of the spectrum window, bottom", 60, 479, 4},
    {"spectrum window, outer dark edge", 61, 334, 5},
    {"spectrum window, top right corner", 579, 334, 5},
    {"spectrum window, bottom left corner", 61, 479, 7},
    {"spectrum window, bottom right corner", 579, 479, 7},
    {"spectrum window, between levels", 65, 340, 0},
    {"spectrum grid, top level of bar 1", 65, 341, 10},
    {"spectrum grid, gap before bar 1", 64, 341, 0},
    {"spectrum grid, last red level", 70, 385, 10},
    {"spectrum grid, between levels", 70, 386, 0},
    {"spectrum grid, first blue level", 70, 387, 8},
    {"spectrum grid, lowest level", 70, 475, 8},
    {"spectrum grid, last bar", 574, 341, 10},
    {"spectrum grid, gap after the last bar", 575, 341, 0},
    {"panel right of the spectrum window", 580, 400, 4},
    {"panel right of the spectrum window, bottom", 639, 479, 4},
    {"\"Quit\", rounded corner", 1, 390, 4},
    {"\"Quit\", border", 2, 390, 5},
    {"\"Quit\", bevel", 10, 391, 7},
    {"\"Quit\", right border", 51, 400, 5},
    {"\"Help\", border", 590, 390, 5},
    {"\"Help\", right border", 639, 400, 5},

    {"title bar, outer light edge", 0, 490, 7},
    {"title bar, second light edge", 1, 491, 7},
    {"title bar, inside", 2, 492, 4},
    {"title bar, top right corner", 404, 490, 7},
    {"title bar, bottom left corner", 0, 515, 5},
    {"title bar, bottom right corner", 404, 515, 5},
    {"title bar, second dark edge", 403, 514, 5},
    {"\"Mod title:\", top of the M", 8, 498, 12},
    {"\"Mod title:\", second stem pixel", 9, 498, 12},
    {"\"Mod title:\", inside the M", 10, 498, 4},
    {"right upper bar, outer light edge", 420, 490, 7},
    {"right upper bar, second light edge", 421, 491, 7},
    {"right upper bar, inside", 500, 502, 4},
    {"right upper bar, bottom right corner", 639, 515, 5},
    {"transport panel, outer light edge", 420, 525, 7},
    {"transport panel, third light edge", 422, 527, 7},
    {"transport panel, inside", 425, 530, 4},
    {"transport panel, third dark edge", 637, 624, 5},
    {"transport panel, bottom right corner", 639, 626, 5},
    {"play button, border", 431, 535, 5},
    {"next module button, bottom border", 600, 615, 5},
    {"menu panel, outer light edge", 420, 636, 7},
    {"menu panel, third light edge", 422, 700, 7},
    {"menu panel, inside", 430, 645, 4},
    {"menu panel, third dark edge", 637, 700, 5},
    {"menu panel, bottom right corner", 639, 800, 5},
    {"\"Load MOD\", border", 436, 652, 5},
    {"\"OS Shell\", border", 541, 757, 5},

    {"sample row 1, left frame top left", 4, 525, 7},
    {"sample row 1, left frame top right", 200, 525, 7},
    {"sample row 1, left frame bottom left", 4, 540, 5},
    {"sample row 1, left frame bottom right", 200, 540, 5},
    {"sample row 1, right frame top left", 204, 525, 7},
    {"sample row 1, right frame bottom right", 400, 540, 5},
    {"sample row 1, left LED socket", 8, 530, 4},
    {"sample row 1, left LED unlit", 10, 532, 10},
    {"sample row 1, right LED unlit", 210, 532, 10},
    {"between sample rows 1 and 2", 100, 541, 4},
    {"sample row 2, left frame top left", 4, 542, 7},
    {"sample row 16, left frame top left", 4, 780, 7},
    {"sample row 16, right frame bottom right", 400, 795, 5},
    {"sample row 16, left LED unlit", 10, 787, 10},
    {"sample row 16, right LED unlit", 210, 787, 10},
    {"lower-left panel, left margin", 2, 600, 4},
    {"lower-left panel, right margin", 414, 600, 4},
    {"lower-left panel, below the rows", 100, 797, 4},
};

// Runs the geometry check once per view top given by the instantiation below. Each run rebuilds
// the whole main screen, then its buttons, from the shared main-screen fixture.
class MainScreenGeometryTest : public MainScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // Player voice 3 is shown as screen voice 2, so muting it makes the table's lamp at (194,
        // 147) the unlit colour 10 while the other three voice lamps are lit 11. It must be set
        // before the rebuild, which draws the LEDs from these switches.
        Player.VoiceEnabled[3] = 0;
        // The view top is set before the rebuild. The test then expects the CRTC start to match
        // it, so 330 gives 330 * PlanarBytesPerRow.
        ViewTop = static_cast<int16_t>(GetParam());
        // As after the shell: the screen rebuilt, then its buttons.
        RedrawMainScreen(1);
        RedrawAllButtons();
    }
};

// Each table pixel is read back as the display shows it. This checks what the viewer sees through
// the current view, not only what sits in video memory.
TEST_P(MainScreenGeometryTest, ShowsEveryElementWhereItBelongs) {
    const int top = GetParam();
    EXPECT_EQ(Video.CrtcStart, top * PlanarBytesPerRow);
    int checked = 0;
    for (const ChosenPixel& pixel : Geometry) {
        if (pixel.Line < top || pixel.Line >= top + PlanarVisibleRows) {
            continue;
        }
        ++checked;
        EXPECT_EQ(ShownPixel(pixel.X, pixel.Line - top), pixel.Colour)
            << pixel.Where << " at (" << pixel.X << "," << pixel.Line << ")";
    }
    // Guards against the window filter quietly skipping almost the whole table. Both view tops
    // must each leave more than 40 chosen pixels to check.
    EXPECT_GT(checked, 40);
}

// 0 is the top of the virtual screen and 330 is the view at its end. Between them the two runs
// cover the upper and lower parts of the table.
INSTANTIATE_TEST_SUITE_P(ViewTops, MainScreenGeometryTest, ::testing::Values(0, 330));

using MainScreenBuildTest = MainScreenTest;

// The logo is raised from the panel in its three colours; plane 2 is the panel's.
TEST_F(MainScreenBuildTest, TitleLogoIsEmbossedInThePanelColours) {
    // Gathers every distinct colour in the logo's rectangle. Set equality then demands that each
    // of 4, 5 and 7 appears and that no other colour does.
    std::set<uint8_t> colours;
    for (int y = 307; y <= 329; ++y) {
        for (int x = 208; x <= 423; ++x) {
            colours.insert(PlanarPixel(x, y));
        }
    }
    EXPECT_EQ(colours, (std::set<uint8_t>{4, 5, 7}));
}

// A rebuild starts black, keeps the open dialog's panel to it, and makes the frequency show
// again on the next update.
// A rebuild with a dialog open draws the dialog's window again in the lower-left panel.
TEST_F(MainScreenBuildTest, RebuildBlacksThePaletteAndRedrawsTheOpenDialogsWindow) {
    // With Help open, the rebuild must draw that dialog's window over the lower-left panel. The
    // frequency and tick counters get nonzero values so that finding them 0 afterwards proves the
    // rebuild reset them.
    Screen.ActiveDialog = Dialog::Help;
    Screen.LastShownFrequency = 18000;
    Player.FrameTicks = 12;
    RedrawMainScreen(1);
    // Each of the 16 DAC entries must be black, so the rebuilt screen stays unseen until a fade
    // brings the palette up.
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(Video.Dac[colour].Red + Video.Dac[colour].Green + Video.Dac[colour].Blue, 0)
            << colour;
    }
    // (4, 525) would be sample row 1's frame without the dialog too. (10, 532) tells the cases
    // apart: it would show an unlit LED (10), but under the dialog window it shows panel colour 4.
    EXPECT_EQ(PlanarPixel(4, 525), 7) << "the window's raised frame";
    EXPECT_EQ(PlanarPixel(10, 532), 4) << "no sample rows under the window";
    EXPECT_EQ(Screen.LastShownFrequency, 0);
    EXPECT_EQ(Player.FrameTicks, 0);
}

// Setting every byte of plane 0 to 0xFF sets bit 0 of every pixel. A window interior then reads 1,
// and a pixel reads 0 only where the clear wiped plane 0 again.
TEST_F(MainScreenBuildTest, ScopeTracesAreClearedInPlaneZeroOnly) {
    for (auto& byte : Video.Planes[0]) {
        byte = 0xFF;
    }
    ClearScopeTraces();
    // Inside each scope the traces' columns go; the windows' edges and the rest stay.
    EXPECT_EQ(PlanarPixel(8, 4), 0);
    EXPECT_EQ(PlanarPixel(151, 131), 0);
    EXPECT_EQ(PlanarPixel(168, 4), 0);
    EXPECT_EQ(PlanarPixel(631, 131), 0);
    EXPECT_EQ(PlanarPixel(192, 170), 0);
    EXPECT_EQ(PlanarPixel(447, 297), 0);
    EXPECT_EQ(PlanarPixel(7, 4), 1) << "left of the first trace column";
    EXPECT_EQ(PlanarPixel(8, 3), 1) << "above the trace lines";
    EXPECT_EQ(PlanarPixel(8, 132), 1) << "below the trace lines";
    EXPECT_EQ(PlanarPixel(152, 60), 1) << "right of the last trace column";
    EXPECT_EQ(PlanarPixel(191, 170), 1);
    EXPECT_EQ(PlanarPixel(448, 170), 1);
    EXPECT_EQ(PlanarPixel(192, 298), 1);
    // Colour 5 already has bit 0 set, so filling plane 0 leaves the edge at 5. Had the clear
    // reached it, it would read 4.
    EXPECT_EQ(PlanarPixel(4, 0), 5) << "the edges keep their colour";
}

// Start-up: the whole screen, every button in its start state, the pointer's range, and the
// palette faded in with the panel's border colour.
TEST(MainScreenStartTest, StartsWithItsButtonsAndFadesIn) {
    // The detected Sound Blaster setup is saved here and restored after the loop, because each
    // pass overwrites SbPresent.
    const SoundBlasterConfig detected = SbConfig;
    // Two passes, because the ADC mode button's start state depends on whether a card is present.
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "with a card" : "without a card");
        // Graphics, mouse, buttons and screen state are reset on each pass, so the second pass
        // builds from nothing like the first.
        InitGraphics();
        ASSERT_EQ(StartTestMouse(), 0xFFFF);
        ResetButtons();
        ResetScreenState();
        SbConfig.SbPresent = card;
        // The test expects the border colour afterwards to equal this argument, 4, which is the
        // panel colour.
        StartMainScreen(4);

        EXPECT_EQ(Video.Mode, PlanarMode);
        EXPECT_EQ(Video.Border, 4);
        // DefaultPalette holds red, green and blue for each colour in turn. After the fade-in, the
        // DAC entry of colour n must equal entries 3n, 3n+1 and 3n+2.
        for (int colour = 0; colour < 16; ++colour) {
            EXPECT_EQ(Video.Dac[colour].Red, DefaultPalette[colour * 3]) << colour;
            EXPECT_EQ(Video.Dac[colour].Green, DefaultPalette[colour * 3 + 1]) << colour;
            EXPECT_EQ(Video.Dac[colour].Blue, DefaultPalette[colour * 3 + 2]) << colour;
        }
        // The pointer is limited to x 0..630 and y 0..800 of the virtual screen.
        EXPECT_EQ(MouseEvents.Range.XMax, 630);
        EXPECT_EQ(MouseEvents.Range.YMax, 800);

        int listed = 0;
        // ButtonList is a head node held by value. The walk stops at a null link or at a node with
        // no item, so an empty list counts 0.
        for (const ButtonNode* node = &ButtonList; node && node->Item; node = node->Next) {
            ++listed;
        }
        EXPECT_EQ(listed, 21);
        // The head node holds Quit, the first button made.
        EXPECT_EQ(ButtonList.Item, &MainButtons[QuitButton]) << "Quit and Help are made first";
        // The stereo layout puts "Quit" and "Help" between the windows.
        EXPECT_EQ(MainButtons[QuitButton].X1, 295);
        EXPECT_EQ(MainButtons[QuitButton].Y1, 380);
        EXPECT_EQ(MainButtons[HelpButton].Y2, 430);
        // With a card the ADC mode button starts at state 1, without one at 0.
        EXPECT_EQ(MainButtons[AdcModeButton].State, card ? 1 : 0);
        // The transport buttons start at state 0 and use font 1.
        for (const MainButtonId id :
             {PlayButton, PauseButton, StopButton, PreviousModuleButton, PreviousPositionButton,
              NextPositionButton, NextModuleButton}) {
            EXPECT_EQ(MainButtons[id].State, 0) << MainButtons[id].Caption;
            EXPECT_EQ(MainButtons[id].Font, 1);
        }
        // Voice 1, Load MOD, OS Shell and Quit start at state 1 and use font 4.
        for (const MainButtonId id : {Voice1Button, LoadModButton, OsShellButton, QuitButton}) {
            EXPECT_EQ(MainButtons[id].State, 1) << MainButtons[id].Caption;
            EXPECT_EQ(MainButtons[id].Font, 4);
        }
        EXPECT_EQ(MainButtons[PlayDeviceButton].Caption, "Play Device");
        // The caption is written as raw character codes and compared byte for byte.
        EXPECT_EQ(MainButtons[NextModuleButton].Caption, "\x10\x10\xB3");
        EXPECT_EQ(MainButtons[Voice3Button].X1, 373);
        EXPECT_EQ(MainButtons[ConfigButton].Y2, 747);

        // Clears the buttons, the mouse record and handler, and the soft cursor. This keeps one
        // pass's pointer setup and button list from carrying into the next pass or into later
        // tests.
        ResetButtons();
        MouseEvents = MouseEventRecord{};
        MouseDriverSetHandler(0, nullptr);
        SoftCursor = SoftCursorState{};
    }
    // Puts back the detected card setup, fresh screen state and graphics for the tests that
    // follow.
    SbConfig = detected;
    ResetScreenState();
    InitGraphics();
}

} // namespace
