/*
 * Sets the main screen up for tests and reads its seven-segment read-outs back from the planar
 * video memory. SetUp resets the base screen, mouse, module, player, program state and view before
 * BuildFor draws the screen. TearDown undoes the buttons, mouse record and handler before the base
 * teardown. ReadCell samples one pixel inside each of seven segments in a 16-line cell, builds a
 * bit mask and matches it against the digit table. Other shapes are told apart by two probe pixels
 * each.
 */
#include "support/main_screen_fixture.h"

#include "app/program.h"
#include "engine/player_state.h"
#include "engine/voice.h"
#include "gfx/fonts.h"
#include "gfx/mouse.h"
#include "gfx/program_font.h"
#include "gfx/view_window.h"
#include "modules/mod_loader.h"
#include "screens/main_buttons.h"
#include "screens/main_screen.h"
#include "support/test_mouse.h"
#include "widgets/buttons.h"

#include <array>

namespace {

// Pixels inside each segment of an 8x16 cell, (column, line): top, upper left, upper right,
// middle, lower left, lower right, bottom.
constexpr std::array<std::array<int, 2>, 7> SegmentPixels = {{
    {3, 3},
    {1, 5},
    {6, 5},
    {3, 8},
    {1, 10},
    {6, 10},
    {3, 13},
}};

// Lit segments (bit n = segment n above) of each digit.
constexpr std::array<uint8_t, 10> DigitSegments = {
    0b1110111, 0b0100100, 0b1011101, 0b1101101, 0b0101110,
    0b1101011, 0b1111011, 0b0100101, 0b1111111, 0b1101111,
};

bool PlaneBit(int plane, int x, int y) {
    // The leftmost pixel of a byte is its most significant bit. Pixel x = 10 is bit 5 of byte 1 of
    // its row.
    return (Video.Planes[plane][y * PlanarBytesPerRow + x / 8] >> (7 - x % 8)) & 1;
}

char ReadCell(int column, int line, int plane) {
    const int x = column * 8;
    bool any = false;
    for (int y = line; y < line + 16; ++y) {
        for (int bit = 0; bit < 8; ++bit) {
            any |= PlaneBit(plane, x + bit, y);
        }
    }
    // A cell with no lit pixel in any of its 8 by 16 pixels is reported as ';' before any segment
    // is tested.
    if (!any) {
        return ';';
    }
    uint8_t segments = 0;
    for (int s = 0; s < 7; ++s) {
        if (PlaneBit(plane, x + SegmentPixels[s][0], line + SegmentPixels[s][1])) {
            segments |= static_cast<uint8_t>(1 << s);
        }
    }
    // Masks are compared whole, so one extra lit segment turns a digit into a non-digit. For
    // example, 1 is segments 2 and 5 only (upper right and lower right), giving 0b0100100.
    for (int digit = 0; digit < 10; ++digit) {
        if (DigitSegments[digit] == segments) {
            return static_cast<char>('0' + digit);
        }
    }
    // The slash runs from columns 5-6 on line 6 to columns 1-2 on line 10; the colon is two
    // dots in columns 3-4.
    if (PlaneBit(plane, x + 5, line + 6) && PlaneBit(plane, x + 1, line + 10)) {
        return ':';
    }
    // This probe is tried only when the slash probe fails. A cell that matches neither gives '?'.
    if (PlaneBit(plane, x + 3, line + 5) && PlaneBit(plane, x + 4, line + 11)) {
        return '<';
    }
    return '?';
}

void ResetPlayer() {
    Player.Playing = 0;
    Player.OrderPos = 0;
    Player.RowAddress = 0;
    Player.TickCounter = 0;
    Player.MixRate = DefaultMixRate;
    Player.Device = DevicePcSpeaker;
    Player.FrameTicks = 0;
    // All voices are enabled again, so a test that muted one does not carry that over.
    for (auto& enabled : Player.VoiceEnabled) {
        enabled = 1;
    }
    Voices = {};
}

} // namespace

void MainScreenTest::SetUp() {
    PlanarScreenTest::SetUp();
    // The test mouse must answer 0xFFFF. Otherwise SetUp stops before anything is built.
    ASSERT_EQ(StartTestMouse(), 0xFFFF);
    ClearModule();
    ResetPlayer();
    Program = ProgramState{};
    ResetScreenState();
    ViewTop = 0;
    BuildFor(1);
}

void MainScreenTest::TearDown() {
    // The buttons are reset first, while the screen state they were created on still exists. The
    // base teardown runs last.
    ResetButtons();
    MouseEvents = MouseEventRecord{};
    MouseDriverSetHandler(0, nullptr);
    ResetScreenState();
    PlanarScreenTest::TearDown();
}

void MainScreenTest::BuildFor(uint8_t fftMethod) {
    // ResetButtons comes before InitButtons, so a second call builds the buttons afresh instead of
    // adding to the old ones.
    ResetButtons();
    InitButtons();
    // The font is registered before the style is set and before any button or screen text is
    // drawn.
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SetMainButtonStyle();
    CreateQuitAndHelp(fftMethod);
    RedrawMainScreen(fftMethod);
    CreateMainButtons();
}

uint32_t TestMouseTicks = 0;

bool InstallTestMouse() {
    const bool present = MouseInit() == 0xFFFF;
    SetOnPress(OnPress);
    SetOnRelease(OnRelease);
    // The clock is set to 1000 before it is handed to the mouse code, so the first timed press
    // already sees this value.
    TestMouseTicks = 1000;
    SetMouseClock([] { return TestMouseTicks; });
    return present;
}

std::string ReadoutText(int column, int line, int cells, int plane) {
    std::string text;
    for (int cell = 0; cell < cells; ++cell) {
        text += ReadCell(column + cell, line, plane);
    }
    return text;
}

uint8_t ShownPixel(int x, int row) {
    // CrtcStart is a byte offset into the planes. Dividing it by the bytes per row gives the first
    // displayed line, and row is counted from there.
    return PlanarPixel(x, Video.CrtcStart / PlanarBytesPerRow + row);
}
