/*
 * Lights the Big Psyco palette each frame. Each band's level from UpdateBandLevel darkens that
 * band's colour range, taken from PicturePalette, into WorkPalette. The whole 256-entry table then
 * goes to the palette.
 */
#include "visual/big_psyco.h"

#include "gfx/palette.h"

PictureColourTable PicturePalette{};
PictureColourTable WorkPalette{};

namespace {

struct ColourRange {
    int First, Last;
};
constexpr std::array<ColourRange, BandCount> BandColours = {{{1, 57}, {58, 119}, {120, 209}}};

void DarkenBand(int band, uint8_t level) {
    // At level 63 the picture's colours are kept as they are; at level 0, 63 is subtracted, so
    // every component in the range reaches 0.
    const int darkening = TopBandLevel - level;
    for (int i = BandColours[band].First * 3; i < (BandColours[band].Last + 1) * 3; ++i) {
        const int component = PicturePalette[i] - darkening;
        WorkPalette[i] = static_cast<uint8_t>(component < 0 ? 0 : component);
    }
}

} // namespace

void UpdateBigPsycoPalette(const BandLayout& layout, uint8_t decayStep) {
    for (int band = 0; band < BandCount; ++band) {
        DarkenBand(band, UpdateBandLevel(band, layout, true, 0, decayStep));
    }
    SetPaletteBlock(WorkPalette.data(), 0, PictureColours);
}
