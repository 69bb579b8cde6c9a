#pragma once
// Straight lines on the planar screen, pixel by pixel under Graphics.WriteOp.

#include <cstdint>

// One-pixel line with both end points; the same pixels whichever end comes first.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
