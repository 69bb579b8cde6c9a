/*
 * Loads palettes into the DAC and fills the planar main screen with one colour.
 */
#include "screens/main_palette.h"

#include <algorithm>

#include "platform/dos/video_memory.h"

Palette ScreenPalette = DefaultPalette;

void LoadPalette(const Palette& palette) {
    for (int i = 0; i < PaletteColours; ++i) {
        SetDacColour(uint8_t(i), {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]});
    }
}

void FillMainScreen(uint8_t colour) {
    constexpr int bytes = MainScreenRows * PlanarBytesPerRow;
    for (int plane = 0; plane < PlaneCount; ++plane) {
        // Each plane carries one bit of the colour, so BackgroundColour 4 (binary 0100) fills
        // plane 2 with 0xFF and the other planes with 0.
        const uint8_t fill = (colour >> plane & 1) ? 0xFF : 0x00;
        std::fill_n(Video.Planes[plane].begin(), bytes, fill);
    }
}
