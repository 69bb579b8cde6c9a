#pragma once
// The pictures of the read-outs and indicator lights: the seven-segment font the read-outs are
// written in and the two LED icons.

#include <array>
#include <cstdint>

// 8 pixels wide and 16 lines high, one byte a line, bit 7 the leftmost pixel.
constexpr int LedGlyphLines = 16;
using LedGlyph = std::array<uint8_t, LedGlyphLines>;

// Glyphs for "0".."9" and three signs, addressed by character code minus LedFirstCode.
constexpr char LedFirstCode = '0';
constexpr char LedSlash = ':';
constexpr char LedBlank = ';';
constexpr char LedColon = '<';
constexpr int LedGlyphCount = 13;

extern const std::array<LedGlyph, LedGlyphCount> LedDigitFont;

// An 8x8 icon in four planes: 8 bytes of plane 0, then planes 1, 2 and 3. The lit and unlit
// icons differ in plane 0 alone, so a drawn LED is switched by rewriting that plane.
constexpr int LedIconLines = 8;
constexpr int LedIconBytes = 4 * LedIconLines;
using LedIconPlanes = std::array<uint8_t, LedIconBytes>;

// [0] unlit, [1] lit.
extern const std::array<LedIconPlanes, 2> LedIcon;
