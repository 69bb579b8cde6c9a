#include "gfx/lines.h"

#include "gfx/primitives.h"

#include <cstdlib>
#include <utility>

// Bresenham's walk, always from the left end so that a line and its reverse are the same
// pixels. Ties between the axes go to x.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int sy = y2 >= y1 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int major = alongX ? dx : dy;
    const int minor = alongX ? dy : dx;
    const int straight = 2 * minor;
    const int diagonal = 2 * (minor - major);
    int d = 2 * minor - major;
    int x = x1, y = y1;
    for (int i = 0; i <= major; ++i) {
        PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
        if (d >= 0) {
            x += 1;
            y += sy;
            d += diagonal;
        } else {
            if (alongX) {
                x += 1;
            } else {
                y += sy;
            }
            d += straight;
        }
    }
}
