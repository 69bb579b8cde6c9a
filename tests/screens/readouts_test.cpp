// The seven-segment read-outs and the LEDs: the glyphs, the plane masks they are written with,
// and how numbers are laid out in their cells.

#include "gfx/plane_writes.h"
#include "screens/readouts.h"
#include "support/main_screen_fixture.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FieldCase {
    uint32_t Value;
    std::string TwoDigits, Seconds;
};

TEST(ReadoutFields, TwoDigitFieldsAndSeconds) {
    const FieldCase cases[] = {
        {0, ";0", "00"},  {7, ";7", "07"},  {9, ";9", "09"},
        {10, "10", "10"}, {59, "59", "59"}, {123, "123", "123"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(TwoDigitField(c.Value), c.TwoDigits) << c.Value;
        EXPECT_EQ(SecondsField(c.Value), c.Seconds) << c.Value;
    }
    EXPECT_EQ(ReadoutField(5, 3), ";;5");
    EXPECT_EQ(ReadoutField(42, 3), ";42");
    EXPECT_EQ(ReadoutField(127, 3), "127");
}

TEST(ReadoutFields, FrequencyTakesFiveCellsWithALeadingZero) {
    EXPECT_EQ(FrequencyField(18078), "18078");
    EXPECT_EQ(FrequencyField(8000), "08000");
    EXPECT_EQ(FrequencyField(48000), "48000");
    EXPECT_EQ(FrequencyField(65535), "65535");
    // Below 1000 Hz the cells after the 0 stay blank.
    EXPECT_EQ(FrequencyField(500), "0;500");
}

using ReadoutDrawingTest = PlanarScreenTest;

// Segment pixels (column, line) of a cell: top, upper left, upper right, middle, lower left,
// lower right, bottom; and the digits that light each.
struct SegmentCase {
    int Column, Line;
    const char* LitIn;
};

TEST_F(ReadoutDrawingTest, DigitsLightTheirSegments) {
    WriteReadout(0, 0, "0123456789", ValueLayer);
    const SegmentCase segments[] = {
        {3, 3, "02356789"}, {1, 5, "045689"},     {6, 5, "01234789"}, {3, 8, "2345689"},
        {1, 10, "0268"},    {6, 10, "013456789"}, {3, 13, "0235689"},
    };
    for (int digit = 0; digit < 10; ++digit) {
        for (const SegmentCase& s : segments) {
            const bool lit = std::string(s.LitIn).find(char('0' + digit)) != std::string::npos;
            EXPECT_EQ(PlanarPixel(digit * 8 + s.Column, s.Line), lit ? 1 : 0)
                << "digit " << digit << " at (" << s.Column << "," << s.Line << ")";
        }
    }
    // Bars are four pixels long, sides four lines high.
    EXPECT_EQ(PlanarPixel(8 * 8 + 2, 3), 1);
    EXPECT_EQ(PlanarPixel(8 * 8 + 5, 3), 1);
    EXPECT_EQ(PlanarPixel(8 * 8 + 1, 3), 0);
    EXPECT_EQ(PlanarPixel(8 * 8 + 6, 3), 0);
    EXPECT_EQ(PlanarPixel(8 * 8 + 1, 4), 1);
    EXPECT_EQ(PlanarPixel(8 * 8 + 1, 7), 1);
    EXPECT_EQ(PlanarPixel(8 * 8 + 1, 8), 0);
    EXPECT_EQ(PlanarPixel(8 * 8 + 6, 12), 1);
    EXPECT_EQ(PlanarPixel(8 * 8 + 6, 13), 0);
}

TEST_F(ReadoutDrawingTest, SlashColonAndBlank) {
    FillPlanesWithNoise(3);
    WriteReadout(10, 100, ":<;", ValueLayer);
    // The slash: two pixels a line from columns 5-6 on line 6 to columns 1-2 on line 10.
    const int slash[][3] = {{6, 5, 6}, {7, 4, 5}, {8, 3, 4}, {9, 2, 3}, {10, 1, 2}};
    for (const auto& [line, first, second] : slash) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(PlanarPixel(80 + x, 100 + line) & 1, x == first || x == second ? 1 : 0)
                << "slash line " << line << " column " << x;
        }
    }
    EXPECT_EQ(PlanarPixel(85, 105) & 1, 0);
    EXPECT_EQ(PlanarPixel(81, 111) & 1, 0);
    // The colon: 2x2 dots in columns 3-4 on lines 5-6 and 10-11.
    for (int line = 0; line < 16; ++line) {
        for (int x = 0; x < 8; ++x) {
            const bool dot =
                (x == 3 || x == 4) && (line == 5 || line == 6 || line == 10 || line == 11);
            EXPECT_EQ(PlanarPixel(88 + x, 100 + line) & 1, dot ? 1 : 0)
                << "colon line " << line << " column " << x;
            EXPECT_EQ(PlanarPixel(96 + x, 100 + line) & 1, 0) << "blank";
        }
    }
}

// Only the planes of the mask change: ghost in plane 3, value in plane 0, both at once lit.
TEST_F(ReadoutDrawingTest, MasksChooseThePlanes) {
    FillPlanesWithNoise(5);
    const ScreenSnapshot before = TakeSnapshot();
    WriteReadout(2, 40, "8", GhostLayer);
    WriteReadout(2, 40, "1", ValueLayer);
    for (int line = 40; line < 56; ++line) {
        for (int x = 16; x < 24; ++x) {
            const uint8_t was = SnapshotPixel(before, x, line);
            const uint8_t now = PlanarPixel(x, line);
            EXPECT_EQ(now & 6, was & 6) << "planes 1 and 2 keep their pixels";
        }
    }
    EXPECT_EQ(PlanarPixel(16 + 3, 43) & 9, 8) << "unlit segment of a 1: ghost only";
    EXPECT_EQ(PlanarPixel(16 + 6, 45) & 9, 9) << "lit segment";
    EXPECT_EQ(PlanarPixel(16 + 0, 45) & 9, 0) << "outside the segments";
    const PixelSet cell = RectPixels(16, 40, 23, 55);
    for (const PixelPos& changed : ChangedPixels(before)) {
        EXPECT_TRUE(cell.count(changed)) << "outside the cell: " << changed;
    }
}

TEST_F(ReadoutDrawingTest, CharactersOutsideTheFontDrawBlank) {
    FillPlanesWithNoise(9);
    WriteReadout(0, 200, " A", LitLayers);
    for (int line = 200; line < 216; ++line) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(PlanarPixel(x, line) & 9, 0);
        }
    }
}

// The two icons, row by row (colour of columns 0..7), written out afresh.
constexpr uint8_t LitIcon[8][8] = {
    {4, 4, 5, 5, 5, 5, 4, 4},      {4, 5, 5, 11, 11, 11, 5, 4},   {4, 5, 11, 11, 11, 11, 11, 7},
    {4, 5, 11, 11, 11, 11, 11, 7}, {4, 5, 11, 11, 11, 11, 11, 7}, {4, 7, 7, 11, 11, 11, 7, 4},
    {4, 4, 7, 7, 7, 7, 4, 4},      {4, 4, 4, 4, 4, 4, 4, 4},
};

TEST_F(ReadoutDrawingTest, LedIconsAndSwitchingThem) {
    FillPlanesWithNoise(11);
    DrawLedIcon(3, 60, true);
    DrawLedIcon(5, 60, false);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t lit = LitIcon[row][x];
            EXPECT_EQ(PlanarPixel(24 + x, 60 + row), lit) << "lit " << x << "," << row;
            EXPECT_EQ(PlanarPixel(40 + x, 60 + row), lit == 11 ? 10 : lit)
                << "unlit " << x << "," << row;
        }
    }
    const ScreenSnapshot before = TakeSnapshot();
    SwitchLed(3, 60, false);
    SwitchLed(5, 60, true);
    // Only the 21 lamp pixels of each icon change.
    EXPECT_EQ(ChangedPixels(before).size(), 42u);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t lit = LitIcon[row][x];
            EXPECT_EQ(PlanarPixel(24 + x, 60 + row), lit == 11 ? 10 : lit);
            EXPECT_EQ(PlanarPixel(40 + x, 60 + row), lit);
        }
    }
}

} // namespace
