#include "visual/spectrum_bars.h"

#include <algorithm>

#include "gfx/plane_writes.h"
#include "visual/spectrum_settings.h"

std::array<BarStateEntry, MaxBars> BarState{};

namespace {

// Where a bar's levels are written: its first byte column and its pattern, one or two bytes.
struct BarPlace {
    int Column = 0;
    const uint8_t* Pattern = nullptr;
    int Bytes = 0;
};

constexpr uint8_t NarrowBar[] = {0x7E};     // 6 pixels lit of 8
constexpr uint8_t WideBar[] = {0x7F, 0xFE}; // 14 pixels lit of 16
constexpr int MonoFirstColumn = 8;
constexpr int LeftFirstColumn = 1;
constexpr int RightFirstColumn = 47;
constexpr int BarsPerSide = 32;

BarPlace PlaceOf(const FftLayout& layout, int bar) {
    if (layout.Stereo) {
        const int column =
            bar < BarsPerSide ? LeftFirstColumn + bar : RightFirstColumn + bar - BarsPerSide;
        return {column, NarrowBar, 1};
    }
    if (layout.Bars == BarsPerSide) {
        return {MonoFirstColumn + 2 * bar, WideBar, 2};
    }
    return {MonoFirstColumn + bar, NarrowBar, 1};
}

// Lights or darkens levels from .. to - 1 of a bar; none above the top level.
void WriteLevels(const BarPlace& place, int from, int to, bool lit) {
    for (int level = from; level < std::min<int>(to, BarLevels); ++level) {
        const int line = BarBottomLine - 2 * level;
        for (int i = 0; i < place.Bytes; ++i) {
            WritePlaneBytes(PlaneOffset(8 * (place.Column + i), line), Plane0,
                            lit ? place.Pattern[i] : 0);
        }
    }
}

void DrawBar(const BarPlace& place, BarStateEntry& bar, uint8_t height, uint8_t decayStep) {
    // The peak's hold time runs out when the timer reaches 0 or passes below it (8 bits).
    const int timeLeft = bar.Timer - decayStep;
    bar.Timer = static_cast<uint8_t>(timeLeft);
    if (timeLeft <= 0 && bar.Peak != 0) {
        WriteLevels(place, bar.Peak - 1, bar.Peak, false);
        bar.Peak = 0;
    }
    if (height >= BarLevels) {
        height = BarLevels;
    } else if (height < bar.Height) {
        if (bar.Height < decayStep) {
            WriteLevels(place, 0, decayStep, false);
            bar.Height = 0;
            return;
        }
        const uint8_t fallen =
            bar.Height - height > decayStep ? uint8_t(bar.Height - decayStep) : height;
        WriteLevels(place, fallen, bar.Height, false);
        bar.Height = fallen;
        return;
    }
    const uint8_t old = bar.Height;
    bar.Height = height;
    if (height >= bar.Peak && height != 0) {
        // The top lit level becomes the peak mark: the drawn height stays one below it, so a
        // falling bar never darkens it; the hold timer does.
        bar.Timer = SpectrumSettings.PeakHoldTime;
        bar.Peak = height;
        bar.Height = height - 1;
    }
    WriteLevels(place, old, height, true);
}

} // namespace

void DrawSpectrumBars(uint8_t decayStep) {
    const FftLayout& layout = CurrentFftLayout();
    for (int bar = 0; bar < layout.Bars; ++bar) {
        DrawBar(PlaceOf(layout, bar), BarState[bar], BarHeights[bar], decayStep);
    }
}

void ResetSpectrumState() {
    BarState.fill({});
}
