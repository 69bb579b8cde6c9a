#pragma once
// What a drawing must leave on the planar screen, painted pixel by pixel from numbers a test
// writes out, and the check that the screen shows exactly that.

#include "support/planar_screen.h"

#include <cstdint>
#include <map>
#include <string_view>

// Later paint covers earlier paint, as drawing does.
struct ExpectedPixels {
    std::map<PixelPos, uint8_t> Colours;

    void Pixel(int x, int y, uint8_t colour);
    void Row(int y, int x1, int x2, uint8_t colour);
    void Column(int x, int y1, int y2, uint8_t colour);
    void Box(int x1, int y1, int x2, int y2, uint8_t colour);
    // The one-pixel outline of the box.
    void Frame(int x1, int y1, int x2, int y2, uint8_t colour);
    void Pixels(const PixelSet& pixels, uint8_t colour);
};

// Every expected pixel has its colour on the screen, and nothing else differs from `before`.
void ExpectPixelsOnScreen(const ExpectedPixels& expected, const ScreenSnapshot& before);

// The ink pixels of text drawn at (x, y) in a font, found by drawing it on a cleared copy of
// the screen; the screen and the current font stay as they are.
PixelSet TextInk(std::string_view text, uint8_t font, int x, int y);
