/*
 * Turns SpectrumValues, which RunFft fills first, into one height per bar of the current layout.
 */
#include "visual/spectrum_scale.h"

#include <algorithm>

#include "app/settings.h"
#include "visual/fft.h"
#include "visual/log_bar_table.h"
#include "visual/spectrum_settings.h"

std::array<uint8_t, MaxBars> BarHeights{};

void ScaleBars() {
    const FftLayout& layout = CurrentFftLayout();
    for (int bar = 0; bar < layout.Bars; ++bar) {
        // Paired layouts take bins 2b and 2b + 1: bar 3 shows the larger of bins 6 and 7.
        const uint16_t value = layout.PairedBins
                                   ? std::max(SpectrumValues[2 * bar], SpectrumValues[2 * bar + 1])
                                   : SpectrumValues[bar];
        // The linear scale keeps the high byte, so 0x1234 gives 18.
        BarHeights[bar] = DisplayOptions.LogScale ? LogBarHeight(value) : uint8_t(value >> 8);
    }
}
