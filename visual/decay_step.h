#pragma once
// DecayStep: how far bars, meters and lights may fall in one frame, from FrameTicks (quarter
// blocks since the last frame), so that they fall at the same speed in real time whatever the
// frame rate. Each display has its own rule; the frame computes the value just before it draws.

#include <algorithm>
#include <cstdint>

constexpr uint8_t LargestDecayStep = 50;

// The VU meters: min(FrameTicks, 50).
constexpr uint8_t VuDecayStep(uint8_t frameTicks) {
    return std::min(frameTicks, LargestDecayStep);
}

// The spectrum bars: min(FrameTicks x BarFallGain / 256, 50).
constexpr uint8_t BarDecayStep(uint8_t frameTicks, uint8_t barFallGain) {
    return static_cast<uint8_t>(
        std::min<unsigned>(unsigned{frameTicks} * barFallGain / 256, LargestDecayStep));
}

// The Psyco lights and Big Psyco: FrameTicks / 2.
constexpr uint8_t ColourDecayStep(uint8_t frameTicks) {
    return frameTicks / 2;
}
