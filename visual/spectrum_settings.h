#pragma once
// The spectrum analyser's settings (edited on the configuration dialog's Spectrum page) and
// the five ways it can run, chosen by FftMethod.

#include <array>
#include <cstdint>

struct SpectrumSettingsBlock {
    uint8_t FftMethod = 1;     // 1..5, see FftLayouts
    uint8_t PeakHoldTime = 75; // quarter blocks a peak mark stays (DecayStep units)
    uint8_t BarFallGain = 128; // the bars' fall speed in 1/256 of FrameTicks
};

extern SpectrumSettingsBlock SpectrumSettings;

struct FftLayout {
    uint8_t Points = 0;      // 64 or 128 per side
    bool Stereo = false;     // left (channels 1 + 4) and right (2 + 3) apart, left first
    bool PairedBins = false; // each bar shows the larger of two neighbouring bins
    uint8_t Bars = 0;        // bars in all, both sides together
};

// Indexed by FftMethod - 1: "Mono, 128-64", "Mono, 64-32", "Mono, 128-32", "Stereo, 64-32",
// "Stereo, 128-32".
constexpr std::array<FftLayout, 5> FftLayouts = {{
    {128, false, false, 64},
    {64, false, false, 32},
    {128, false, true, 32},
    {64, true, false, 64},
    {128, true, true, 64},
}};

// The current FftMethod as an index into the tables of methods, 0..4.
// Quirk: a method outside 1..5 counts as method 1 rather than reading beyond the tables.
int FftMethodIndex();

// The layout of the current FftMethod.
inline const FftLayout& CurrentFftLayout() {
    return FftLayouts[FftMethodIndex()];
}

// Start-up: the settings' defaults and the bars' state cleared.
void SetSpectrumDefaults();
