#include "visual/psyco_lights.h"

#include <array>

#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

namespace {

// Red for the bass, green for the middle, yellow for the treble.
void ShowLight(int band, uint8_t level) {
    switch (band) {
    case 0:
        SetDacColour(BassLightColour, {level, 0, 0});
        break;
    case 1:
        SetDacColour(MiddleLightColour, {0, level, 0});
        break;
    default:
        SetDacColour(TrebleLightColour, {level, level, 0});
        break;
    }
}

// At most one line's horizontal blanking away (about 25 us), so the wait does not pump.
void WaitForBlankingOrRetrace() {
    while ((ReadInputStatus() & (DisplayInactiveBit | VerticalRetraceBit)) == 0) {
    }
}

} // namespace

void UpdatePsycoLights(const BandLayout& layout, uint8_t decayStep) {
    const bool mono = layout.Variant == BandVariant::Mono;
    for (int band = 0; band < BandCount; ++band) {
        const uint8_t level = UpdateBandLevel(band, layout, mono, DimLightLevel, decayStep);
        if (mono) {
            WaitForBlankingOrRetrace();
        }
        ShowLight(band, level);
    }
}

void DimPsycoLights() {
    for (int band = 0; band < BandCount; ++band) {
        ShowLight(band, DimLightLevel);
    }
}
