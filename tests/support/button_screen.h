#pragma once
// Buttons in tests: a fresh button module on the planar screen with colours that all differ,
// a mouse driven through the platform's driver, and the pixels every look must have.

#include "gfx/fonts.h"
#include "support/planar_screen.h"

#include <cstdint>
#include <ostream>
#include <string>

constexpr uint8_t ButtonBackground = 2;
constexpr uint8_t CaptionColour = 12;
constexpr uint8_t HighlightColour = 11;
constexpr uint8_t FaceColour = 4;
constexpr uint8_t LightColour = 15;
constexpr uint8_t DarkColour = 8;
constexpr uint8_t BorderColour = 9;

// InitButtons has run with the colours above, bevel 1, border 1 and font 4 as defaults, on a
// screen of ButtonBackground, with a pointing device and its event handler. Double clicks are
// timed on a clock of the fixture's own that each Press moves well on, so only a test that
// means to make a double click makes one.
class ButtonsTest : public PlanarScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Press(int x, int y);
    static void Release(int x, int y);
    static void PassTicks(uint32_t ticks);
};

// What a look is drawn with.
struct Look {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::string Caption;
    uint8_t Font = ProgramFontSlot;
    int Bevel = 1, Border = 1;
    bool Enabled = true, Pressed = false, Highlighted = false;
};

void PrintTo(const Look& look, std::ostream* out);

void DrawLook(const Look& look);

// The screen `base` with `look` drawn over it; the screen itself stays as it is.
ScreenSnapshot DrawnOver(const ScreenSnapshot& base, const Look& look);

// The screen shows every pixel of the look as the drawing rules make it, and nothing outside
// the button's rectangle differs from `before`.
void ExpectLookOnScreen(const Look& look, const ScreenSnapshot& before);
