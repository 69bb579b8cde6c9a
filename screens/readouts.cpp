/*
 * Draws read-out text and LED icons by writing glyph rows straight into chosen bit planes at
 * PlaneOffset(column * 8, line), one byte column per cell, and builds the fixed-width digit
 * strings those read-outs show. ReadoutField pads with the blank glyph; TwoDigitField,
 * SecondsField and FrequencyField build on it.
 */
#include "screens/readouts.h"

#include "gfx/plane_writes.h"
#include "screens/led_glyphs.h"

#include <algorithm>

namespace {

const LedGlyph& GlyphOf(char character) {
    // Codes below LedFirstCode give a negative index and codes past the font's end give one beyond
    // LedGlyphCount; both fall back to the blank glyph.
    const int index = character - LedFirstCode;
    return LedDigitFont[index >= 0 && index < LedGlyphCount ? index : LedBlank - LedFirstCode];
}

void WriteIconPlanes(int column, int line, bool lit, uint8_t planeMask) {
    // The icon table holds the unlit look at 0 and the lit look at 1, each laid out plane by plane
    // with LedIconLines rows per plane.
    const LedIconPlanes& icon = LedIcon[lit ? 1 : 0];
    for (int plane = 0; plane < 4; ++plane) {
        const auto mask = static_cast<uint8_t>(1 << plane);
        // Planes outside planeMask are not written, so SwitchLed can change plane 0 and leave the
        // ghost and look layers untouched.
        if (planeMask & mask) {
            for (int row = 0; row < LedIconLines; ++row) {
                WritePlaneBytes(PlaneOffset(column * 8, line + row), mask,
                                icon[plane * LedIconLines + row]);
            }
        }
    }
}

} // namespace

void WriteReadout(int column, int line, std::string_view text, uint8_t planeMask) {
    for (const char character : text) {
        const LedGlyph& glyph = GlyphOf(character);
        for (int row = 0; row < LedGlyphLines; ++row) {
            WritePlaneBytes(PlaneOffset(column * 8, line + row), planeMask, glyph[row]);
        }
        // Each character moves one byte column, 8 pixels, to the right.
        ++column;
    }
}

std::string ReadoutField(uint32_t value, int width) {
    std::string digits = std::to_string(value);
    // Digits wider than the field are kept whole with no blanks, so the field grows.
    const int blanks = std::max(0, width - static_cast<int>(digits.size()));
    return std::string(blanks, LedBlank) + digits;
}

std::string TwoDigitField(uint32_t value) {
    return ReadoutField(value, 2);
}

std::string SecondsField(uint32_t seconds) {
    std::string field = TwoDigitField(seconds);
    if (seconds < 10) {
        // TwoDigitField gives blank-7 for 7; the blank becomes a 0, so the result is "07".
        field[0] = '0';
    }
    return field;
}

// Quirk: a rate below 1000 Hz shows blanks after the leading 0, where a space would have no
// glyph in the read-out font.
std::string FrequencyField(uint16_t hertz) {
    std::string field = ReadoutField(hertz, 5);
    // 8000 Hz comes back from ReadoutField as blank-"8000" and becomes "08000"; 800 Hz becomes 0,
    // blank, "800".
    if (field[0] == LedBlank) {
        field[0] = '0';
    }
    return field;
}

void DrawLedIcon(int column, int line, bool lit) {
    WriteIconPlanes(column, line, lit, Plane0 | Plane1 | Plane2 | Plane3);
}

void SwitchLed(int column, int line, bool lit) {
    // Rewrites plane 0 alone, so the LED must already be drawn there by DrawLedIcon.
    WriteIconPlanes(column, line, lit, Plane0);
}
