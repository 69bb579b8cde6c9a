#pragma once
// The spectrum bars in the main screen's spectrum field: lit levels written into plane 0 over
// the unlit grid the main screen draws, a fall speed limited by DecayStep, and a peak mark that
// stays above each bar for PeakHoldTime.

#include <array>
#include <cstdint>

#include "visual/spectrum_scale.h"

// Level l of a bar (0 at the bottom) is the odd screen line 475 - 2l.
constexpr int BarBottomLine = 475;
constexpr uint8_t BarLevels = 68; // heights are capped here; the top level, 67, is line 341

struct BarStateEntry {
    uint8_t Height = 0; // drawn height in levels
    uint8_t Peak = 0;   // height of the peak mark, whose level is Peak - 1; 0 = no mark
    uint8_t Timer = 0;  // what is left of the peak's hold time
};

extern std::array<BarStateEntry, MaxBars> BarState;

// Draws the BarHeights of the current FftMethod: 64 narrow bars (method 1), 32 wide ones
// (methods 2 and 3) or two groups of 32 narrow ones (methods 4 and 5). A bar rises at once and
// falls at most decayStep levels a frame; a new peak holds its top level lit until decayStep
// has used up PeakHoldTime.
void DrawSpectrumBars(uint8_t decayStep);

// Clears the bar state, for a spectrum field that the main screen has just drawn empty.
void ResetSpectrumState();
