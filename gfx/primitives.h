#pragma once
// Rectangles, outlines, bevels and single pixels on the planar screen. Coordinates are screen
// pixels (rows 0..818), rectangles two inclusive corners; nothing clips. Colours use their low
// four bits and combine with the screen under Graphics.WriteOp.

#include <cstdint>

// Fills the rectangle. Corners may come in either order.
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

// Fills where the pattern has a 1 and leaves the other pixels alone. Row k of the box uses the
// pattern rotated right by k * rotation bits; the pattern's bit 7 lies on the screen columns
// that are multiples of 8, whatever x1 is. Corners may come in either order.
void PatternBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t pattern,
                uint8_t rotation);

// One-pixel outline, each pixel written once (so an Xor frame drawn twice vanishes). Corners
// may come in either order.
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// thickness outlines, each one pixel inside the previous.
void DrawFrameThick(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                    uint8_t thickness);

// The outline of DrawFrame with the top row and left column in light, the bottom row and right
// column in dark: the top-right corner is light, the bottom-left one dark.
void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark);
void DrawBevelThick(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark,
                    uint8_t thickness);

void PutPixel(int16_t x, int16_t y, uint8_t colour);
// Colour 0..15 of the pixel.
uint8_t GetPixel(int16_t x, int16_t y);

// The pixels x1..x2 (x1 <= x2) of row y, byte by byte, under the write operation: the spans of
// a filled disc.
void FillSpan(int x1, int x2, int y, uint8_t colour);
