#include "gfx/primitives.h"

#include "gfx/graphics_state.h"
#include "gfx/plane_writes.h"
#include "platform/dos/video_memory.h"

#include <utility>

namespace {

uint8_t RotateRight(uint8_t byte, int bits) {
    bits &= 7;
    return static_cast<uint8_t>(byte >> bits | byte << (8 - bits));
}

// Fills x1..x2 by y1..y2 (ordered corners) where the pattern of each row has ink: the left
// column top to bottom, then the middle bytes row by row, then the right column, as the fill
// walks video memory. A pattern of 0xFF fills everything.
void FillPatterned(int x1, int y1, int x2, int y2, uint8_t colour, uint8_t pattern,
                   uint8_t rotation) {
    const WriteOp op = Graphics.WriteOp;
    const ByteColumns columns = SplitColumns(x1, x2);
    auto rowPattern = [&](int y) { return RotateRight(pattern, (y - y1) * rotation); };

    if (columns.SingleColumn) {
        for (int y = y1; y <= y2; ++y) {
            WriteMaskedByte(PlaneOffset(x1, y), columns.SingleMask & rowPattern(y), colour, op);
        }
        return;
    }
    for (int y = y1; y <= y2; ++y) {
        WriteMaskedByte(PlaneOffset(x1, y), columns.LeftMask & rowPattern(y), colour, op);
    }
    for (int y = y1; y <= y2; ++y) {
        const uint8_t mask = rowPattern(y);
        uint16_t offset = PlaneOffset(x1, y);
        for (int i = 0; i < columns.Middle; ++i) {
            WriteMaskedByte(++offset, mask, colour, op);
        }
    }
    // A right edge ending exactly on a byte boundary has nothing left to draw.
    if (columns.RightMask != 0) {
        for (int y = y1; y <= y2; ++y) {
            const auto offset = static_cast<uint16_t>(PlaneOffset(x1, y) + 1 + columns.Middle);
            WriteMaskedByte(offset, columns.RightMask & rowPattern(y), colour, op);
        }
    }
}

void FillRows(int x1, int y1, int x2, int y2, uint8_t colour) {
    FillPatterned(x1, y1, x2, y2, colour, 0xFF, 0);
}

// Signed comparison, so the corners of a rectangle come out top-left and bottom-right.
void OrderCorners(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
}

// The outline as four disjoint parts, so that no pixel is written twice: the top and bottom
// rows in full, the side columns between them. A rectangle one row high or one column wide has
// a single row or column there.
void DrawOutline(int x1, int y1, int x2, int y2, uint8_t topLeft, uint8_t bottomRight) {
    FillRows(x1, y1, x2, y1, topLeft);
    if (y2 != y1) {
        FillRows(x1, y2, x2, y2, bottomRight);
    }
    if (y2 - y1 >= 2) {
        FillRows(x1, y1 + 1, x1, y2 - 1, topLeft);
        if (x2 != x1) {
            FillRows(x2, y1 + 1, x2, y2 - 1, bottomRight);
        }
    }
}

} // namespace

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    OrderCorners(x1, y1, x2, y2);
    FillRows(x1, y1, x2, y2, colour);
}

void PatternBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t pattern,
                uint8_t rotation) {
    OrderCorners(x1, y1, x2, y2);
    FillPatterned(x1, y1, x2, y2, colour, pattern, rotation);
}

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    OrderCorners(x1, y1, x2, y2);
    DrawOutline(x1, y1, x2, y2, colour, colour);
}

void DrawFrameThick(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                    uint8_t thickness) {
    for (int i = 0; i < thickness; ++i) {
        DrawFrame(static_cast<int16_t>(x1 + i), static_cast<int16_t>(y1 + i),
                  static_cast<int16_t>(x2 - i), static_cast<int16_t>(y2 - i), colour);
    }
}

void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark) {
    OrderCorners(x1, y1, x2, y2);
    DrawOutline(x1, y1, x2, y2, light, dark);
}

void DrawBevelThick(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark,
                    uint8_t thickness) {
    for (int i = 0; i < thickness; ++i) {
        DrawBevel(static_cast<int16_t>(x1 + i), static_cast<int16_t>(y1 + i),
                  static_cast<int16_t>(x2 - i), static_cast<int16_t>(y2 - i), light, dark);
    }
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
    WriteMaskedByte(PlaneOffset(x, y), PixelBit(x), colour, Graphics.WriteOp);
}

uint8_t GetPixel(int16_t x, int16_t y) {
    const uint16_t offset = PlaneOffset(x, y);
    const uint8_t bit = PixelBit(x);
    uint8_t colour = 0;
    for (int plane = PlaneCount - 1; plane >= 0; --plane) {
        colour = static_cast<uint8_t>(colour << 1 | ((Video.Planes[plane][offset] & bit) ? 1 : 0));
    }
    return colour;
}

void FillSpan(int x1, int x2, int y, uint8_t colour) {
    FillRows(x1, y, x2, y, colour);
}
