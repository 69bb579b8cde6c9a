/*
 * Draws the panels' bevelled frames. A sunken frame passes its dark edge first to DrawBevelThick
 * and a raised frame its light edge, and a sunken window is also filled with colour 0 inside.
 */
#include "screens/panel_frames.h"

#include "gfx/primitives.h"

namespace {

constexpr uint8_t LightEdge = 7;
constexpr uint8_t DarkEdge = 5;
constexpr uint8_t WindowInterior = 0;

} // namespace

void DrawSunkenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t bevel) {
    DrawSunkenFrame(x1, y1, x2, y2, bevel);
    // Fills only inside the bevel: (4,0)-(156,136) with bevel 3 fills (7,3)-(153,133).
    FillBox(static_cast<int16_t>(x1 + bevel), static_cast<int16_t>(y1 + bevel),
            static_cast<int16_t>(x2 - bevel), static_cast<int16_t>(y2 - bevel), WindowInterior);
}

void DrawSunkenFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t bevel) {
    DrawBevelThick(x1, y1, x2, y2, DarkEdge, LightEdge, bevel);
}

void DrawRaisedFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t bevel) {
    DrawBevelThick(x1, y1, x2, y2, LightEdge, DarkEdge, bevel);
}
