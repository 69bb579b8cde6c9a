#pragma once
// The main screen's sixteen colours: the block the configuration file carries and the palette
// page edits, red, green and blue 6-bit components in colour order.

#include <array>
#include <cstdint>

constexpr int PaletteColours = 16;
using Palette = std::array<uint8_t, PaletteColours * 3>;

constexpr Palette DefaultPalette = {
    0,  0,  0,  // 0 window interiors
    28, 63, 37, // 1 oscilloscope traces
    15, 15, 15, // 2 middle light
    0,  15, 0,  // 3 lower light
    46, 35, 31, // 4 panel background, button face
    30, 20, 18, // 5 dark bevel edge
    15, 0,  0,  // 6 left light
    58, 47, 41, // 7 light bevel edge, read-out labels
    0,  12, 22, // 8 unlit read-out segments, sample names
    22, 63, 63, // 9 lit read-out segments
    20, 0,  0,  // 10 unlit LEDs, title text
    63, 0,  22, // 11 lit LEDs, highlighted captions
    0,  0,  0,  // 12 captions and labels
    0,  0,  0,  // 13 kept equal to 12
    63, 63, 63, // 14 kept equal to 15
    63, 63, 63, // 15 white
};

// The palette the screen is drawn with: the default until the configuration file or the palette
// page changes it.
extern Palette CurrentPalette;

constexpr uint8_t BackgroundColour = 4;
constexpr int MainScreenRows = 810;

// Loads the palette into the first sixteen DAC entries.
void LoadPalette(const Palette& palette);
// Fills every row of the virtual screen with one colour, the first step of drawing it.
void FillMainScreen(uint8_t colour);
