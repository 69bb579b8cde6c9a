#pragma once
// The Big Psyco palette: the full-screen picture's colours darkened band by band with the
// music, bass colours 1..57, middle 58..119, treble 120..209.

#include <array>
#include <cstdint>

#include "visual/band_levels.h"

constexpr int PictureColours = 256;
using PictureColourTable = std::array<uint8_t, PictureColours * 3>; // red, green, blue, 0..63

// The picture's own colours, filled when Big Psyco mode shows the picture.
extern PictureColourTable PicturePalette;
// What the DAC gets each frame; entries Big Psyco never writes (0 and 210..255) stay black.
extern PictureColourTable WorkPalette;

// Each band's level L (sums doubled), its colours set to the picture's darkened by 63 - L (not
// below 0); then all 256 entries loaded into the DAC at the next vertical retrace.
void UpdateBigPsycoPalette(const BandLayout& layout, uint8_t decayStep);
