#pragma once
// The title logo above the lower panels: the program's name embossed into the panel in colours
// 4, 5 and 7. Made at build time by tools/title_logo from the program's own font.
//
// Three 1-bit planes of 27 bytes by 23 lines, line by line, bit 7 the leftmost pixel: plane 0,
// then plane 1, then plane 3. Plane 2 is not stored; the panel colour under the logo has it set
// as all three colours do.

#include <array>
#include <cstdint>

constexpr int TitleLogoRowBytes = 27; // 216 pixels
constexpr int TitleLogoLines = 23;
constexpr int TitleLogoPlaneBytes = TitleLogoRowBytes * TitleLogoLines;
constexpr int TitleLogoBytes = 3 * TitleLogoPlaneBytes;

extern const std::array<uint8_t, TitleLogoBytes> TitleLogo;
