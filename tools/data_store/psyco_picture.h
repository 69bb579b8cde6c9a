#pragma once
// The Big Psyco picture: a sun with a rayed corona in the middle, rings of waves around it and a
// plasma sky behind, each drawn in its own band of colours so that the music pulses them apart:
// the sun in colours 1..57 (the bass), the rings in 58..119 (the middle), the sky in 120..209
// (the treble). Every band runs from dark to bright, so a band that the music lets fall fades
// into black from its edges. Colour 0 and colours 210..255 stay black.

#include <array>

#include "screens/appended_picture.h"

struct ColourBand {
    int First;
    int Last;
};

constexpr ColourBand BassBand = {1, 57};
constexpr ColourBand MiddleBand = {58, 119};
constexpr ColourBand TrebleBand = {120, 209};
constexpr std::array<ColourBand, 3> PsycoBands = {BassBand, MiddleBand, TrebleBand};

void MakePsycoPicture(AppendedPicture& picture);
