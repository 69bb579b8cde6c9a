#pragma once
// Text in the current font. Strings are the characters of a length-prefixed string in code
// page 437 (at most 255 are used). Only ink pixels are drawn: the background stays as it was.

#include <cstdint>
#include <string_view>

// Pixels the text advances: 8 a character in an 8-pixel font; in a proportional one the sum of
// width + 1 over the characters, so the gap after the last one counts.
uint16_t TextWidth(std::string_view s);

// Draws s with the top-left corner of its first character at (x, y). 8-pixel fonts draw their
// ink under Graphics.WriteOp; proportional fonts always copy the colour onto the ink pixels.
// GraphicsError 4 and nothing drawn when no font was ever selected.
void DrawText(int16_t x, int16_t y, std::string_view s, uint8_t colour);

// DrawText in the given font slot; the current font is selected again afterwards.
void DrawTextInFont(uint8_t font, int16_t x, int16_t y, std::string_view s, uint8_t colour);

// DrawText at (x, y) relative to WindowOrigin; afterwards the pen is where the text ends, still
// relative to the window.
void DrawWindowText(int16_t x, int16_t y, std::string_view s, uint8_t colour);
