#include "screens/led_glyphs.h"

namespace {

// The seven segments, by the bit each has in a digit's set.
enum Segment : uint8_t {
    Top = 1,
    UpperLeft = 2,
    UpperRight = 4,
    Middle = 8,
    LowerLeft = 16,
    LowerRight = 32,
    Bottom = 64,
};

struct SegmentShape {
    uint8_t Pixels; // the segment's pixels on each of its lines
    int FirstLine, LastLine;
};

// In the order of the bits above: bars over columns 2-5, sides in column 1 or 6.
constexpr std::array<SegmentShape, 7> SegmentShapes = {{
    {0x3C, 3, 3},   // top
    {0x40, 4, 7},   // upper left
    {0x02, 4, 7},   // upper right
    {0x3C, 8, 8},   // middle
    {0x40, 9, 12},  // lower left
    {0x02, 9, 12},  // lower right
    {0x3C, 13, 13}, // bottom
}};

constexpr uint8_t AllSegments = 0x7F;

constexpr std::array<uint8_t, 10> DigitSegments = {
    AllSegments & ~Middle,                           // 0
    UpperRight | LowerRight,                         // 1
    Top | UpperRight | Middle | LowerLeft | Bottom,  // 2
    Top | UpperRight | Middle | LowerRight | Bottom, // 3
    UpperLeft | UpperRight | Middle | LowerRight,    // 4
    Top | UpperLeft | Middle | LowerRight | Bottom,  // 5
    AllSegments & ~UpperRight,                       // 6
    Top | UpperRight | LowerRight,                   // 7
    AllSegments,                                     // 8
    AllSegments & ~LowerLeft,                        // 9
};

constexpr LedGlyph DigitGlyph(uint8_t segments) {
    LedGlyph glyph{};
    for (int s = 0; s < 7; ++s) {
        if (segments >> s & 1) {
            const SegmentShape& shape = SegmentShapes[s];
            for (int line = shape.FirstLine; line <= shape.LastLine; ++line) {
                glyph[line] |= shape.Pixels;
            }
        }
    }
    return glyph;
}

// Two pixels thick, from columns 5-6 on line 6 down to columns 1-2 on line 10.
constexpr LedGlyph SlashGlyph = {0, 0, 0, 0, 0, 0, 0x06, 0x0C, 0x18, 0x30, 0x60, 0, 0, 0, 0, 0};
constexpr LedGlyph BlankGlyph = {};
// Two 2x2 dots in columns 3-4, on lines 5-6 and 10-11.
constexpr LedGlyph ColonGlyph = {0, 0, 0, 0, 0, 0x18, 0x18, 0, 0, 0, 0x18, 0x18, 0, 0, 0, 0};

constexpr std::array<LedGlyph, LedGlyphCount> MakeLedFont() {
    std::array<LedGlyph, LedGlyphCount> font{};
    for (int digit = 0; digit < 10; ++digit) {
        font[digit] = DigitGlyph(DigitSegments[digit]);
    }
    font[LedSlash - LedFirstCode] = SlashGlyph;
    font[LedBlank - LedFirstCode] = BlankGlyph;
    font[LedColon - LedFirstCode] = ColonGlyph;
    return font;
}

// The icons as colour indices, line by line, left to right: a round lamp in a socket on the
// panel colour, dark rim above, light rim below. L marks the lamp, which is colour 10 unlit and
// 11 lit.
using IconColours = std::array<std::array<uint8_t, 8>, LedIconLines>;

constexpr uint8_t L = 0xFF;
constexpr uint8_t UnlitLamp = 10, LitLamp = 11;

constexpr IconColours IconShape = {{
    {4, 4, 5, 5, 5, 5, 4, 4},
    {4, 5, 5, L, L, L, 5, 4},
    {4, 5, L, L, L, L, L, 7},
    {4, 5, L, L, L, L, L, 7},
    {4, 5, L, L, L, L, L, 7},
    {4, 7, 7, L, L, L, 7, 4},
    {4, 4, 7, 7, 7, 7, 4, 4},
    {4, 4, 4, 4, 4, 4, 4, 4},
}};

constexpr LedIconPlanes IconPlanes(uint8_t lamp) {
    LedIconPlanes planes{};
    for (int plane = 0; plane < 4; ++plane) {
        for (int line = 0; line < LedIconLines; ++line) {
            for (int x = 0; x < 8; ++x) {
                const uint8_t colour = IconShape[line][x] == L ? lamp : IconShape[line][x];
                if (colour >> plane & 1) {
                    planes[plane * LedIconLines + line] |= static_cast<uint8_t>(0x80 >> x);
                }
            }
        }
    }
    return planes;
}

} // namespace

constexpr std::array<LedGlyph, LedGlyphCount> LedDigitFont = MakeLedFont();

constexpr std::array<LedIconPlanes, 2> LedIcon = {IconPlanes(UnlitLamp), IconPlanes(LitLamp)};
