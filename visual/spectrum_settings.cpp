/*
 * Holds the live spectrum settings and maps FftMethod to a layout index.
 */
#include "visual/spectrum_settings.h"

#include "visual/spectrum_bars.h"

SpectrumSettingsBlock SpectrumSettings;

int FftMethodIndex() {
    const uint8_t method = SpectrumSettings.FftMethod;
    // Method 3 gives index 2, and 0 or 6 fall back to 0.
    return method >= 1 && method <= FftLayouts.size() ? method - 1 : 0;
}

void SetSpectrumDefaults() {
    SpectrumSettings = SpectrumSettingsBlock{};
    ResetSpectrumState();
}
