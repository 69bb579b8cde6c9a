#pragma once
// Waveform and rate tables of the modulation and invert-loop effects.

#include <array>
#include <cstdint>

// Half a sine wave in 32 steps, peak 255: the amplitude of vibrato and tremolo. The second half
// of a period reuses it with the sign turned.
constexpr std::array<uint8_t, 32> VibratoTable = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

// Added per tick to a voice's invert-loop accumulator, by invert-loop speed 0..15; a byte of the
// loop is inverted each time the sum reaches 128.
constexpr std::array<uint8_t, 16> FunkTable = {
    0, 5, 6, 7, 8, 10, 11, 13, 16, 19, 22, 26, 32, 43, 64, 128,
};
