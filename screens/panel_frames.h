#pragma once
// The two edges the main screen is built of: black windows sunk into the panel, and raised
// frames around groups of controls.

#include <cstdint>

// `bevel` nested one-pixel bevels, dark at the top and left and light at the bottom and right,
// around a black interior.
void DrawSunkenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t bevel);

// The bevels of DrawSunkenWindow around an inside left as it is (the frames of a dialog).
void DrawSunkenFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t bevel);

// `bevel` nested one-pixel bevels, light at the top and left and dark at the bottom and right;
// the inside is left as it is.
void DrawRaisedFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t bevel);
