#pragma once
// The program's own 14-pixel proportional font, for font slot 4. Built from gfx/program_font.txt.

#include <array>
#include <cstdint>

constexpr int ProgramFontBytes = 1 + 256 * 29; // height, then 256 records of 29 bytes

extern const std::array<uint8_t, ProgramFontBytes> ProgramFont;
