/*
 * Builds the map of pixels a drawing should leave and compares it with the planar screen. Shapes
 * are broken down into single pixels in the map, and later paint replaces earlier paint at the
 * same position. TextInk gets glyph pixels by drawing on a cleared screen and then restoring the
 * planes and the font.
 */
#include "support/expected_pixels.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/text.h"

void ExpectedPixels::Pixel(int x, int y, uint8_t colour) {
    Colours[{x, y}] = colour;
}

// Both ends are inclusive. When x1 is greater than x2, nothing is painted.
void ExpectedPixels::Row(int y, int x1, int x2, uint8_t colour) {
    for (int x = x1; x <= x2; ++x) {
        Pixel(x, y, colour);
    }
}

void ExpectedPixels::Column(int x, int y1, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        Pixel(x, y, colour);
    }
}

void ExpectedPixels::Box(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        Row(y, x1, x2, colour);
    }
}

// The corners are painted twice with the same colour, which leaves the map unchanged.
void ExpectedPixels::Frame(int x1, int y1, int x2, int y2, uint8_t colour) {
    Row(y1, x1, x2, colour);
    Row(y2, x1, x2, colour);
    Column(x1, y1, y2, colour);
    Column(x2, y1, y2, colour);
}

void ExpectedPixels::Pixels(const PixelSet& pixels, uint8_t colour) {
    for (const PixelPos& p : pixels) {
        Pixel(p.X, p.Y, colour);
    }
}

void ExpectPixelsOnScreen(const ExpectedPixels& expected, const ScreenSnapshot& before) {
    int wrong = 0;
    for (const auto& [pos, colour] : expected.Colours) {
        const uint8_t actual = PlanarPixel(pos.X, pos.Y);
        // Every mismatch is counted, but only the first ten are reported, so a badly wrong screen
        // gives ten messages and a count.
        if (actual != colour && ++wrong <= 10) {
            ADD_FAILURE() << "pixel " << pos << " is " << int(actual) << ", expected "
                          << int(colour);
        }
    }
    EXPECT_EQ(wrong, 0);
    int stray = 0;
    // The second pass catches pixels the drawing changed outside the expected set, measured
    // against the snapshot taken before drawing.
    for (const PixelPos& changed : ChangedPixels(before)) {
        if (expected.Colours.count(changed) == 0 && ++stray <= 10) {
            ADD_FAILURE() << "changed outside the drawing: " << changed;
        }
    }
    EXPECT_EQ(stray, 0);
}

PixelSet TextInk(std::string_view text, uint8_t font, int x, int y) {
    const ScreenSnapshot saved = TakeSnapshot();
    const uint8_t savedFont = Graphics.CurrentFont;
    const uint8_t savedHeight = Graphics.FontHeight;
    FillBox(0, 0, 639, 479, 0);
    SelectFont(font);
    // Drawing in colour 1 on a screen cleared to 0 makes every pixel of colour 1 ink.
    DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), text, 1);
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
    // The height is restored after SelectFont, so a height the font selection sets differently is
    // put back too.
    Graphics.FontHeight = savedHeight;
    return ink;
}
