#pragma once
// A level change as the analog stage hears it: a band-limited step. A device's output jumps
// from one level to the next at an instant; sampled as it is at AnalogRate, the jump's energy
// above half that rate would fold back into the audible band (a DAC's images at a few hundred
// kHz landing at a few kHz). Each change is therefore built as a step through a low-pass kernel
// that is flat up to a quarter of AnalogRate's Nyquist frequency (24 kHz at 192 kHz) and more
// than 105 dB down from seven eighths of AnalogRate on, everywhere a folded image could land
// in the band the host plays: a Kaiser-windowed sinc, BlepHalfWidth samples to each side.
//
// The stage adds, for each change, the difference between this step and a plain one (the
// "residual") to the samples around it; far from every change the samples are the plain
// levels.

#include <array>
#include <cstddef>

constexpr int BlepHalfWidth = 6;
constexpr size_t BlepTaps = 2 * BlepHalfWidth;

// The residual of a unit step at the BlepTaps samples around it: out[i] is for the sample
// i - BlepHalfWidth places after the first sample at or after the step, which the step precedes
// by `lead` of a sample period (0 <= lead < 1). A sample at or after the step has taken the
// plain step already, so its residual is the band-limited step's shortfall (negative); a sample
// before it has not, so its residual is the step's early rise (positive).
void BlepResidual(double lead, std::array<float, BlepTaps>& out);
