#pragma once
// The spectrum analyser's transform: a 16-bit fixed-point radix-2 FFT of 64 or 128 points of
// 8-bit input taken from the CaptureBuffer, mono or once per stereo side, giving the power of
// each bin.

#include <array>
#include <cstdint>

#include "visual/fft_tables.h"

// Power of bins 0..N/2-1 of each transform, the left side's first for a stereo method.
extern std::array<uint16_t, MaxFftPoints> SpectrumValues;

// Transforms the first CaptureShape.Groups groups of the sample area as the current FftMethod
// says and fills SpectrumValues.
void RunFft();
