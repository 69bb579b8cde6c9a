/*
 * Supports the button tests with a fake mouse clock, fixture setup and teardown, and a pixel-exact
 * model of how a button should look. ExpectedLook rebuilds every pixel of a look from its fields.
 * DrawLook draws the same look through the real button code. ExpectLookOnScreen compares the two
 * and also checks that nothing outside the rectangle changed. SetUp must run before any drawing,
 * because it opens the headless display and sets the button colours and defaults.
 */
#include "support/button_screen.h"

#include "support/expected_pixels.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "widgets/buttons.h"

namespace {

// Shared by TestClock, Press and PassTicks; the mouse code reads time only through TestClock once
// SetUp installs it.
uint32_t Ticks = 0;
uint32_t TestClock() {
    return Ticks;
}

// Every pixel of a look, from the rules of the drawing: the border's nested frames with the
// outermost corners as they were, the raised bevel or the sunken edges, the face, and the
// caption centred (moved by the bevel width when pressed), greyed by the checkerboard when
// disabled and not highlighted.
ExpectedPixels ExpectedLook(const Look& look, const ScreenSnapshot& before) {
    ExpectedPixels expected;
    const int x1 = look.X1, y1 = look.Y1, x2 = look.X2, y2 = look.Y2;
    const int b = look.Border, v = look.Bevel;
    for (int i = 0; i < b; ++i) {
        expected.Frame(x1 + i, y1 + i, x2 - i, y2 - i, BorderColour);
    }
    // The outermost corner pixels keep whatever `before` had, which gives the border its rounded
    // look.
    if (b > 0) {
        for (const PixelPos corner :
             {PixelPos{x1, y1}, PixelPos{x1, y2}, PixelPos{x2, y1}, PixelPos{x2, y2}}) {
            expected.Pixel(corner.X, corner.Y, SnapshotPixel(before, corner.X, corner.Y));
        }
    }
    if (!look.Pressed) {
        // Raised: each bevel ring has a light top and left and a dark bottom and right; the
        // columns skip the end rows the rows already cover.
        for (int i = 0; i < v; ++i) {
            const int l = x1 + b + i, t = y1 + b + i, r = x2 - b - i, bo = y2 - b - i;
            expected.Row(t, l, r, LightColour);
            expected.Column(l, t + 1, bo - 1, LightColour);
            expected.Row(bo, l, r, DarkColour);
            expected.Column(r, t + 1, bo - 1, DarkColour);
        }
    } else {
        // Pressed: dark top and left edges, with the bottom and right filled in face colour from
        // the inner edge of the bevel.
        for (int i = 0; i < v; ++i) {
            expected.Row(y1 + b + i, x1 + b + i, x2 - b, DarkColour);
            expected.Column(x1 + b + i, y1 + b + i, y2 - b, DarkColour);
            expected.Row(y2 - b - i, x1 + b + v, x2 - b, FaceColour);
            expected.Column(x2 - b - i, y1 + b + v, y2 - b, FaceColour);
        }
        if (b == 0) {
            expected.Frame(x1, y1, x2, y2, DarkColour);
        }
    }

    // TextWidth and FontHeight depend on the selected font, so the caption's font is chosen for
    // the measure and the previous one is put back.
    const uint8_t savedFont = Graphics.CurrentFont;
    SelectFont(look.Font);
    // For example, x1=10, x2=60 and text 20 wide give tx = 10 + (50-20)/2 + 1 = 26.
    const int tx = x1 + (x2 - x1 - TextWidth(look.Caption)) / 2 + 1;
    const int ty = y1 + (y2 - y1 - Graphics.FontHeight) / 2 + 1;
    SelectFont(savedFont);
    const int shift = look.Pressed ? v : 0;
    const PixelSet ink = TextInk(look.Caption, look.Font, tx + shift, ty + shift);
    const uint8_t inkColour = look.Highlighted ? HighlightColour : CaptionColour;
    const bool greyed = !look.Enabled && !look.Highlighted && !look.Pressed;
    const int fy1 = y1 + b + v;
    for (int y = fy1; y <= y2 - b - v; ++y) {
        for (int x = x1 + b + v; x <= x2 - b - v; ++x) {
            // The checkerboard starts on the face's top row, so (x1+b+v, fy1) is a checker pixel
            // whenever x1+b+v is even. Greyed ink is dropped on those pixels.
            const bool checker = (x + y - fy1) % 2 == 0;
            const bool inked = ink.count({x, y}) != 0 && !(greyed && checker);
            expected.Pixel(x, y, inked ? inkColour : FaceColour);
        }
    }
    return expected;
}

} // namespace

void ButtonsTest::SetUp() {
    PlanarScreenTest::SetUp();
    ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless, ""));
    MouseInit();
    // Starts well above zero, so the first Press is not timed against a click at tick 0.
    Ticks = 1000;
    SetMouseClock(TestClock);
    ResetButtons();
    InitButtons();
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SetButtonCaptionColour(CaptionColour);
    SetButtonHighlightColour(HighlightColour);
    SetButtonFaceColour(FaceColour);
    SetButtonLightColour(LightColour);
    SetButtonDarkColour(DarkColour);
    SetButtonBorderColour(BorderColour);
    SetButtonDefaults(1, 1, ProgramFontSlot);
    FillBox(0, 0, 639, 479, ButtonBackground);
}

void ButtonsTest::TearDown() {
    ResetButtons();
    MouseDriverButton(MouseLeftButton, false);
    SetMouseClock(nullptr);
    CloseDisplay();
    // Clears recorded events and the handler so the next test starts without leftovers.
    MouseEvents = MouseEventRecord{};
    MouseDriverSetHandler(0, nullptr);
    PlanarScreenTest::TearDown();
}

void ButtonsTest::Press(int x, int y) {
    // Moving the clock 100 ticks on every press keeps two separate presses from counting as a
    // double click.
    Ticks += 100;
    MouseDriverMoveTo(x, y);
    MouseDriverButton(MouseLeftButton, true);
}

void ButtonsTest::Release(int x, int y) {
    MouseDriverMoveTo(x, y);
    MouseDriverButton(MouseLeftButton, false);
}

void ButtonsTest::PassTicks(uint32_t ticks) {
    Ticks += ticks;
}

void PrintTo(const Look& look, std::ostream* out) {
    *out << "bevel " << look.Bevel << " border " << look.Border << " font " << int(look.Font)
         << (look.Enabled ? "" : " disabled") << (look.Pressed ? " pressed" : "")
         << (look.Highlighted ? " highlighted" : "");
}

void DrawLook(const Look& look) {
    DrawButton(static_cast<int16_t>(look.X1), static_cast<int16_t>(look.Y1),
               static_cast<int16_t>(look.X2), static_cast<int16_t>(look.Y2), look.Caption,
               look.Enabled, look.Pressed, look.Highlighted, look.Font,
               static_cast<uint8_t>(look.Bevel), static_cast<uint8_t>(look.Border));
}

// Draws onto `base` in the live planes, copies the result, then restores the planes as they were
// before the call.
ScreenSnapshot DrawnOver(const ScreenSnapshot& base, const Look& look) {
    const ScreenSnapshot saved = TakeSnapshot();
    Video.Planes = base.Planes;
    DrawLook(look);
    const ScreenSnapshot result = TakeSnapshot();
    Video.Planes = saved.Planes;
    return result;
}

// The screen shows the look and nothing outside its rectangle changed.
void ExpectLookOnScreen(const Look& look, const ScreenSnapshot& before) {
    ExpectPixelsOnScreen(ExpectedLook(look, before), before);
}
