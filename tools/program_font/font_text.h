#pragma once
// Reading the program's drawn font (gfx/program_font.txt) into the data font slot 4 takes: the
// height (14), then 256 glyph records of 29 bytes: the width W, then 14 rows of (W - 1) div 8 + 1
// bytes with the leftmost pixel in bit 7 of the first byte, a 0 bit for ink and a 1 bit for
// blank. Unused bits and bytes are 1. Codes the text does not draw keep W = 0.

#include <array>
#include <cstdint>
#include <string>

constexpr int FontTextHeight = 14;
constexpr int FontTextRecordBytes = 29;
constexpr int FontTextBytes = 1 + 256 * FontTextRecordBytes;

using FontTextData = std::array<uint8_t, FontTextBytes>;

// Reads the font text at `path`; on a mistake prints "path:line: message" and returns false.
bool ReadFontText(const std::string& path, FontTextData& font);

// Writes a generated source from the font to `path`; returns an empty string or what went wrong.
using FontTextWriter = std::string (*)(const std::string& path, const FontTextData& font);

// The whole of a tool that turns the font text into a generated source, called as
// "tool FONT_TEXT OUTPUT_CPP": reads the font, writes with `write`, and returns the exit status
// (2 for a wrong command line, 1 for a failure, which it reports).
int RunFontTextTool(int argc, char** argv, const char* tool, FontTextWriter write);
