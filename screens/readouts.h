#pragma once
// Seven-segment read-outs and LEDs, drawn by rewriting chosen bit planes only.
//
// A read-out string is drawn glyph by glyph (screens/led_glyphs.h) into character cells 8 pixels
// wide: cell n covers x = 8n..8n+7, so a cell is a byte column. A read-out has a ghost layer in
// plane 3 (the glyph "8", unlit segments in colour 8 on black) and a value layer in plane 0 (lit
// segments turn colour 9). Plane 1 overlays the playing look (colours 10 and 11).

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint8_t ValueLayer = 1; // plane 0
constexpr uint8_t LookLayer = 2;  // plane 1
constexpr uint8_t GhostLayer = 8; // plane 3
constexpr uint8_t LitLayers = 9;  // ghost and value at once: slashes and colons
constexpr uint8_t ValueAndLook = 3;

// Writes text at byte column `column`, glyph lines from `line` on, into the planes of planeMask:
// a set glyph bit sets the plane bit and a clear one clears it; other planes keep their
// contents. Characters outside the read-out font draw as blanks.
void WriteReadout(int column, int line, std::string_view text, uint8_t planeMask);

// value in decimal, right-aligned in `width` cells (wider if it needs more digits), with the
// blank glyph in front.
std::string ReadoutField(uint32_t value, int width);
// A two-cell field: 7 shows as blank-7, 123 as three digits.
std::string TwoDigitField(uint32_t value);
// Seconds 0..59 with a leading 0 below 10.
std::string SecondsField(uint32_t seconds);
// A mixing frequency in five cells; a four-digit one shows a 0 in the first.
std::string FrequencyField(uint16_t hertz);

// An LED icon with all four planes at byte column `column`, lines line..line+7.
void DrawLedIcon(int column, int line, bool lit);
// Switches an LED already drawn there by rewriting plane 0 alone.
void SwitchLed(int column, int line, bool lit);
