#pragma once
// Circles and discs on the planar screen under Graphics.WriteOp.

#include <cstdint>

// Outline of radius r around (cx, cy); a negative radius draws nothing.
// Quirk: pixels on the two axes are plotted twice, so under Xor they cancel.
void DrawCircle(int16_t cx, int16_t cy, int16_t r, uint8_t colour);

// Filled disc from the same walk: one span per row, as wide as the outline is where the walk
// first reaches that row.
void FillCircle(int16_t cx, int16_t cy, int16_t r, uint8_t colour);
