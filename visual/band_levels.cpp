/*
 * Turns the spectrum bar heights into three band levels that persist between calls. A layout
 * chosen by FftMethodIndex gives each band's last bar. UpdateBandLevel sums those bars, scales the
 * sum by the band's calibration, and lets a level fall by at most decayStep per call. BandLevels
 * holds the shared state, which SetColourEffectDefaults resets together with the gains.
 */
#include "visual/band_levels.h"

#include <algorithm>

#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"

ColourEffectSettingsBlock ColourEffectSettings;
std::array<uint8_t, BandCount> BandLevels{};

namespace {

constexpr int RightBarsFrom = 32;

uint16_t Calibration(int band) {
    const std::array<uint16_t, BandCount> gains = {ColourEffectSettings.LowCalibration,
                                                   ColourEffectSettings.MidCalibration,
                                                   ColourEffectSettings.HighCalibration};
    return gains[band];
}

} // namespace

const BandLayout& CurrentLightBands() {
    return LightBandLayouts[FftMethodIndex()];
}

const BandLayout& CurrentBigPsycoBands() {
    return BigPsycoBandLayouts[FftMethodIndex()];
}

uint8_t UpdateBandLevel(int band, const BandLayout& layout, bool doubled, uint8_t floor,
                        uint8_t decayStep) {
    const int first = band == 0 ? 1 : layout.BandEnds[band - 1] + 1;
    uint16_t sum = 0;
    for (int bar = first; bar <= layout.BandEnds[band]; ++bar) {
        sum = static_cast<uint16_t>(sum + BarHeights[bar]);
        if (layout.Variant == BandVariant::Stereo) {
            sum = static_cast<uint16_t>(sum + BarHeights[bar + RightBarsFrom]);
        }
    }
    if (doubled) {
        sum = static_cast<uint16_t>(sum * 2);
    }
    // Worked example: a doubled sum of 200 with gain 30000 gives 6000000 >> 16 = 91, which the
    // next line cuts to 63.
    const uint32_t raw = (uint32_t{sum} * Calibration(band)) >> 16;
    uint8_t level = static_cast<uint8_t>(std::min<uint32_t>(raw, TopBandLevel));
    const uint8_t previous = BandLevels[band];
    // This guard keeps previous - decayStep from wrapping below zero; when previous is at or under
    // decayStep, the new level stands on its own.
    if (previous > decayStep) {
        level = std::max<uint8_t>(level, previous - decayStep);
    }
    level = std::max(level, floor);
    BandLevels[band] = level;
    return level;
}

void SetColourEffectDefaults() {
    ColourEffectSettings = ColourEffectSettingsBlock{};
    BandLevels.fill(0);
}
