/*
 * Reads the emulated planar screen for tests: a snapshot copies every plane, and each pixel colour
 * is rebuilt from one bit in each plane. The fixture resets graphics around each case.
 */
#include "support/planar_screen.h"

#include "gfx/graphics_state.h"

ScreenSnapshot TakeSnapshot() {
    return {Video.Planes};
}

uint8_t SnapshotPixel(const ScreenSnapshot& snapshot, int x, int y) {
    // Eight pixels share a byte in each plane, and the leftmost pixel is the top bit. For example,
    // x 10 on row 2 is byte 2 x PlanarBytesPerRow + 1, bit 5.
    const int offset = y * PlanarBytesPerRow + x / 8;
    const int bit = 7 - x % 8;
    uint8_t colour = 0;
    // The highest plane ends up as the top bit of the colour.
    for (int plane = PlaneCount - 1; plane >= 0; --plane) {
        colour = static_cast<uint8_t>(colour << 1 | ((snapshot.Planes[plane][offset] >> bit) & 1));
    }
    return colour;
}

PixelSet ChangedPixels(const ScreenSnapshot& before) {
    PixelSet changed;
    for (int offset = 0; offset < PlaneBytes; ++offset) {
        uint8_t differ = 0;
        for (int plane = 0; plane < PlaneCount; ++plane) {
            // A pixel counts as changed when its bit differs in any plane.
            differ |= before.Planes[plane][offset] ^ Video.Planes[plane][offset];
        }
        for (int bit = 0; bit < 8; ++bit) {
            if (differ & (0x80 >> bit)) {
                changed.insert({offset % PlanarBytesPerRow * 8 + bit, offset / PlanarBytesPerRow});
            }
        }
    }
    return changed;
}

PixelSet RectPixels(int x1, int y1, int x2, int y2) {
    PixelSet pixels;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            pixels.insert({x, y});
        }
    }
    return pixels;
}

void FillPlanesWithNoise(uint32_t seed) {
    uint32_t state = seed * 2654435761u + 1;
    for (auto& plane : Video.Planes) {
        for (uint8_t& byte : plane) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
    }
}

void PlanarScreenTest::SetUp() {
    InitGraphics();
    SetGraphicsMode(PlanarMode);
}

void PlanarScreenTest::TearDown() {
    // Resets again so the next case does not start from this one's graphics.
    InitGraphics();
}
