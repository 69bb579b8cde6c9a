#include "gfx/circles.h"

#include "gfx/primitives.h"

namespace {

// The midpoint walk round one quarter of an ellipse with both squared radii r², from the top
// (u = r, v = 0) down to the horizontal axis (u = 0). u is the vertical and v the horizontal
// offset from the centre; visit(u, v) is called at every point of the walk.
// Quirk: the terms are kept in 64 bits, as in 32 they pass 2^31 from a radius of 182 on (below
// that they are the same).
template <typename Visit> void WalkQuarter(int r, Visit visit) {
    if (r < 0) {
        return; // Quirk: nothing is drawn, as the side walk would never reach the axis
    }
    const int64_t a = int64_t{r} * r;
    const int64_t b = a;
    int64_t u = r;
    int64_t v = 0;
    int64_t d = 2 * b * (1 - a) + 2 * a * u * (u - 1) + a;
    // Steep part, the top of the circle: v advances every step.
    while (a * u > b * v) {
        visit(u, v);
        if (d >= 0) {
            u -= 1;
            d -= 4 * a * u;
        }
        d += 2 * b * (2 * v + 3);
        v += 1;
    }
    // Flat part, the side: u goes down every step until it has visited the axis.
    d = b * (1 - 2 * a) + 2 * a * (u - 1) * (u - 1) + 2 * b * v * (v + 1);
    while (u != -1) {
        visit(u, v);
        if (d <= 0) {
            v += 1;
            d += 4 * b * v;
        }
        u -= 1;
        d += 2 * a * (3 - 2 * u);
    }
}

} // namespace

void DrawCircle(int16_t cx, int16_t cy, int16_t r, uint8_t colour) {
    WalkQuarter(r, [&](int64_t u, int64_t v) {
        const auto right = static_cast<int16_t>(cx + v), left = static_cast<int16_t>(cx - v);
        const auto below = static_cast<int16_t>(cy + u), above = static_cast<int16_t>(cy - u);
        PutPixel(right, below, colour);
        PutPixel(left, below, colour);
        PutPixel(right, above, colour);
        PutPixel(left, above, colour);
    });
}

void FillCircle(int16_t cx, int16_t cy, int16_t r, uint8_t colour) {
    int64_t filledRow = int64_t{r} + 1; // no row filled yet
    WalkQuarter(r, [&](int64_t u, int64_t v) {
        if (u == filledRow) {
            return;
        }
        filledRow = u;
        const int left = static_cast<int>(cx - v), right = static_cast<int>(cx + v);
        FillSpan(left, right, static_cast<int>(cy + u), colour);
        if (u != 0) {
            FillSpan(left, right, static_cast<int>(cy - u), colour);
        }
    });
}
