#pragma once
// The video BIOS character sets in code page 437: 256 glyphs each, one byte a glyph row, bit 7
// the leftmost pixel.

#include <cstdint>
#include <span>

std::span<const uint8_t> RomFont8x8();  // 256 x 8 bytes
std::span<const uint8_t> RomFont8x14(); // 256 x 14 bytes
std::span<const uint8_t> RomFont8x16(); // 256 x 16 bytes
