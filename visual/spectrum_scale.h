#pragma once
// Spectrum values to bar heights, on the linear or the logarithmic scale (LogScale).

#include <array>
#include <cstdint>

constexpr int MaxBars = 64;

// Height of each bar of the current FftMethod, the left side's first for a stereo method:
// linear 0..255, logarithmic 0..68. The spectrum bars and the colour effects read them.
extern std::array<uint8_t, MaxBars> BarHeights;

// From SpectrumValues: one value per bar, or the larger of two neighbouring bins for the
// methods that pair them; then value / 256, or LogBarHeight when LogScale is on.
void ScaleBars();
