#include "support/button_screen.h"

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

#include <map>

namespace {

uint32_t Ticks = 0;
uint32_t TestClock() {
    return Ticks;
}

// The ink pixels of a caption drawn at (x, y) in a font, found by drawing it on a cleared copy
// of the screen.
PixelSet CaptionInk(std::string_view caption, uint8_t font, int x, int y) {
    const ScreenSnapshot saved = TakeSnapshot();
    const uint8_t savedFont = Graphics.CurrentFont;
    FillBox(0, 0, 639, 479, 0);
    SelectFont(font);
    DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), caption, 1);
    PixelSet ink;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            if (PlanarPixel(px, py) == 1) {
                ink.insert({px, py});
            }
        }
    }
    Video.Planes = saved.Planes;
    SelectFont(savedFont);
    return ink;
}

// Every pixel of a look, from the rules of the drawing: the border's nested frames with the
// outermost corners as they were, the raised bevel or the sunken edges, the face, and the
// caption centred (moved by the bevel width when pressed), greyed by the checkerboard when
// disabled and not highlighted.
std::map<PixelPos, uint8_t> ExpectedLook(const Look& look, const ScreenSnapshot& before) {
    std::map<PixelPos, uint8_t> colour;
    const auto row = [&](int y, int xa, int xb, uint8_t c) {
        for (int x = xa; x <= xb; ++x) {
            colour[{x, y}] = c;
        }
    };
    const auto column = [&](int x, int ya, int yb, uint8_t c) {
        for (int y = ya; y <= yb; ++y) {
            colour[{x, y}] = c;
        }
    };
    const int x1 = look.X1, y1 = look.Y1, x2 = look.X2, y2 = look.Y2;
    const int b = look.Border, v = look.Bevel;
    for (int i = 0; i < b; ++i) {
        row(y1 + i, x1 + i, x2 - i, BorderColour);
        row(y2 - i, x1 + i, x2 - i, BorderColour);
        column(x1 + i, y1 + i, y2 - i, BorderColour);
        column(x2 - i, y1 + i, y2 - i, BorderColour);
    }
    if (b > 0) {
        for (const PixelPos corner :
             {PixelPos{x1, y1}, PixelPos{x1, y2}, PixelPos{x2, y1}, PixelPos{x2, y2}}) {
            colour[corner] = SnapshotPixel(before, corner.X, corner.Y);
        }
    }
    if (!look.Pressed) {
        for (int i = 0; i < v; ++i) {
            const int l = x1 + b + i, t = y1 + b + i, r = x2 - b - i, bo = y2 - b - i;
            row(t, l, r, LightColour);
            column(l, t + 1, bo - 1, LightColour);
            row(bo, l, r, DarkColour);
            column(r, t + 1, bo - 1, DarkColour);
        }
    } else {
        for (int i = 0; i < v; ++i) {
            row(y1 + b + i, x1 + b + i, x2 - b, DarkColour);
            column(x1 + b + i, y1 + b + i, y2 - b, DarkColour);
            row(y2 - b - i, x1 + b + v, x2 - b, FaceColour);
            column(x2 - b - i, y1 + b + v, y2 - b, FaceColour);
        }
        if (b == 0) {
            row(y1, x1, x2, DarkColour);
            row(y2, x1, x2, DarkColour);
            column(x1, y1, y2, DarkColour);
            column(x2, y1, y2, DarkColour);
        }
    }

    const uint8_t savedFont = Graphics.CurrentFont;
    SelectFont(look.Font);
    const int tx = x1 + (x2 - x1 - TextWidth(look.Caption)) / 2 + 1;
    const int ty = y1 + (y2 - y1 - Graphics.FontHeight) / 2 + 1;
    SelectFont(savedFont);
    const int shift = look.Pressed ? v : 0;
    const PixelSet ink = CaptionInk(look.Caption, look.Font, tx + shift, ty + shift);
    const uint8_t inkColour = look.Highlighted ? HighlightColour : CaptionColour;
    const bool greyed = !look.Enabled && !look.Highlighted && !look.Pressed;
    const int fy1 = y1 + b + v;
    for (int y = fy1; y <= y2 - b - v; ++y) {
        for (int x = x1 + b + v; x <= x2 - b - v; ++x) {
            const bool checker = (x + y - fy1) % 2 == 0;
            const bool inked = ink.count({x, y}) != 0 && !(greyed && checker);
            colour[{x, y}] = inked ? inkColour : FaceColour;
        }
    }
    return colour;
}

} // namespace

void ButtonsTest::SetUp() {
    PlanarScreenTest::SetUp();
    ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless, ""));
    MouseInit();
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
    MouseEvents = MouseEventRecord{};
    MouseDriverSetHandler(0, nullptr);
    PlanarScreenTest::TearDown();
}

void ButtonsTest::Press(int x, int y) {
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
    const std::map<PixelPos, uint8_t> expected = ExpectedLook(look, before);
    int wrong = 0;
    for (const auto& [pos, colour] : expected) {
        const uint8_t actual = PlanarPixel(pos.X, pos.Y);
        if (actual != colour && ++wrong <= 10) {
            ADD_FAILURE() << "pixel " << pos << " is " << int(actual) << ", expected "
                          << int(colour);
        }
    }
    EXPECT_EQ(wrong, 0);
    for (const PixelPos& changed : ChangedPixels(before)) {
        EXPECT_TRUE(expected.count(changed) != 0) << "changed outside the button: " << changed;
    }
}
